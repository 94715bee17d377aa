// The message after an import.
#include "app/document/ImportMessage.h"

#include "model/GTextFormat.h"
#include "platform/MessageService.h"

// Builds the text shown after an import and shows it if there is any. ImportMessage::Text joins
// the problems, the line of left-out kinds and the notes, and Id picks the string id that goes
// with them. An empty text means no message box.
std::string NotImportedText(const std::vector<ImportLeftOut>& leftOut) {
    if (leftOut.empty())
        return {};
    std::string list;
    for (const ImportLeftOut& entry : leftOut) {
        if (!list.empty())
            list += ", ";
        list += entry.kind + " " + std::to_string(entry.count);
    }
    return FormatText(std::string(AppText(AppStringId::NotImported)).c_str(), list.c_str());
}

std::string ImportMessage::Text() const {
    std::string text;
    const auto line = [&](const std::string& part) {
        if (part.empty())
            return;
        // A part that already ends in a line break gets no second one, so problems ending in '\n'
        // leave no blank line before the next part.
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += part;
    };
    if (!problems.empty())
        line(std::string(AppText(heading)) + problems);
    line(NotImportedText(leftOut));
    for (const std::string& note : notes)
        line(note);
    return text;
}

AppStringId ImportMessage::Id() const {
    // A message with notes alone also takes the heading's id, since nothing was left out.
    return problems.empty() && !leftOut.empty() ? AppStringId::NotImported : heading;
}

void ShowImportMessage(MessageService& messages, const ImportMessage& message) {
    const std::string text = message.Text();
    if (text.empty())
        return;
    messages.Show(static_cast<int32_t>(message.Id()), text, MessageButtons::Ok, MessageIcon::Warning);
}
