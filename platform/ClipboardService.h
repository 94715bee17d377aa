// The system clipboard behind one service, so that tests hold the clipboard in memory instead
// of the desktop's. The contents are formats by MIME type; a put replaces all of them at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// MIME type to bytes.
using ClipboardFormats = std::map<std::string, std::string>;

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Replaces the clipboard's contents by every format given; false when it was not taken.
    virtual bool Put(const ClipboardFormats& formats) = 0;
    // The MIME types the clipboard offers now.
    virtual std::vector<std::string> Formats() const = 0;
    // The bytes of the format, nothing when it is not offered.
    virtual std::optional<std::string> Get(const std::string& mimeType) const = 0;
};

// The clipboard as a map in memory; `refusePut` makes every put fail.
class MemoryClipboardService : public ClipboardService {
public:
    bool Put(const ClipboardFormats& formats) override;
    std::vector<std::string> Formats() const override;
    std::optional<std::string> Get(const std::string& mimeType) const override;

    ClipboardFormats contents;
    bool refusePut = false;
    int puts = 0;
};

// The desktop's clipboard through QClipboard: one QMimeData with every format; "text/plain"
// as the text, so programs that ask for the desktop's text kinds get it as well.
class QtClipboardService : public ClipboardService {
public:
    bool Put(const ClipboardFormats& formats) override;
    std::vector<std::string> Formats() const override;
    std::optional<std::string> Get(const std::string& mimeType) const override;
};
