// Record round trips of model objects in the tests: write an object's record, read it back into
// a fresh object of its class, or read a hand-written body.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "model/GObject.h"
#include "model/GObjectRecord.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

// Writes the original's record in the format `version` (its text into `text` when given) and
// reads it into `copy` by a read of that version.
inline void RecordRoundTrip(GObject& original, GObject& copy, std::string_view keyword,
                            std::string* text = nullptr, int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    original.WriteRecord(stream.get(), nullptr, version);
    const std::string written = stream.Contents();
    if (text)
        *text = written;
    ASSERT_TRUE(ExpectKeyword(stream.get(), keyword));
    const FileVersionScope read(version);
    copy.ReadRecord(stream.get(), nullptr);
}

// Reads the body (after a minimal header of the record format version in use) into the object.
inline void ReadRecordBody(GObject& object, std::string_view keyword, const std::string& body) {
    const int32_t version = GRecordFileVersion();
    const std::string header = version >= kCurrentFileVersion ? "\n        ID 1E240\n      name \"r\"\n# "
                               : version == 1                 ? " 1E240 101 000 00000000 00000000 0000 \"r\""
                                                              : " 1E240 101 000 00000000 0000 \"r\"";
    TestTextStream stream("#" + std::string(keyword) + header + body + "\n#END\n");
    ASSERT_TRUE(ExpectKeyword(stream.get(), keyword));
    object.ReadRecord(stream.get(), nullptr);
}
