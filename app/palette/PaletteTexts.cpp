// The texts of the tool palette.
#include "app/palette/PaletteTexts.h"

#include "app/frame/CommandRegistry.h"

// The cast needs no lookup table, because each PaletteTextId is defined with the value of its
// AppStringId.
std::string_view PaletteText(PaletteTextId id) {
    return AppText(static_cast<AppStringId>(id));
}

// The length is passed along because a string_view need not end in a null character.
QString PaletteQText(PaletteTextId id) {
    const std::string_view text = PaletteText(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A number without a registry row gives an empty view, which PaletteQTip turns into an empty
// QString.
std::string_view PaletteTip(int commandId, int32_t language) {
    const CommandRow* row = FindCommand(commandId);
    return row == nullptr ? std::string_view() : CommandTip(*row, language);
}

std::string_view PaletteTip(int commandId) {
    return PaletteTip(commandId, gUiLanguage);
}

QString PaletteQTip(int commandId) {
    const std::string_view tip = PaletteTip(commandId);
    return QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size()));
}
