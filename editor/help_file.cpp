// Reading LEditor.hlp: the header with its decoding tree, the topic index at
// the offset named by the file's last four bytes, and the coded topic texts.

#include "editor/help_file.h"

#include <cctype>

namespace {

constexpr int FIRST_NODE_CODE = 256;
constexpr size_t HEADER_BYTES = 6;  // 2 bytes not interpreted, node count n, root
constexpr size_t TRAILER_BYTES = 4; // the index offset

// Reads little-endian integers from a byte string, failing at its end.
class Reader {
public:
    Reader(std::string_view bytes, size_t at, size_t end) : bytes_(bytes), at_(at), end_(end) {}

    // The value is signed: the bytes FF FF give -1, which is how a missing topic link is stored.
    // On failure neither the position nor v changes.
    bool int16(int& v)
    {
        if (left() < 2)
            return false;
        v = static_cast<int16_t>(static_cast<uint16_t>(byte(0) | (byte(1) << 8)));
        at_ += 2;
        return true;
    }
    bool uint32(uint32_t& v)
    {
        if (left() < 4)
            return false;
        v = static_cast<uint32_t>(byte(0)) | static_cast<uint32_t>(byte(1)) << 8 |
            static_cast<uint32_t>(byte(2)) << 16 | static_cast<uint32_t>(byte(3)) << 24;
        at_ += 4;
        return true;
    }
    // A text stored as `length` characters and a zero byte.
    bool terminated(int length, std::string& s)
    {
        // The length must not be negative: -1 would turn into the largest size_t and n + 1 would
        // wrap to 0. readTopic checks this before calling.
        const size_t n = static_cast<size_t>(length);
        if (left() < n + 1 || bytes_[at_ + n] != '\0')
            return false;
        s.assign(bytes_.substr(at_, n));
        // A zero byte inside the text cuts the string short, but the position still moves past the
        // full length. With length 5 and "ab", zero, "cd", the result is "ab" and 6 bytes are
        // consumed.
        if (const size_t nul = s.find('\0'); nul != std::string::npos)
            s.resize(nul);
        at_ += n + 1;
        return true;
    }

private:
    // Answers 0 when the position is past the end, as the unsigned subtraction would otherwise
    // wrap to a huge count.
    size_t left() const { return at_ < end_ ? end_ - at_ : 0; }
    unsigned byte(size_t i) const { return static_cast<unsigned char>(bytes_[at_ + i]); }

    std::string_view bytes_;
    size_t at_;
    size_t end_;
};

// Always answers false, so a bool function can report and return in one statement; a null error
// simply drops the message.
bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

bool readTopic(Reader& r, size_t count, HelpTopic& t, std::string* error)
{
    int length = 0;
    if (!r.int16(length) || length < 0)
        return fail(error, "a topic name runs past the file");
    // A length of 0 has nothing after it, not even the zero byte, so the read is skipped.
    if (length != 0 && !r.terminated(length, t.name))
        return fail(error, "a topic name runs past the file or is not terminated");
    if (!r.int16(length) || length < 0)
        return fail(error, "a topic's second text runs past the file");
    if (length != 0 && !r.terminated(length, t.secondText))
        return fail(error, "a topic's second text runs past the file or is not terminated");
    int bits = 0;
    // The || chain runs left to right and so fixes the order in the file: a 4-byte offset followed
    // by five 2-byte values.
    if (!r.uint32(t.textOffset) || !r.int16(bits) || !r.int16(t.lines) || !r.int16(t.width) ||
        !r.int16(t.previous) || !r.int16(t.next))
        return fail(error, "a topic entry runs past the file");
    t.bitsUsed = bits;
    if (bits < 0 || bits > 8)
        return fail(error, "a topic's bit position is out of range");
    const auto link = [count](int v) {
        return v == -1 || (v >= 0 && static_cast<size_t>(v) < count);
    };
    if (!link(t.previous) || !link(t.next))
        return fail(error, "a topic links to a topic that is not there");
    return true;
}

} // namespace

