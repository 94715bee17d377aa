// A temporary file stream holding a given text, for the readers and writers of the text formats.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TestTextStream {
public:
    // A stream that holds `text`, positioned at its start.
    explicit TestTextStream(std::string_view text = {}) : stream_(std::tmpfile()) {
        if (stream_ == nullptr)
            return;
        if (!text.empty())
            std::fwrite(text.data(), 1, text.size(), stream_);
        std::rewind(stream_);
    }
    ~TestTextStream() {
        if (stream_ != nullptr)
            std::fclose(stream_);
    }
    TestTextStream(const TestTextStream&) = delete;
    TestTextStream& operator=(const TestTextStream&) = delete;

    FILE* get() const { return stream_; }
    long Position() const { return std::ftell(stream_); }

    // What is left from the current position; the stream ends up at its end.
    std::string Rest() const {
        std::string rest;
        for (int c = std::fgetc(stream_); c != EOF; c = std::fgetc(stream_))
            rest.push_back(static_cast<char>(c));
        return rest;
    }
    // The whole content; the stream is left at the start.
    std::string Contents() const {
        std::fflush(stream_);
        std::rewind(stream_);
        std::string contents = Rest();
        std::rewind(stream_);
        return contents;
    }

private:
    FILE* stream_;
};
