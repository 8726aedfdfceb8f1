// Any bytes given to the picture decoder end in a picture or a clean failure: no crash, no
// leak, no exit() from inside libjpeg.

#include "jpeg/jpeg_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto picture = kelmora::decodeJpeg({data, size}, &error);
    if (picture && (picture->width <= 0 || picture->height <= 0 || !picture->pixels)) {
        std::fprintf(stderr, "decoded an empty picture\n");
        std::abort();
    }
    if (!picture && error.empty()) {
        std::fprintf(stderr, "failed without a reason\n");
        std::abort();
    }
    return 0;
}
