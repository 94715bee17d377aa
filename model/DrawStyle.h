// The drawing style: background and grid colours, one pen per kind of drawn object, the colours
// of selected, dimmed and operator objects and the pen of new objects, with the factory defaults
// and the copy, apply and background-avoiding operations of the colour presets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "model/GColour.h"
#include "model/GPen.h"

class GSettingsReader;

// Index into DrawStyle::pens; the numbers are those of the options file and the devices.
enum class DrawStyleKind : int32_t {
    General = 0, // objects without a kind pen, groups, devices
    Grid = 1,    // grid objects
    Marker = 2,  // markers and snap texts of devices and tools
    Point = 3,   // points
    Plane = 4,   // axis crosses of planes
    ActivePlane = 5,
    List = 6,  // lists: no colour of their own
    Guide = 7, // construction guides
    CentreLine = 8,
    Segment = 9, // lines, arcs, splines
    Path = 10,   // contours and outlines
    Spare = 11,
    Text = 12, // engraving-font texts
    TrueTypeText = 13,
    Dimension = 14,
    Hatch = 15,
    CamSymbol = 16,
    Trackball = 17, // the view-rotation circle
    Blank = 18,     // the CNC blank
};

inline constexpr int kDrawStyleKindCount = 19;

struct DrawStyle {
    GColour background;
    GColour gridColour;
    std::array<GPen, kDrawStyleKindCount> pens{};
    GColour selectedColour;
    GColour dimmedColour;
    GColour operatorColour;
    GPen newObjectPen;
    // Whether printouts show the CAM symbols (machining origin and the like); set from the print
    // dialog, off at start.
    bool printCamSymbols = false;

    // The factory colours, widths and fills.
    void SetDefaults();
    // A style holding the factory defaults; a constant expression, so that the program options
    // that hold the style are set before any code runs.
    static constexpr DrawStyle Defaults();

    const GPen& Pen(DrawStyleKind kind) const { return pens[static_cast<std::size_t>(kind)]; }
    GPen& Pen(DrawStyleKind kind) { return pens[static_cast<std::size_t>(kind)]; }

    // Copies the background, the grid colour, the 19 pens (colour, whole style word, fill), the
    // selected and the dimmed colour into the target.
    // The operator colour and the new-object pen are not copied (the presets dialog does not
    // edit them). Returns the target.
    DrawStyle& CopyTo(DrawStyle& target) const;
    // Every colour among the grid colour, the selected and dimmed colours and the 19 pen
    // colours that equals the background in all four bytes gets r, g and b inverted (flag
    // kept), so that nothing is drawn invisibly.
    void AvoidBackground();
    // Takes the background, grid, selected and dimmed colours from the source, and each pen's
    // colour and style word. A pen's fill is taken too, except that a source fill equal to the
    // old background becomes the new background.
    void Apply(const DrawStyle& source);
};

namespace drawstyle_detail {

struct KindDefault {
    GColour colour;
    uint32_t lineType;
    uint32_t widthIndex;
    bool fillIsBackground;
    GColour fill;
};

inline constexpr GColour kBackground{255, 255, 244, 255};

// Indexed by DrawStyleKind.
inline constexpr KindDefault kKindDefaults[kDrawStyleKindCount] = {
    {{0, 0, 0, 255}, 0, 0, false, {}},                 // General
    {{128, 0, 0, 255}, 1, 1, false, {}},               // Grid
    {{0, 0, 0, 255}, 1, 5, true, {}},                  // Marker
    {{0, 0, 0, 255}, 1, 3, false, {255, 255, 0, 255}}, // Point
    {{128, 128, 128, 255}, 1, 3, false, {}},           // Plane
    {{0, 192, 0, 255}, 1, 3, false, {}},               // ActivePlane
    {{0, 0, 0, 0}, 0, 0, false, {}},                   // List
    {{192, 192, 192, 255}, 3, 3, false, {}},           // Guide
    {{128, 128, 128, 255}, 4, 3, false, {}},           // CentreLine
    {{0, 0, 0, 255}, 1, 3, false, {}},                 // Segment
    {{0, 0, 255, 255}, 1, 5, false, {}},               // Path
    {{255, 0, 0, 255}, 1, 5, false, {}},               // Spare
    {{0, 0, 0, 255}, 1, 5, false, {}},                 // Text
    {{0, 0, 0, 255}, 1, 1, false, {0, 0, 0, 255}},     // TrueTypeText
    {{0, 128, 0, 255}, 1, 3, false, {0, 128, 0, 255}}, // Dimension
    {{0, 128, 0, 255}, 1, 3, false, {}},               // Hatch
    {{0, 0, 0, 255}, 1, 3, false, {}},                 // CamSymbol
    {{224, 24, 192, 255}, 3, 2, false, {}},            // Trackball
    {{173, 173, 0, 255}, 1, 6, false, {}},             // Blank
};

} // namespace drawstyle_detail

