#pragma once
// The help file LEditor.hlp: a Huffman-coded stream of topic texts, its
// decoding tree in the header and a topic index at the end. Everything in it
// is checked against the file before use; a file that does not hold together
// gives no help rather than a wrong read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelpTopic {
    std::string name;
    std::string secondText;
    uint32_t textOffset = 0; // byte at which the topic's text starts
    int bitsUsed = 0;        // bits of that byte already taken (8: start with the next byte)
    int lines = 0;
    int width = 0;
    int previous = -1; // index of the previous and next topic, -1 for none
    int next = -1;
};

class HelpFile {
public:
    // Checks and indexes a whole file; nothing with `error` set when it does
    // not hold together.
    static std::optional<HelpFile> parse(std::string bytes, std::string* error = nullptr);

    const std::vector<HelpTopic>& topics() const { return topics_; }
    // The first topic whose name matches, or -1. Case is ignored, a '?' in
    // either name matches any one character, and the '~' characters of the
    // requested name are left out.
    int findTopic(std::string_view requested) const;
    // The topic's lines joined by '\n': up to a line that begins with '<' or
    // the end of the coded stream, carriage returns dropped.
    std::string topicText(int index) const;

private:
    std::string bytes_;
    std::vector<int16_t> tree_; // two codes per node: for a 1 bit, then for a 0 bit
    int root_ = 0;
    size_t streamBegin_ = 0; // the coded stream lies in [streamBegin_, streamEnd_)
    size_t streamEnd_ = 0;
    std::vector<HelpTopic> topics_;
};

// True when `topic` (a name in the file) matches the requested name.
bool helpTopicMatches(std::string_view topic, std::string_view requested);
