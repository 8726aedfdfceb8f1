#pragma once

// Decoding of JPEG pictures with libjpeg. Deliberately free of Qt, so that the decoder can be
// built and fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace kelmora {

// Pictures with more pixels than this are refused before any pixel memory is allocated, so that
// a damaged header cannot make us allocate gigabytes (libjpeg itself accepts up to 65500 × 65500).
inline constexpr std::uint64_t kMaxJpegPixels = std::uint64_t{64} * 1024 * 1024;

struct FreeMemory {
    void operator()(unsigned char* memory) const noexcept { std::free(memory); }
};

// A decoded picture: `height` rows, top to bottom, each of `width` pixels of 3 bytes (red, green,
// blue), with no padding between rows.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[], FreeMemory> pixels;
};

// Decodes a JPEG at full size with libjpeg's default settings (its default inverse DCT and smooth
// chroma upsampling). Returns nothing on failure and, when `error` is given, stores libjpeg's
// message or ours there. Recoverable corrupt-data warnings, such as a file cut short, do not fail:
// like libjpeg's own tools we show what could be decoded (libjpeg fills the rest with grey).
std::optional<RgbImage> decodeJpeg(std::span<const unsigned char> jpeg,
                                   std::string* error = nullptr);

} // namespace kelmora
