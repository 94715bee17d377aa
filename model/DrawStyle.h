// The drawing style: background and grid colours, one pen per kind of drawn object, the colours
// of selected, dimmed and operator objects and the pen of new objects, with the factory defaults
// and the copy, apply and background-avoiding operations of the colour presets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/GColour.h"
#include "model/GPen.h"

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
    // A style holding the factory defaults.
    static DrawStyle Defaults();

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

// The program's one drawing style, read by the pen resolution of every model object and by the
// devices; it starts with the factory defaults. The options own its value once they are read.
DrawStyle& CurrentDrawStyle();
