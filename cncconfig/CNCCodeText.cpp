// Macro expansion and the splitting of code texts into program lines.
#include "cncconfig/CNCCodeText.h"

#include "cncconfig/CNCConfig.h"

namespace {

// Tokens end at these four characters, which include both line breaks, so a token that is no
// comment never reaches into the next line.
bool IsCodeSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Calls `take` with each piece of the text between runs of separators, trimmed of blanks and tabs
// at both ends, unless the piece is empty then.
template <typename IsSeparator, typename Take>
void ForEachTrimmedPiece(std::string_view text, IsSeparator isSeparator, Take take) {
    // `index` stands at the start of a piece on each pass. A text that opens with separators gives
    // one empty piece at 0, which is dropped; the skip at the end of the pass then moves on, so
    // the loop always advances.
    size_t index = 0;
    while (index < text.size()) {
        size_t end = index;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        size_t first = index;
        size_t last = end;
        while (first < last && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t'))
            --last;
        if (last > first)
            take(text.substr(first, last - first));
        index = end;
        while (index < text.size() && isSeparator(text[index]))
            ++index;
    }
}

// The end (one past) of the token that starts at `start`, a non-separator of `text`.
size_t TokenEnd(const CNCConfig& config, std::string_view text, size_t start) {
    // Only the first character decides: with "(*" as `comment_begin`, a lone "(" starts a comment
    // too, and its end is then sought one character further on.
    if (!config.comment_begin.empty() && text[start] == config.comment_begin.front()) {
        if (!config.comment_end.empty()) {
            // The end is looked for after the whole opening text, so "/*/" does not close itself.
            const size_t opening =
                text.substr(start).starts_with(config.comment_begin) ? config.comment_begin.size() : 1;
            const size_t close = text.find(config.comment_end, start + opening);
            if (close != std::string_view::npos)
                return close + config.comment_end.size();
        }
        // A line feed is the only break left to look for, because the caller's text went through
        // CNCNormalizeCodeLines.
        const size_t lineEnd = text.find('\n', start);
        return lineEnd == std::string_view::npos ? text.size() : lineEnd;
    }
    size_t end = start;
    while (end < text.size() && !IsCodeSeparator(text[end]))
        ++end;
    return end;
}

} // namespace

void CNCNormalizeCodeLines(std::string& text) {
    // The pieces are views into `text`, so the result grows in a string of its own and replaces
    // `text` only after the last piece.
    std::string normalized;
    ForEachTrimmedPiece(text, IsLineBreak, [&](std::string_view line) {
        if (!normalized.empty())
            normalized.push_back('\n');
        normalized.append(line);
    });
    text = std::move(normalized);
}

std::string CNCExpandMacros(const CNCConfig& config, std::string_view text, std::string_view originText) {
    std::string normalized(text);
    CNCNormalizeCodeLines(normalized);
    // The tokens are views into `normalized`, which must stay unchanged until the loop ends.
    const std::string_view source = normalized;
    std::string output;
    size_t index = 0;
    for (;;) {
        while (index < source.size() && IsCodeSeparator(source[index]))
            ++index;
        if (index == source.size())
            break;
        const size_t end = TokenEnd(config, source, index);
        const std::string_view token = source.substr(index, end - index);
        index = end;
        // The blank also follows a macro's line feed: "G0 @A X1" with the code "M5" for "@A" gives
        // "G0 M5\n X1".
        if (!output.empty())
            output.push_back(' ');
        // The whole token is looked up, so a name inside a comment or with other characters
        // attached is not replaced.
        const CNCMacro* macro =
            token.starts_with('@') ? CNCMacro::FindByName(config.Macros(), token) : nullptr;
        if (macro == nullptr) {
            output.append(token);
            continue;
        }
        output += macro->Code();
        if (macro->Origin()) {
            output.push_back('\n');
            output.append(originText);
        }
        output.push_back('\n');
    }
    return output;
}

void CNCExpandMacros(std::string& text, std::string_view originText) {
    text = CNCExpandMacros(gCNCConfig, text, originText);
}

void CNCInsertTextLines(const CNCConfig& config, CNCTextLineSink& lines, std::string_view text) {
    const std::string lineEnd = config.LineEnd();
    // With ";" as `lineend`, "G0;G1" gives two lines. Each inserted copy becomes the current line,
    // which keeps the pieces in text order.
    ForEachTrimmedPiece(
        text, [&](char c) { return IsLineBreak(c) || lineEnd.find(c) != std::string::npos; },
        [&](std::string_view piece) { lines.InsertLineCopy(piece); });
}

void GCNCCodeInsertTextLines(CNCTextLineSink& lines, std::string_view text) {
    CNCInsertTextLines(gCNCConfig, lines, text);
}