constexpr DrawStyle DrawStyle::Defaults() {
    using namespace drawstyle_detail;
    DrawStyle style;
    style.background = kBackground;
    style.gridColour = {128, 0, 0, 255};
    for (std::size_t i = 0; i < style.pens.size(); ++i) {
        const KindDefault& entry = kKindDefaults[i];
        style.pens[i] =
            GPen{entry.colour,
                 (entry.lineType & GPen::kLineTypeMask) | ((entry.widthIndex << 3) & GPen::kLineWidthMask),
                 entry.fillIsBackground ? kBackground : entry.fill};
    }
    style.selectedColour = {255, 128, 64, 255};
    style.dimmedColour = {224, 224, 192, 255};
    style.operatorColour = {255, 0, 0, 255};
    style.newObjectPen = GPen{};
    return style;
}

// The drawing style of the active document, set by the document's activation scope (or a
// DrawStyleActivation); null outside every document.
extern DrawStyle* gActiveDrawStyle;
// The style read by the pen resolution of every model object and by the devices: the active
// one. Drawing needs a document (or a DrawStyleActivation) active; a build with checks (a debug
// build, or QUILLMAR_CHECKS) stops when nothing is, any other falls back to the style part of
// gProgramOptions (model/ProgramOptions.h).
DrawStyle& CurrentDrawStyle();
// The style new objects take their pens from (the new-object pen, a guide's kind pen) and a
// setting of the drawing style changes: the active document's, else the style part of the
// program options. Neither is drawing, so neither needs a document active.
DrawStyle& DocumentOrProgramDrawStyle();

// Makes the style the active one for the life of the scope, for what draws outside every
// document (a preview, a printout, a picture of a few objects); the end of the scope puts back
// the style active before.
class DrawStyleActivation {
public:
    explicit DrawStyleActivation(DrawStyle& style) noexcept : previous_(gActiveDrawStyle) {
        gActiveDrawStyle = &style;
    }
    ~DrawStyleActivation() { gActiveDrawStyle = previous_; }
    DrawStyleActivation(const DrawStyleActivation&) = delete;
    DrawStyleActivation& operator=(const DrawStyleActivation&) = delete;

private:
    DrawStyle* previous_;
};

// ---- The colour lines of the options file ------------------------------------------------

// Writes the "color_" lines of the options file in their fixed order: each colour as eight
// hexadecimal digits RRGGBBFF (red first, the flag byte last); pens that fill also write their
// fill; the blank pen a second time under its older key "color_raw". True when every byte
// reached the stream.
bool DrawStyleWriteColours(const DrawStyle& style, FILE* stream);
// When `key` is one of the colour keys (with the older "color_raw" for the blank pen), reads
// its one or two hexadecimal values into the style and returns true; otherwise reads nothing
// and returns false. A value that cannot be read is a problem the reader keeps; the style then
// keeps the colour it had.
bool DrawStyleReadColour(DrawStyle& style, std::string_view key, GSettingsReader& reader);
// The keys of the colour lines in the order written ("color_raw" included).
std::vector<std::string_view> DrawStyleColourKeys();
