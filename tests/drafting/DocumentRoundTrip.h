// A native document read into a fresh drafting container and written again, to compare byte for
// byte with what was read.
#pragma once

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/TestTextStream.h"

// The ids, which every read renews, as "ID #".
inline std::string WithoutIds(const std::string& text) {
    static const std::regex ids("ID +[0-9A-F]+");
    return std::regex_replace(text, ids, "ID #");
}

// Reads the document text into `read` and writes it again; `problem` receives the first problem
// of the read (empty for a complete read).
inline std::string ReadAndWriteAgain(const std::string& text, DraftingModel& read, std::string& problem) {
    TestTextStream input(text);
    const GDocumentRead result = GReadDocument(read, input.get(), "read");
    problem =
        result.IsComplete() ? std::string() : (result.Problems().empty() ? "not read" : result.Problems()[0]);
    TestTextStream again;
    EXPECT_TRUE(GWriteDocument(read, again.get()).IsComplete());
    return again.Contents();
}
