// The fuzz input as the readers see a file: a read-only stream over a private copy of the bytes,
// held in memory so that no run touches the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class FuzzInputStream {
public:
    // The stream is positioned at the first byte; an empty input gives a stream at its end.
    FuzzInputStream(const uint8_t* data, size_t size) : bytes_(data, data + size) {
        bytes_.push_back(0); // a buffer even for no bytes; the stream ends before this one
        stream_ = fmemopen(bytes_.data(), size, "r");
    }
    ~FuzzInputStream() {
        if (stream_ != nullptr)
            std::fclose(stream_);
    }
    FuzzInputStream(const FuzzInputStream&) = delete;
    FuzzInputStream& operator=(const FuzzInputStream&) = delete;

    FILE* get() const { return stream_; }

private:
    std::vector<uint8_t> bytes_;
    FILE* stream_ = nullptr;
};

// A stream that collects what a writer puts into it, in memory.
class FuzzOutputStream {
public:
    FuzzOutputStream() : stream_(open_memstream(&buffer_, &size_)) {}
    ~FuzzOutputStream() {
        if (stream_ != nullptr)
            std::fclose(stream_);
        std::free(buffer_);
    }
    FuzzOutputStream(const FuzzOutputStream&) = delete;
    FuzzOutputStream& operator=(const FuzzOutputStream&) = delete;

    FILE* get() const { return stream_; }
    std::string Contents() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* stream_ = nullptr;
};
