#include "jpeg/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <utility>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace kelmora {

namespace {

// libjpeg's error manager, extended with the way out of a failed decoding and the reason.
struct EscapingErrorManager {
    jpeg_error_mgr base; // first, so that libjpeg's pointer to it is also a pointer to this
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

// Everything one decoding touches. Plain C data only: a failure leaves libjpeg by longjmp, which
// would skip C++ destructors. It lives in the caller's frame rather than in runLibjpeg's, so its
// contents are still valid after the jump.
struct Decoding {
    jpeg_decompress_struct decompressor;
    EscapingErrorManager errors;
    unsigned char* pixels; // from std::malloc
    int width;
    int height;
};

// Replaces libjpeg's default error exit, which prints the message and ends the program.
[[noreturn]] void escapeWithLibjpegMessage(j_common_ptr common) {
    auto* errors = reinterpret_cast<EscapingErrorManager*>(common->err);
    errors->base.format_message(common, errors->message);
    std::longjmp(errors->escape, 1);
}

// libjpeg's default prints the first corrupt-data warning to stderr. Count it as the default
// does, print nothing, and drop trace messages (level 0 and above).
void countWarningSilently(j_common_ptr common, int level) {
    if (level < 0)
        ++common->err->num_warnings;
}

// Decodes `jpeg` into decoding->pixels. On failure returns false with decoding->pixels null and
// the reason in decoding->errors.message. The decompressor is destroyed on every path.
bool runLibjpeg(std::span<const unsigned char> jpeg, Decoding* decoding) {
    jpeg_decompress_struct* decompressor = &decoding->decompressor;
    EscapingErrorManager* errors = &decoding->errors;
    decompressor->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = escapeWithLibjpegMessage;
    errors->base.emit_message = countWarningSilently;
    decoding->pixels = nullptr;
    // libjpeg takes the size as an unsigned long, which is 32 bits wide on 64-bit Windows.
    if (!std::in_range<unsigned long>(jpeg.size())) {
        std::snprintf(errors->message, sizeof errors->message,
                      "picture of %llu bytes is larger than libjpeg reads",
                      static_cast<unsigned long long>(jpeg.size()));
        return false;
    }
    if (setjmp(errors->escape)) {
        jpeg_destroy_decompress(decompressor);
        std::free(decoding->pixels);
        decoding->pixels = nullptr;
        return false;
    }

    jpeg_create_decompress(decompressor);
    jpeg_mem_src(decompressor, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(decompressor, TRUE);
    if (std::uint64_t{decompressor->image_width} * decompressor->image_height > kMaxJpegPixels) {
        std::snprintf(errors->message, sizeof errors->message,
                      "picture of %u x %u pixels is larger than the %llu pixels we accept",
                      decompressor->image_width, decompressor->image_height,
                      static_cast<unsigned long long>(kMaxJpegPixels));
        std::longjmp(errors->escape, 1);
    }
    decompressor->out_color_space = JCS_RGB;
    jpeg_start_decompress(decompressor);

    const std::size_t rowBytes = std::size_t{decompressor->output_width} * 3;
    decoding->pixels =
        static_cast<unsigned char*>(std::malloc(rowBytes * decompressor->output_height));
    if (!decoding->pixels) {
        std::snprintf(errors->message, sizeof errors->message, "out of memory");
        std::longjmp(errors->escape, 1);
    }
    // The memory source never suspends, so every call delivers a row.
    while (decompressor->output_scanline < decompressor->output_height) {
        JSAMPROW row = decoding->pixels + rowBytes * decompressor->output_scanline;
        jpeg_read_scanlines(decompressor, &row, 1);
    }
    decoding->width = static_cast<int>(decompressor->output_width);
    decoding->height = static_cast<int>(decompressor->output_height);
    jpeg_finish_decompress(decompressor);
    jpeg_destroy_decompress(decompressor);
    return true;
}

} // namespace

std::optional<RgbImage> decodeJpeg(std::span<const unsigned char> jpeg, std::string* error) {
    Decoding decoding{};
    if (!runLibjpeg(jpeg, &decoding)) {
        if (error)
            *error = decoding.errors.message;
        return std::nullopt;
    }
    RgbImage image;
    image.width = decoding.width;
    image.height = decoding.height;
    image.pixels.reset(decoding.pixels);
    return image;
}

} // namespace kelmora
