// The message after an import: the problems the reader met, under the heading of the string
// table, and the kinds of things it left out with their counts ("HATCH 77, MULTILEADER 58 not
// imported"), in the user interface's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppTexts.h"

class MessageService;

struct ImportLeftOut {
    std::string kind;
    int64_t count = 0;
};

// The kinds as one line of the string table's "not imported" text: "HATCH 77, MULTILEADER 58 not
// imported"; empty for none.
std::string NotImportedText(const std::vector<ImportLeftOut>& leftOut);

// Any list of entries with a `kind` and a `count` (the readers' reports) as ImportLeftOut.
template <class Entries> std::vector<ImportLeftOut> ImportLeftOutOf(const Entries& entries) {
    std::vector<ImportLeftOut> leftOut;
    for (const auto& entry : entries)
        leftOut.push_back({std::string(entry.kind), entry.count});
    return leftOut;
}

// What one import tells the user.
struct ImportMessage {
    AppStringId heading = AppStringId::ReadProblems; // above the problems
    std::string problems;                            // the reader's problems in words, or empty
    std::vector<ImportLeftOut> leftOut;
    std::vector<std::string> notes; // further lines, each shown as it is

    // The whole text: the heading and the problems, the "not imported" line, the notes, one a
    // line; empty when there is nothing to say.
    std::string Text() const;
    // The id the message is shown (and logged) with: the heading's when there are problems, else
    // that of the "not imported" text.
    AppStringId Id() const;
};

// Shows the message as a warning, unless it says nothing.
void ShowImportMessage(MessageService& messages, const ImportMessage& message);
