// The look colour table.
#include "app/frame/LookColours.h"

#include <array>

namespace {

// Columns Blue, White, Dark, QRV, VLM, TLV, FNG.
constexpr std::array<LookColourSet, 7> kLooks = {{
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0xD4DFEE, 0xAAC0DC, 0x3972B8, 0x3972B8,
     0xD4DFEE, 0xFFFFF4, 0x000000, 0xE0E8F2, 0x3972B8, 0x727272, 0x000000,
     0xD4DFEE, 0xAAC0DC, 0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF},
    {0x000000, 0x000000, 0x000000, 0xAAC0DC, 0x3972B8, 0xAAC0DC, 0x3972B8,
     0xFFFFFF, 0xD4DFEE, 0x000000, 0xFFFFFF, 0x3972B8, 0x727272, 0x000000,
     0xFFFFFF, 0x3972B8, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x727272, 0x404040, 0x404040,
     0xC0C0C0, 0xF8C769, 0x000000, 0xE0E0E0, 0x727272, 0x727272, 0x000000,
     0x727272, 0x727272, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0x000000, 0xC0C0C0},
    {0x000000, 0xFFFFFF, 0xFFFFFF, 0x006BB3, 0x006BB3, 0xFF7720, 0x006BB3,
     0xFFFFFF, 0xFFAE7B, 0x000000, 0xFFFFFF, 0x006BB3, 0x727272, 0x000000,
     0xFFFFFF, 0x006BB3, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF},
    {0x000000, 0x000000, 0x000000, 0x2FAAE4, 0x2FAAE4, 0xAEE5FF, 0x2FAAE4,
     0xFFFFFF, 0xAEE5FF, 0x000000, 0xFFFFFF, 0x2FAAE4, 0x727272, 0x000000,
     0xFFFFFF, 0x2FAAE4, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF},
    {0x000000, 0x000000, 0xFFFFFF, 0xCACAAF, 0x5B693B, 0xE8BC01, 0x5B693B,
     0xCACAAF, 0xE8BC01, 0x000000, 0xDEDEC3, 0x727272, 0x727272, 0x000000,
     0xFEE784, 0x5B693B, 0xFFFFFF, 0xFFFFFF, 0xECECDC, 0x000000, 0xECECDC},
    {0x000000, 0x000000, 0xFFFFFF, 0xD7D6D6, 0xA3A1A1, 0xFD9D48, 0x727272,
     0xD7D6D6, 0xFD9D48, 0x000000, 0xFFFFFF, 0x727272, 0x727272, 0x000000,
     0xFD9D48, 0xFD9D48, 0x000000, 0xFFFFFF, 0xD7D6D6, 0x404040, 0xD7D6D6},
}};

// One row of vendor menu wording. The views point at string literals, so they stay valid for the
// whole run and can be handed out without a copy.
struct VendorText {
    std::string_view code;
    std::string_view english;
    std::string_view german;
};

// Rows are found by code, so their order is free. KMO and M38 have wording here but no colours of
// their own: LookForCommand answers nothing for them.
constexpr std::array kVendorTexts = {
    VendorText{"QRV", "Style 'QRV'", "Stil 'QRV'"},
    VendorText{"FNG", "Style 'Fennigard'", "Stil 'Fennigard'"},
    VendorText{"TLV", "Style 'Talvini'", "Stil 'Talvini'"},
    VendorText{"VLM", "Style 'Velmora'", "Stil 'Velmora'"},
    VendorText{"KMO", "Style 'KMO'", "Stil 'KMO'"},
    VendorText{"M38", "Style 'MAV38'", "Stil 'MAV38'"},
};

// Counts as having no vendor at all: command 262 then means Dark, and the vendor item is not
// offered.
constexpr std::string_view kOwnVendorCode = "XQL";

} // namespace

