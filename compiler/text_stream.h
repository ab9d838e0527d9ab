#pragma once
// A character input stream over a text held in memory: what the readers of
// the world-file language need of a stream (peek, read up to a delimiter,
// read a line, skip, tell and seek, end of input). World files are read whole
// and decoded from DOS text before they are read this way.

#include <cstddef>
#include <string>
#include <string_view>

class TextStream {
public:
    static constexpr int END = -1;

    explicit TextStream(std::string text) : text_(std::move(text)) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    int peek() const { return atEnd() ? END : static_cast<unsigned char>(text_[pos_]); }
    void skip()
    {
        if (!atEnd())
            ++pos_;
    }
    size_t tell() const { return pos_; }
    void seek(size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }

    // The text up to the first character of `delimiters` (or the end); the
    // delimiter stays in the stream.
    std::string readUntilAny(std::string_view delimiters)
    {
        size_t end = text_.find_first_of(delimiters, pos_);
        if (end == std::string::npos)
            end = text_.size();
        std::string piece = text_.substr(pos_, end - pos_);
        pos_ = end;
        return piece;
    }

    // The rest of the line; the line feed is taken but not stored.
    std::string readLine()
    {
        std::string line = readUntilAny("\n");
        skip();
        return line;
    }

    const std::string& text() const { return text_; }

private:
    std::string text_;
    size_t pos_ = 0;
};
