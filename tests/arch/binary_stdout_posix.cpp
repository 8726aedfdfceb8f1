#include "tests/arch/binary_stdout.h"

// A POSIX stream writes its bytes as they are already.
void writeStdoutAsBinary() {}
