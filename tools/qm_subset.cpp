// Build tool: keeps of a Qt translation file (.qm) only the messages of the contexts given, so
// that the Windows program, which carries Qt's translations inside itself, carries only those
// its window can show. Everything else of the file (its language, its plural rules) stays as it
// is; the index of the messages is made again for the ones kept, and the optional table of
// contexts, which would name the ones dropped, is left out (Qt then looks every message up in
// the index). Fails on a file it cannot read to its end, so that a new format stops the build.
//
// Usage: qm_subset IN.qm OUT.qm CONTEXT...

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The file's blocks (QTranslator's section tags) and the fields of a message.
constexpr unsigned char kContexts = 0x2f, kHashes = 0x42, kMessages = 0x69;
constexpr unsigned char kEnd = 1, kTranslation = 3, kObsolete = 5, kSourceText = 6, kContext = 7,
                        kComment = 8;
constexpr std::uint32_t kNullTranslation = 0xffffffff;
constexpr std::size_t kMagicSize = 16;

// What makes the file unreadable, the first thing found; empty while it reads well.
std::string fault;

// The 32-bit big-endian number at `at`, or 0 and a fault past the end.
std::uint32_t read32(const Bytes& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) {
        fault = "the file ends inside a length";
        return 0;
    }
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

void append32(Bytes& bytes, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void appendBlock(Bytes& out, unsigned char tag, const Bytes& block) {
    out.push_back(tag);
    append32(out, static_cast<std::uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
}

// The messages of the contexts kept, in their order, and where each old message now starts.
struct Kept {
    Bytes messages;
    std::map<std::uint32_t, std::uint32_t> offsets; // old offset → new offset
};

Kept keepMessages(const Bytes& messages, const std::set<std::string>& contexts) {
    Kept kept;
    std::size_t start = 0, at = 0;
    std::string context;
    while (at < messages.size() && fault.empty()) {
        const unsigned char tag = messages[at++];
        if (tag == kEnd) {
            if (contexts.count(context)) {
                kept.offsets[static_cast<std::uint32_t>(start)] =
                    static_cast<std::uint32_t>(kept.messages.size());
                kept.messages.insert(kept.messages.end(), messages.begin() + start,
                                     messages.begin() + at);
            }
            start = at;
            context.clear();
        } else if (tag == kObsolete) {
            at += 4;
        } else if (tag == kTranslation || tag == kSourceText || tag == kContext ||
                   tag == kComment) {
            // A translation of length ~0 is a null one, with nothing after its length.
            const std::uint32_t length =
                tag == kTranslation && read32(messages, at) == kNullTranslation
                    ? 0
                    : read32(messages, at);
            at += 4;
            if (fault.empty() && length > messages.size() - at)
                fault = "a message's field runs past its block";
            else if (tag == kContext)
                context.assign(messages.begin() + at, messages.begin() + at + length);
            at += length;
        } else {
            fault = "a message field of unknown kind " + std::to_string(tag);
        }
    }
    if (fault.empty() && start != messages.size())
        fault = "the last message has no end";
    return kept;
}

// The index, (hash, offset) pairs in the order of the hashes, for the messages kept.
Bytes keepHashes(const Bytes& hashes, const Kept& kept) {
    if (hashes.size() % 8)
        fault = "the index is not made of pairs";
    Bytes index;
    for (std::size_t at = 0; at + 8 <= hashes.size(); at += 8) {
        const auto found = kept.offsets.find(read32(hashes, at + 4));
        if (found == kept.offsets.end())
            continue;
        append32(index, read32(hashes, at));
        append32(index, found->second);
    }
    return index;
}

Bytes subset(const Bytes& in, const std::set<std::string>& contexts) {
    if (in.size() < kMagicSize) {
        fault = "too short for a translation file";
        return {};
    }
    std::map<unsigned char, Bytes> blocks;
    std::vector<unsigned char> order;
    for (std::size_t at = kMagicSize; at < in.size() && fault.empty();) {
        const unsigned char tag = in[at];
        const std::uint32_t length = read32(in, at + 1);
        at += 5;
        if (length > in.size() - at) {
            fault = "a block runs past the end of the file";
            break;
        }
        blocks[tag].assign(in.begin() + at, in.begin() + at + length);
        order.push_back(tag);
        at += length;
    }
    Bytes out(in.begin(), in.begin() + kMagicSize);
    const Kept kept = keepMessages(blocks[kMessages], contexts);
    for (const unsigned char tag : order) {
        if (tag == kContexts)
            continue;
        appendBlock(out, tag,
                    tag == kMessages ? kept.messages
                    : tag == kHashes ? keepHashes(blocks[kHashes], kept)
                                     : blocks[tag]);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s IN.qm OUT.qm CONTEXT...\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const Bytes in{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const Bytes out = subset(in, std::set<std::string>(argv + 3, argv + argc));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], fault.c_str());
        return 1;
    }
    std::ofstream written(argv[2], std::ios::binary | std::ios::trunc);
    written.write(reinterpret_cast<const char*>(out.data()),
                  static_cast<std::streamsize>(out.size()));
    if (!written.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