// The table is constexpr, so these globals get their Blue values at constant initialisation,
// before any dynamic initialiser could read them.
LookColour gLookMenuText = kLooks[0].menuText;
LookColour gLookMenuHighlightText = kLooks[0].menuHighlightText;
LookColour gLookHighlightText = kLooks[0].highlightText;
LookColour gLookPressedFill = kLooks[0].pressedFill;
LookColour gLookBarBackground = kLooks[0].barBackground;
LookColour gLookHighlightFill = kLooks[0].highlightFill;
LookColour gLookMenuBorder = kLooks[0].menuBorder;
LookColour gLookButtonFace = kLooks[0].buttonFace;
LookColour gLookCheckedFill = kLooks[0].checkedFill;
LookColour gLookCheckedPen = kLooks[0].checkedPen;
LookColour gLookHoverFill = kLooks[0].hoverFill;
LookColour gLookHoverPen = kLooks[0].hoverPen;
LookColour gLookInactiveTabText = kLooks[0].inactiveTabText;
LookColour gLookActiveTabText = kLooks[0].activeTabText;
LookColour gLookTabAreaBackground = kLooks[0].tabAreaBackground;
LookColour gLookStatusBackground = kLooks[0].statusBackground;
LookColour gLookStatusText = kLooks[0].statusText;
LookColour gLookMenuBarText = kLooks[0].menuBarText;
LookColour gEditBackColour = kLooks[0].editBack;
LookColour gEditTextColour = kLooks[0].editText;
LookColour gTreeBackColour = kLooks[0].treeBack;

// The enum value is the row index, so the order of Look and the order of the rows must change
// together. Look::Vlm is 4 and picks the fifth row, with highlightFill 0xAEE5FF. The index is not
// range-checked; the reference is to static data and never dangles.
const LookColourSet& LookColoursOf(Look look) {
    return kLooks[static_cast<std::size_t>(look)];
}

// Copies values only and repaints nothing: MainFrame::ApplyLook calls ApplyLookToWidgets
// afterwards to bring them to the screen. A colour added to LookColourSet needs its own global and
// its own line here, or it keeps the Blue value.
void InstallLookColours(Look look) {
    const LookColourSet& c = LookColoursOf(look);
    gLookMenuText = c.menuText;
    gLookMenuHighlightText = c.menuHighlightText;
    gLookHighlightText = c.highlightText;
    gLookPressedFill = c.pressedFill;
    gLookBarBackground = c.barBackground;
    gLookHighlightFill = c.highlightFill;
    gLookMenuBorder = c.menuBorder;
    gLookButtonFace = c.buttonFace;
    gLookCheckedFill = c.checkedFill;
    gLookCheckedPen = c.checkedPen;
    gLookHoverFill = c.hoverFill;
    gLookHoverPen = c.hoverPen;
    // Skipping the other looks leaves no stale colour, because each row holds 0x727272 and
    // 0x000000 here. A row with different tab texts would not show them unless its look joins this
    // condition.
    if (look == Look::Blue || look == Look::Dark) {
        gLookInactiveTabText = c.inactiveTabText;
        gLookActiveTabText = c.activeTabText;
    }
    gLookTabAreaBackground = c.tabAreaBackground;
    gLookStatusBackground = c.statusBackground;
    gLookStatusText = c.statusText;
    gLookMenuBarText = c.menuBarText;
    gEditBackColour = c.editBack;
    gEditTextColour = c.editText;
    gTreeBackColour = c.treeBack;
}

// An empty result tells ApplyLook to leave the colours alone, though it still records the id as
// the chosen look.
std::optional<Look> LookForCommand(uint32_t lookId, std::string_view vendorCode) {
    switch (lookId) {
    case 259:
        return Look::Blue;
    case 260:
        return Look::White;
    case 261:
        return Look::Dark;
    case 262:
        // The menu does not offer 262 in this case, but the frame's constructor applies the stored
        // look without asking IsOffered, so the id can still arrive here.
        if (vendorCode.empty() || vendorCode == kOwnVendorCode)
            return Look::Dark;
        if (vendorCode == "QRV")
            return Look::Qrv;
        if (vendorCode == "VLM")
            return Look::Vlm;
        if (vendorCode == "TLV")
            return Look::Tlv;
        if (vendorCode == "FNG")
            return Look::Fng;
        // Reached by "KMO", for example. Codes are compared exactly, so "qrv" ends here too.
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Language 0 is German and any other value English. BuildMenus passes the language the menus were
// built in, not the one just chosen, so the item matches its neighbours.
std::string_view VendorLookText(std::string_view vendorCode, int32_t language) {
    for (const VendorText& text : kVendorTexts) {
        if (text.code == vendorCode)
            return language == 0 ? text.german : text.english;
    }
    // An empty view makes BuildMenus keep the item's ordinary text.
    return {};
}

// Any foreign code passes, even one with neither wording nor colours in this table.
bool IsVendorLookOffered(std::string_view vendorCode) {
    return !vendorCode.empty() && vendorCode != kOwnVendorCode;
}

bool IsVendorSetupOffered(std::string_view vendorCode) {
    return vendorCode == "VLM";
}
