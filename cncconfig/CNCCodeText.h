// Code texts of the program: their normalisation, macro expansion in start, end and stored line
// texts, and the splitting of a multi-line text into program lines.
#pragma once

#include <string>
#include <string_view>

class CNCConfig;

// The code text's lines, cut at every run of carriage returns and line feeds, each trimmed of
// blanks and tabs at both ends, empty ones dropped, joined by single line feeds (none at the end).
// Blanks inside a line stay.
void CNCNormalizeCodeLines(std::string& text);

// Replaces the macro names in a code text by their code. The text is normalised first; its
// tokens (runs without blanks, tabs and line breaks, or comments, see below) are joined by single
// blanks, so line breaks of the input are not kept. A token equal to the name of a macro of the
// configuration (first in list order, case counts) becomes the blank separator, the macro's code,
// a line feed and the origin text when the macro asks for the origin, and a line feed. Macro codes
// are not expanded again, so macros neither nest nor recurse; unknown "@" names stay as they are.
// A comment starts with the first character of `comment_begin` and runs to the end of the next
// `comment_end` (blanks included); without that end, or with an empty `comment_end`, to the end of
// its line. An empty text stays empty.
std::string CNCExpandMacros(const CNCConfig& config, std::string_view text, std::string_view originText);
// The same with gCNCConfig, in place.
void CNCExpandMacros(std::string& text, std::string_view originText);

// Where a code list takes the lines of a text: the generated code objects implement it.
class CNCTextLineSink {
public:
    virtual ~CNCTextLineSink() = default;
    // Inserts after the current line a copy of it (same kind and numbering) that carries `text`;
    // the copy becomes the current line.
    virtual void InsertLineCopy(std::string_view text) = 0;
};

// Cuts the text at carriage returns, line feeds and every character of the configuration's line
// end; each piece, trimmed of blanks and tabs, becomes a line unless it is empty. Nothing for an
// empty text.
void CNCInsertTextLines(const CNCConfig& config, CNCTextLineSink& lines, std::string_view text);
// The same with gCNCConfig.
void GCNCCodeInsertTextLines(CNCTextLineSink& lines, std::string_view text);
