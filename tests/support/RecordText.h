// Checks on the text of native documents that hold for every record.
#pragma once

#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// The offsets of the '#'s of a document text that stand inside a line: outside quoted texts
// (where a backslash protects the character after it) every '#' of a record, keyword or block
// mark begins a line, so a record whose last line lacks its line break shows up here with the
// '#' of whatever follows it.
inline std::vector<size_t> KeywordsInsideLines(std::string_view text) {
    std::vector<size_t> inside;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && i > 0 && text[i - 1] != '\n') {
            inside.push_back(i);
        }
    }
    return inside;
}

// The line of the text around the offset, for messages.
inline std::string LineAround(std::string_view text, size_t offset) {
    const size_t start = text.rfind('\n', offset);
    const size_t end = text.find('\n', offset);
    const size_t from = start == std::string_view::npos ? 0 : start + 1;
    return std::string(
        text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
}

// The text with the ids that `ids` finds (its second group) replaced by their numbers of first
// appearance, "<0>", "<1>", ...: a read gives the objects new ids, and every reference has to
// follow its object.
inline std::string WithIdsNumbered(const std::string& text, const std::regex& ids) {
    std::map<std::string, int> numbers;
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), ids), end; it != end; ++it) {
        out.append(last, (*it)[2].first);
        auto [entry, added] = numbers.emplace((*it)[2].str(), static_cast<int>(numbers.size()));
        out += "<" + std::to_string(entry->second) + ">";
        last = (*it)[2].second;
    }
    out.append(last, text.cend());
    return out;
}

// The arc and ellipse records of a document text, without their "ID" lines (a document read
// gives fresh ids): from a line "#ARC" or "#ELLIPSE" up to the next record or block mark (a
// record's body lines that begin "# " belong to it).
inline std::string CurveRecordLines(std::string_view text) {
    std::string kept;
    bool inCurve = false;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find('\n', from);
        to = to == std::string_view::npos ? text.size() : to + 1;
        const std::string_view line = text.substr(from, to - from);
        if (line.starts_with("#ARC") || line.starts_with("#ELLIPSE"))
            inCurve = true;
        else if (line.starts_with("#") && !line.starts_with("# "))
            inCurve = false;
        if (inCurve && line.find(" ID ") == std::string_view::npos)
            kept += line;
        from = to;
    }
    return kept;
}
