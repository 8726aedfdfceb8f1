// Build tool: gathers the PNGs of the program icon into one Windows icon file (.ico), the icon
// resource MAINICON of the Windows program. Each picture is stored as the PNG it is, which
// Windows reads in icon files since Vista; the icon file's directory takes each picture's size
// from the PNG's header. The same PNGs give the same bytes, on any machine.
//
// Usage: icon_file OUT.ico IN.png…

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Picture {
    Bytes png;
    std::uint32_t width = 0, height = 0;
};

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

void putLittleEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads a PNG and its size from its header chunk (IHDR), which comes first.
bool readPicture(const char* path, Picture& picture) {
    std::ifstream file(path, std::ios::binary);
    picture.png.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
    const Bytes& png = picture.png;
    if (png.size() < 24 || !std::equal(kSignature.begin(), kSignature.end(), png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return false;
    picture.width = bigEndian32(png, 16);
    picture.height = bigEndian32(png, 20);
    // An icon file's directory holds sizes up to 256, 256 written as 0.
    return picture.width >= 1 && picture.width <= 256 && picture.height >= 1 &&
           picture.height <= 256;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fputs("usage: icon_file OUT.ico IN.png...\n", stderr);
        return 2;
    }
    std::vector<Picture> pictures(static_cast<std::size_t>(argc - 2));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!readPicture(argv[i + 2], pictures[i])) {
            std::fprintf(stderr, "icon_file: %s is no PNG of 1 to 256 pixels a side\n",
                         argv[i + 2]);
            return 1;
        }
    }

    // The header (reserved, type 1 = icon, count), a 16-byte entry per picture, the pictures.
    Bytes out;
    putLittleEndian(out, 0, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(pictures.size()), 2);
    auto offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (const Picture& picture : pictures) {
        putLittleEndian(out, picture.width % 256, 1);
        putLittleEndian(out, picture.height % 256, 1);
        putLittleEndian(out, 0, 1);  // no palette
        putLittleEndian(out, 0, 1);  // reserved
        putLittleEndian(out, 1, 2);  // colour planes
        putLittleEndian(out, 32, 2); // bits per pixel
        putLittleEndian(out, static_cast<std::uint32_t>(picture.png.size()), 4);
        putLittleEndian(out, offset, 4);
        offset += static_cast<std::uint32_t>(picture.png.size());
    }
    for (const Picture& picture : pictures)
        out.insert(out.end(), picture.png.begin(), picture.png.end());

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "icon_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
