// Any bytes given to the picture decoder end in a picture or a clean failure: no crash, no
// leak, no exit() from inside libjpeg. The size limit holds exactly: a picture of at most 64 Mi
// pixels is never refused for its size, a larger one always is, with its width and height named.

#include "jpeg/jpeg_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The decoder's limit, stated here on its own so that a shifted one shows.
constexpr std::uint64_t kPixelLimit = std::uint64_t{8192} * 8192;

struct Size {
    unsigned width;
    unsigned height;
};

// The size in the frame header, found by walking the marker segments before the first scan as
// libjpeg does; nothing when the walk meets anything unexpected.
std::optional<Size> frameSize(const uint8_t* data, size_t size) {
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        if (data[at + 1] == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        const uint8_t marker = data[at + 1];
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length follows
            at += 2;
            continue;
        }
        const size_t length = size_t{data[at + 2]} << 8 | data[at + 3];
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > size)
                return std::nullopt;
            return Size{unsigned{data[at + 7]} << 8 | data[at + 8],
                        unsigned{data[at + 5]} << 8 | data[at + 6]};
        }
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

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

    const std::optional<Size> frame = frameSize(data, size);
    if (!frame)
        return 0;
    const bool refusedForSize = error.find(" pixels is larger than ") != std::string::npos;
    const bool overLimit = std::uint64_t{frame->width} * frame->height > kPixelLimit;
    if (picture && overLimit) {
        std::fprintf(stderr, "decoded %u x %u pixels, over the limit\n", frame->width,
                     frame->height);
        std::abort();
    }
    if (refusedForSize) {
        char expected[128];
        std::snprintf(expected, sizeof expected,
                      "picture of %u x %u pixels is larger than the %llu pixels we accept",
                      frame->width, frame->height, static_cast<unsigned long long>(kPixelLimit));
        if (!overLimit || error != expected) {
            std::fprintf(stderr, "refused %u x %u pixels with \"%s\"\n", frame->width,
                         frame->height, error.c_str());
            std::abort();
        }
    }
    return 0;
}
