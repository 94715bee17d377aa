// The plain part of the drafting dialogs: texts of the drafting objects as the dialogs show them
// and back, the symbol and unit around a dimension's number, the sign of a tolerance text, the
// value formats, the tolerance rows and the paper formats offered.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Texts --------------------------------------------------------------------------------

// A drafting text as the dialogs show it (UTF-8): well-formed UTF-8 sequences stay, any other
// byte is the character of that number, as the annotation font reads it (so the diameter byte
// 0xF8 shows "ø", an old file's 0xB0 and 0xB1 show "°" and "±").
std::string DraftTextShown(std::string_view stored);
// The text to store for what a dialog shows: the stored text itself when it shows the same (an
// untouched field keeps its bytes), else the shown UTF-8 text.
std::string DraftTextStored(std::string_view shown, std::string_view stored);

// The diameter sign as the dialogs show it.
inline constexpr std::string_view kShownDiameter = "\xC3\xB8";
// The signs of the tolerance lists.
inline constexpr std::string_view kShownPlusMinus = "\xC2\xB1";

// A dimension's symbol as the dimension keeps it: the diameter sign becomes the diameter byte the
// dimension kinds write themselves; "R", "M", "SW" and "" stay.
std::string DimSymbolStored(std::string_view shownSymbol);

// Takes the symbol off a shown value text and returns it; `text` keeps the rest. A `unit` that
// ends the text is cut first. Then "R" or "M" followed by a digit, "." or a blank, the diameter
// sign (whatever follows), or "SW" followed by a digit, "." or a blank is the symbol; any other
// text has none and stays whole ("Rz8" stays "Rz8").
std::string SplitValueSymbol(std::string& text, std::string_view unit);
// Takes a leading "+", "-" or "±" off a shown tolerance text and returns it; "" when there is none.
std::string SplitToleranceSign(std::string& text);

// ---- Value formats --------------------------------------------------------------------------

// The entries of the value-format box and the precision each stands for (entry 0: a custom text).
struct ValueFormat {
    std::string_view text;
    int32_t acc;
};
inline constexpr std::array<ValueFormat, 9> kValueFormats = {{
    {"", 0},
    {"XX(.0-6)", -6},
    {"XX(.0-3)", -3},
    {"XX(.0-2)", -2},
    {"XX(.0-1)", -1},
    {"XX", 0},
    {"XX.X", 1},
    {"XX.XX", 2},
    {"XX.XXX", 3},
}};
// The entry of a precision; 0 (the custom entry) for a precision no entry stands for.
int ValueFormatEntry(int32_t acc);
// The precision of an entry 1..8; any other entry gives -6.
int32_t ValueFormatAcc(int entry);

// ---- Tolerance rows -----------------------------------------------------------------------

// What the three tolerance rows show: which are checked and the whole text of each (sign
// included). Row 1 the upper deviation, row 2 the symmetric one, row 3 the lower one.
struct ToleranceRows {
    bool upper = false;
    bool symmetric = false;
    bool lower = false;
    std::string upperText;
    std::string symmetricText;
    std::string lowerText;
};
// The rows of a tolerance mode (0 none, 1 upper, 2 lower, 3 both, 4 symmetric) whose texts `first`
// and `second` are those DimText::GetToleranceTexts gives.
ToleranceRows ToleranceRowsOf(int32_t mode, const std::string& first, const std::string& second);
// The mode the checked rows give: symmetric 4 before all; upper and lower 3; upper 1; lower 2;
// none 0.
int32_t ToleranceModeOf(const ToleranceRows& rows);

// ---- Paper formats ------------------------------------------------------------------------

// The formats the frame dialog offers: the paper format table without its entry 0 ("Format").
inline constexpr int kOfferedPaperFormats = 8;
// The entry (0..7) of the offered format of exactly that name; -1 when none has it ("DIN A4"
// is entry 1, never "DIN A4v").
int OfferedPaperFormatEntry(std::string_view name);
