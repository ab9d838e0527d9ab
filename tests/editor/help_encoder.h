#pragma once
// Writes help files for the tests: topic texts Huffman-coded with a tree of
// their own characters, and the topic index at the end. Where each field
// went is kept, so that a test can damage exactly one of them.

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

struct TopicToEncode {
    std::string name;
    std::string secondText;
    std::string text; // lines with "\n" (or "\r\n") ends
    int previous = -1;
    int next = -1;
    int lines = 0;
    int width = 0;
};

struct EncodedHelp {
    std::string bytes;
    size_t nodeCount = 0; // tree nodes after the 6-byte header
    size_t indexOffset = 0;
    std::vector<size_t> topicEntries;     // where each topic's index entry starts
    std::vector<size_t> topicFixedFields; // where its 14 fixed bytes start
};

class HelpEncoder {
public:
    // `topics` are written in order, each as a "<name>" line followed by its
    // text; the index points at the text.
    static EncodedHelp encode(const std::vector<TopicToEncode>& topics)
    {
        HelpEncoder e;
        std::string stream;
        for (const TopicToEncode& t : topics)
            stream += "<" + t.name + ">\r\n" + t.text;
        // A closing line ends the last text before the padding bits of the last byte.
        const bool open = !stream.empty() && stream.back() != '\n';
        const std::string closing = open ? "\n<>\n" : "<>\n";
        stream += closing;
        e.buildTree(stream);

        EncodedHelp out;
        out.nodeCount = e.nodes_.size();
        std::string& b = out.bytes;
        b += "HL";
        put16(b, static_cast<int>(256 + e.nodes_.size()));
        put16(b, e.root_);
        for (const auto& n : e.nodes_) {
            put16(b, n.one);
            put16(b, n.zero);
        }

        // The coded texts, remembering where each topic's text starts.
        std::vector<std::pair<size_t, int>> starts;
        BitWriter bits(b);
        for (const TopicToEncode& t : topics) {
            for (char c : "<" + t.name + ">\r\n")
                bits.put(e.codes_[static_cast<unsigned char>(c)]);
            starts.push_back(bits.position());
            for (char c : t.text)
                bits.put(e.codes_[static_cast<unsigned char>(c)]);
        }
        for (char c : closing)
            bits.put(e.codes_[static_cast<unsigned char>(c)]);

        out.indexOffset = b.size();
        put16(b, static_cast<int>(topics.size()));
        for (size_t i = 0; i < topics.size(); ++i) {
            const TopicToEncode& t = topics[i];
            out.topicEntries.push_back(b.size());
            putText(b, t.name);
            putText(b, t.secondText);
            out.topicFixedFields.push_back(b.size());
            put32(b, static_cast<uint32_t>(starts[i].first));
            put16(b, starts[i].second);
            put16(b, t.lines);
            put16(b, t.width);
            put16(b, t.previous);
            put16(b, t.next);
        }
        put32(b, static_cast<uint32_t>(out.indexOffset));
        return out;
    }

    static void put16(std::string& b, int v)
    {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
    }
    static void put32(std::string& b, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static void set16(std::string& b, size_t at, int v)
    {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    static void set32(std::string& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

private:
    struct Node {
        int one = 0;
        int zero = 0;
    };

    // A bit stream, most significant bit first; position() is the byte and
    // the bits of it already used (8 when the byte is full).
    class BitWriter {
    public:
        explicit BitWriter(std::string& b) : b_(b) {}
        void put(const std::string& code)
        {
            for (char bit : code) {
                if (used_ == 8) {
                    b_ += '\0';
                    used_ = 0;
                }
                if (bit == '1')
                    b_.back() = static_cast<char>(b_.back() | (0x80 >> used_));
                ++used_;
            }
        }
        std::pair<size_t, int> position() const
        {
            if (used_ == 8)
                return {b_.size() - 1, 8};
            return {b_.size() - 1, used_};
        }

    private:
        std::string& b_;
        int used_ = 8;
    };

    void buildTree(const std::string& stream)
    {
        std::map<unsigned char, long> counts;
        for (char c : stream)
            ++counts[static_cast<unsigned char>(c)];
        if (counts.size() < 2)
            ++counts[counts.count('x') ? 'y' : 'x'];
        using Item = std::pair<long, int>; // weight, code
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (const auto& [c, n] : counts)
            queue.push({n, c});
        while (queue.size() > 1) {
            const Item a = queue.top();
            queue.pop();
            const Item b = queue.top();
            queue.pop();
            nodes_.push_back({a.second, b.second});
            queue.push({a.first + b.first, 256 + static_cast<int>(nodes_.size()) - 1});
        }
        root_ = queue.top().second;
        assignCodes(root_, "");
    }

    void assignCodes(int code, const std::string& path)
    {
        if (code < 256) {
            codes_[code] = path;
            return;
        }
        const Node& n = nodes_[static_cast<size_t>(code - 256)];
        assignCodes(n.one, path + "1");
        assignCodes(n.zero, path + "0");
    }

    static void putText(std::string& b, const std::string& s)
    {
        put16(b, static_cast<int>(s.size()));
        if (!s.empty()) {
            b += s;
            b += '\0';
        }
    }

    std::vector<Node> nodes_;
    int root_ = 0;
    std::string codes_[256];
};
