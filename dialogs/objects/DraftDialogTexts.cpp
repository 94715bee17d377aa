// The plain part of the drafting dialogs.
#include "dialogs/objects/DraftDialogTexts.h"

#include "drafting/dimensions/DimText.h"
#include "drafting/sheet/GFrame.h"
#include "model/TextEncoding.h"

namespace {

// Converts drafting texts, tolerance modes, value formats and paper format names between their
// stored form and what the dialogs show. Texts go out through DraftTextShown and come back through
// DraftTextStored, which runs the first conversion again to detect an untouched field. The split
// functions cut a unit, symbol or sign off the caller's string in place and return the symbol or
// sign. The remaining functions map between stored numbers or names and the entries or rows of the
// dialogs. Nothing here keeps state, so the calls depend only on their arguments.
bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// A digit, a point or a blank: what may follow a symbol letter in a number.
bool FollowsSymbol(std::string_view text, size_t at) {
    // A letter at the very end of the text is no symbol, so a lone "R" stays whole.
    if (at >= text.size())
        return false;
    const char c = text[at];
    return (c >= '0' && c <= '9') || c == '.' || c == ' ';
}

} // namespace

std::string DraftTextShown(std::string_view stored) {
    std::string shown;
    shown.reserve(stored.size());
    size_t position = 0;
    while (position < stored.size()) {
        const size_t length = Utf8SequenceLength(stored, position);
        if (length > 0) {
            shown.append(stored.substr(position, length));
            position += length;
            continue;
        }
        // A byte that starts no sequence is the character of its number (80..FF: two bytes).
        const auto byte = static_cast<unsigned char>(stored[position]);
        // The upper two bits go into the first byte and the lower six into the second: 0xF8 gives
        // 0xC3 and 0xB8, the same bytes as kShownDiameter.
        shown.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        shown.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        ++position;
    }
    return shown;
}

std::string DraftTextStored(std::string_view shown, std::string_view stored) {
    // The comparison is made in the shown form because different bytes can look alike: a stored
    // 0xF8 shows as 0xC3 0xB8, and if that comes back unchanged the single byte 0xF8 is kept.
    if (DraftTextShown(stored) == shown)
        return std::string(stored);
    return std::string(shown);
}

std::string DimSymbolStored(std::string_view shownSymbol) {
    if (shownSymbol == kShownDiameter)
        return std::string(kDimDiameterPrefix);
    return std::string(shownSymbol);
}

std::string SplitValueSymbol(std::string& text, std::string_view unit) {
    // The unit goes first, so the symbol test sees only what is left. With the unit "mm", "R5mm"
    // becomes "R5", then "R" is returned and "5" stays.
    if (!unit.empty() && text.size() >= unit.size() && text.ends_with(unit))
        text.erase(text.size() - unit.size());
    std::string symbol;
    if ((StartsWith(text, "R") || StartsWith(text, "M")) && FollowsSymbol(text, 1))
        symbol = text.substr(0, 1);
    else if (StartsWith(text, kShownDiameter))
        symbol = std::string(kShownDiameter);
    else if (StartsWith(text, "SW") && FollowsSymbol(text, 2))
        symbol = "SW";
    text.erase(0, symbol.size());
    return symbol;
}

std::string SplitToleranceSign(std::string& text) {
    // At most one sign is taken: "+-5" returns "+" and leaves "-5".
    for (const std::string_view sign : {std::string_view("+"), std::string_view("-"), kShownPlusMinus}) {
        if (StartsWith(text, sign)) {
            text.erase(0, sign.size());
            return std::string(sign);
        }
    }
    return {};
}

int ValueFormatEntry(int32_t acc) {
    // The search skips entry 0 because its precision is also 0; a precision of 0 must find entry
    // 5, "XX", and not the custom entry.
    for (size_t entry = 1; entry < kValueFormats.size(); ++entry) {
        if (kValueFormats[entry].acc == acc)
            return static_cast<int>(entry);
    }
    return 0;
}

int32_t ValueFormatAcc(int entry) {
    // The fallback equals the precision of entry 1, so a precision without an entry does not
    // survive the way through the box: 7 gives entry 0, which gives -6.
    if (entry < 1 || entry >= static_cast<int>(kValueFormats.size()))
        return -6;
    return kValueFormats[static_cast<size_t>(entry)].acc;
}

ToleranceRows ToleranceRowsOf(int32_t mode, const std::string& first, const std::string& second) {
    ToleranceRows rows;
    // The mode is read as bits, 1 upper, 2 lower and 4 symmetric, with upper tested first. The
    // lower text comes from the second string only when both deviations are set; for mode 2 alone
    // it is the first string.
    if ((mode & 1) != 0) {
        rows.upper = true;
        rows.upperText = first;
        if ((mode & 2) != 0) {
            rows.lower = true;
            rows.lowerText = second;
        }
    } else if ((mode & 4) != 0) {
        rows.symmetric = true;
        rows.symmetricText = first;
    } else if ((mode & 2) != 0) {
        rows.lower = true;
        rows.lowerText = first;
    }
    return rows;
}

int32_t ToleranceModeOf(const ToleranceRows& rows) {
    // Symmetric excludes the other two, so it is tested first; testing both rows before the single
    // ones keeps 3 from ending as 1. Modes 0 to 4 come back unchanged after ToleranceRowsOf.
    if (rows.symmetric)
        return 4;
    if (rows.upper && rows.lower)
        return 3;
    if (rows.upper)
        return 1;
    if (rows.lower)
        return 2;
    return 0;
}

int OfferedPaperFormatEntry(std::string_view name) {
    for (int entry = 0; entry < kOfferedPaperFormats; ++entry) {
        // The table is read one place further on to skip its entry 0, while the result counts from
        // the first offered format. A caller that wants the table entry has to add 1.
        if (name == PaperFormatAt(entry + 1).name)
            return entry;
    }
    return -1;
}
