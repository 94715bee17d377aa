// The autosave files of the open documents.
#include "app/frame/Autosaver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <QWidget>

#include "app/document/QuillmarDoc.h"
#include "model/GTextEscape.h"

std::string AutosaveFirstLine(std::string_view documentPath) {
    // The path is escaped so that a quote inside it cannot end the line's quoted part early; "."
    // stands for a document without a path.
    return "\"" + (documentPath.empty() ? std::string(".") : EscapeString(documentPath)) + "\"\n";
}

std::string AutosavePathOfFirstLine(std::string_view firstLine) {
    const std::string_view::size_type open = firstLine.find('"');
    if (open == std::string_view::npos)
        return {};
    // The closing quote is the first one that no backslash protects.
    std::string_view::size_type close = open + 1;
    // A backslash skips the character after it. For "a\"b" with its outer quotes the scan goes
    // from 1 to 2, 4 and 5, giving a\"b to unescape. A backslash at the very end moves `close` one
    // past the text, hence the std::min below.
    while (close < firstLine.size() && firstLine[close] != '"')
        close += firstLine[close] == '\\' ? 2 : 1;
    const std::string path =
        UnescapeString(firstLine.substr(open + 1, std::min(close, firstLine.size()) - open - 1));
    return path == "." ? std::string() : path;
}

std::string UniqueAutosaveName(std::string_view plainTitle,
                               const std::function<bool(const std::string&)>& taken) {
    const std::string title(plainTitle);
    std::string name = title + ".save";
    // For the title "part" the tries are part.save, part_2.save, part_3.save, until one is not
    // taken.
    for (int number = 2; taken(name); ++number)
        name = title + "_" + std::to_string(number) + ".save";
    return name;
}

GFileWrite Autosaver::Write(QuillmarDoc& document) {
    if (!document.IsModified())
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    auto found = names_.find(&document);
    if (found == names_.end()) {
        const std::string name =
            UniqueAutosaveName(document.GetPlainTitle(), [this](const std::string& candidate) {
                // Names given to other open documents count as taken even while their files do not
                // exist; the disk check adds files left in the folder from elsewhere.
                for (const auto& [other, otherName] : names_) {
                    if (otherName == candidate)
                        return true;
                }
                std::error_code existsError;
                return std::filesystem::exists(folder_ + candidate, existsError);
            });
        // The name stays with the document, so later autosaves replace the same file even after a
        // title change. The key is the document's address, so Discard has to run before another
        // document can reuse that address.
        found = names_.emplace(&document, name).first;
    }
    std::string path;
    // Made absolute so that the recorded path does not depend on the working directory at
    // recovery.
    if (!document.PathName().empty())
        path = std::filesystem::absolute(document.PathName(), error).string();
    const std::string firstLine = AutosaveFirstLine(path);
    return GWriteFileAtomically(folder_ + found->second, [&](FILE* file) {
        return std::fputs(firstLine.c_str(), file) >= 0 && document.WriteDocumentCopy(file).IsComplete();
    });
}

void Autosaver::Discard(const QuillmarDoc& document) {
    const auto found = names_.find(&document);
    if (found == names_.end())
        return;
    // With an error code, a file that is already gone does not throw, and the name is released
    // either way.
    std::error_code error;
    std::filesystem::remove(folder_ + found->second, error);
    names_.erase(found);
}

std::string Autosaver::FileOf(const QuillmarDoc& document) const {
    const auto found = names_.find(&document);
    return found == names_.end() ? std::string() : folder_ + found->second;
}