std::optional<HelpFile> HelpFile::parse(std::string bytes, std::string* error)
{
    HelpFile h;
    // The view is taken only after the move, since it must look at the bytes the object owns.
    // Later only offsets are kept, so the finished HelpFile can be moved.
    h.bytes_ = std::move(bytes);
    const std::string_view b = h.bytes_;
    // At least 10 bytes guarantee the header and the trailer, which is why the two header reads
    // below ignore their results.
    if (b.size() < HEADER_BYTES + TRAILER_BYTES) {
        fail(error, "the file is too short for a header");
        return std::nullopt;
    }
    const size_t trailer = b.size() - TRAILER_BYTES;

    // The decoding tree.
    Reader header(b, 2, trailer);
    int codes = 0;
    header.int16(codes);
    header.int16(h.root_);
    // The stored count includes the 256 character codes: 300 means 44 nodes, whose table takes 176
    // bytes, and the coded stream then starts at byte 182.
    const int nodes = codes - FIRST_NODE_CODE;
    // Each node takes 4 bytes, so this bound also keeps the unchecked table reads below inside the
    // file.
    if (nodes < 1 || static_cast<size_t>(nodes) > (trailer - HEADER_BYTES) / 4) {
        fail(error, "the decoding tree's size does not fit the file");
        return std::nullopt;
    }
    // Decoding starts at the root and subtracts 256 from it, so the root has to be a node and not
    // a character.
    if (h.root_ < FIRST_NODE_CODE || h.root_ >= codes) {
        fail(error, "the decoding tree's root is not one of its nodes");
        return std::nullopt;
    }
    h.tree_.resize(static_cast<size_t>(nodes) * 2);
    for (int16_t& code : h.tree_) {
        int v = 0;
        header.int16(v);
        // Every entry must be below the code count; this lets topicText follow it as an index
        // without leaving the table.
        if (v < 0 || v >= codes) {
            fail(error, "a node of the decoding tree names no character or node");
            return std::nullopt;
        }
        code = static_cast<int16_t>(v);
    }
    h.streamBegin_ = HEADER_BYTES + static_cast<size_t>(nodes) * 4;

    // The topic index.
    uint32_t indexOffset = 0;
    Reader(b, trailer, b.size()).uint32(indexOffset);
    // An offset equal to the stream's start is accepted and means an empty stream.
    if (indexOffset < h.streamBegin_ || indexOffset > trailer) {
        fail(error, "the index offset lies outside the file");
        return std::nullopt;
    }
    h.streamEnd_ = indexOffset;
    Reader index(b, indexOffset, trailer);
    int count = 0;
    if (!index.int16(count) || count < 0) {
        fail(error, "the index has no topic count");
        return std::nullopt;
    }
    h.topics_.resize(static_cast<size_t>(count));
    for (HelpTopic& t : h.topics_) {
        if (!readTopic(index, h.topics_.size(), t, error))
            return std::nullopt;
        // Widened to 64 bits before multiplying: an offset of 0x20000000 times 8 would wrap to 0
        // in 32 bits and be judged by the wrong position.
        const uint64_t startBit = uint64_t{t.textOffset} * 8 + static_cast<uint64_t>(t.bitsUsed);
        if (startBit < h.streamBegin_ * 8 || startBit > h.streamEnd_ * 8) {
            fail(error, "a topic's text lies outside the coded stream");
            return std::nullopt;
        }
    }
    return h;
}

bool helpTopicMatches(std::string_view topic, std::string_view requested)
{
    size_t i = 0;
    // The requested name drives the loop while i walks the topic. "~Open" matches "open"; "op"
    // runs out with i at 2 of 4 and fails at the final comparison.
    for (const char r : requested) {
        if (r == '~')
            continue;
        if (i == topic.size())
            return false;
        const char t = topic[i++];
        if (r == '?' || t == '?')
            continue;
        // tolower is defined only for unsigned char values and EOF, so characters above 127 need
        // the cast.
        if (std::tolower(static_cast<unsigned char>(r)) !=
            std::tolower(static_cast<unsigned char>(t)))
            return false;
    }
    return i == topic.size();
}

int HelpFile::findTopic(std::string_view requested) const
{
    for (size_t i = 0; i < topics_.size(); ++i)
        if (helpTopicMatches(topics_[i].name, requested))
            return static_cast<int>(i);
    return -1;
}

std::string HelpFile::topicText(int index) const
{
    // The -1 that findTopic gives for no match ends here as an empty text.
    if (index < 0 || static_cast<size_t>(index) >= topics_.size())
        return "";
    const HelpTopic& t = topics_[static_cast<size_t>(index)];
    // Every step of the decoder takes one bit, so the stream's end bounds the work.
    const size_t endBit = streamEnd_ * 8;
    // Offset 200 with 3 bits used starts at bit 1603; with 8 used it is 1608, the first bit of
    // byte 201.
    size_t bit = static_cast<size_t>(t.textOffset) * 8 + static_cast<size_t>(t.bitsUsed);
    std::string text, line;
    bool ended = false, firstLine = true;
    // Answers false for a line that begins with '<', which is not added and ends the topic. The
    // '\n' goes before each line but the first, so blank lines survive and no newline trails the
    // text.
    const auto endLine = [&]() {
        if (!line.empty() && line[0] == '<')
            return false;
        if (!firstLine)
            text += '\n';
        firstLine = false;
        text += line;
        line.clear();
        return true;
    };
    int code = root_;
    while (!ended && bit < endBit) {
        const unsigned byte = static_cast<unsigned char>(bytes_[bit / 8]);
        // Bits are taken from the high end: bit 1603 is number 3 in its byte and is shifted down
        // by 4.
        const bool one = (byte >> (7 - bit % 8)) & 1;
        ++bit;
        const size_t node = static_cast<size_t>(code - FIRST_NODE_CODE);
        code = tree_[node * 2 + (one ? 0 : 1)];
        if (code >= FIRST_NODE_CODE)
            continue;
        const char c = static_cast<char>(code);
        // A character has been reached, so the next bit starts again at the root, even when this
        // character is dropped.
        code = root_;
        if (c == '\r' || c == '\0')
            continue;
        if (c == '\n')
            ended = !endLine();
        else
            line += c;
    }
    // The stream may stop without a final newline; the rest of the line still goes through
    // endLine, so one beginning with '<' is held back here too.
    if (!ended && !line.empty())
        endLine();
    return text;
}
