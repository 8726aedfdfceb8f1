#include "tests/arch/binary_stdout.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

void writeStdoutAsBinary() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}
