// Keeps the file version of the records for the length of a test.
#pragma once

#include <cstdint>

#include "model/GObjectRecord.h"

class FileVersionScope {
public:
    explicit FileVersionScope(int32_t version) : saved_(gFileVersion) { gFileVersion = version; }
    ~FileVersionScope() { gFileVersion = saved_; }

private:
    int32_t saved_;
};
