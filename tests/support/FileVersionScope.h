// A read context of one record format version, installed for the length of a scope: the records
// read inside it use that version and enter their ids in the context's remap list (writers are
// given their version and ignore it); the read in progress before (none, in most tests) comes
// back on every path.
#pragma once

#include <cstdint>

#include "model/GRecordKeywords.h"

class FileVersionScope {
public:
    explicit FileVersionScope(int32_t version = kCurrentFileVersion) : scope_(context_) {
        context_.fileVersion = version;
    }
    FileVersionScope(const FileVersionScope&) = delete;
    FileVersionScope& operator=(const FileVersionScope&) = delete;

    GRecordReadContext& Context() { return context_; }

private:
    GRecordReadContext context_;
    GRecordReadScope scope_;
};
