// The looks of the program: the 21 look colours that paint the frame, the palette panes, the
// tree and the G-code text, their values in every look, and which look a look command installs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A colour as 0xRRGGBB.
using LookColour = uint32_t;

struct LookColourSet {
    LookColour menuText;
    LookColour menuHighlightText;
    LookColour highlightText;
    LookColour pressedFill;
    LookColour barBackground;
    LookColour highlightFill;
    LookColour menuBorder;
    LookColour buttonFace;
    LookColour checkedFill;
    LookColour checkedPen;
    LookColour hoverFill;
    LookColour hoverPen;
    LookColour inactiveTabText;
    LookColour activeTabText;
    LookColour tabAreaBackground;
    LookColour statusBackground;
    LookColour statusText;
    LookColour menuBarText;
    LookColour editBack;
    LookColour editText;
    LookColour treeBack;
};

enum class Look { Blue, White, Dark, Qrv, Vlm, Tlv, Fng };

// The colours of the look.
const LookColourSet& LookColoursOf(Look look);

// The look colours of the current look: the Blue values until a look is installed.
extern LookColour gLookMenuText, gLookMenuHighlightText, gLookHighlightText, gLookPressedFill,
    gLookBarBackground, gLookHighlightFill, gLookMenuBorder, gLookButtonFace, gLookCheckedFill,
    gLookCheckedPen, gLookHoverFill, gLookHoverPen, gLookInactiveTabText, gLookActiveTabText,
    gLookTabAreaBackground, gLookStatusBackground, gLookStatusText, gLookMenuBarText, gEditBackColour,
    gEditTextColour, gTreeBackColour;

// Writes the look's colours into the globals. Only Blue and Dark write the two tab-text colours
// (which every look shares anyway).
void InstallLookColours(Look look);

// The look that the look command (259 Blue, 260 White, 261 Dark, 262 vendor) installs. For 262
// the vendor code decides: "QRV", "VLM", "TLV", "FNG" their own look; the own code "XQL", and an
// installation with no vendor code, Dark; any other code nothing (the previous look stays on
// screen). Other ids: nothing.
std::optional<Look> LookForCommand(uint32_t lookId, std::string_view vendorCode);

// The text of the vendor look's menu item by vendor code ("Style 'Fennigard'" / "Stil
// 'Fennigard'"), empty when the resource text stays; and whether the item is offered at all
// (not for the own code or an installation without a vendor code).
std::string_view VendorLookText(std::string_view vendorCode, int32_t language);
bool IsVendorLookOffered(std::string_view vendorCode);
// The vendor setup command is offered for the vendor "VLM" only.
bool IsVendorSetupOffered(std::string_view vendorCode);
