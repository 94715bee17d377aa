// The tools' command list: one row per command number with everything that belongs to the tool:
// the starter of its tool, the tool mode the command starts it with (repeating, or one-shot into
// the select tool), the form-object switch, and its palette button's picture file and tooltip.
// The application's command registry makes one row of each, the palette's pages list their
// buttons by the rows' names, and the tests start a tool by its number through the list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "modeler/GKernova.h"
#include "tools/CreationToolStart.h"

// The tools' command numbers, each named once here; the rows and the palette's pages use the names.
enum class ToolId : int32_t {
    Delete = 1060,
    Point = 1063,
    Midpoint = 1064,
    ContourPoints = 1065,
    AuxLine = 1067,
    AuxCircle = 1068,
    CentreLine = 1069,
    AuxParallel = 1070,
    Line = 1073,
    Polyline = 1074,
    Rectangle = 1077,
    RectangleBase = 1078,
    Polygon = 1079,
    Circle = 1080,
    CircleDiameter = 1081,
    CircleThreeObjects = 1082,
    Arc = 1083,
    ArcThreeObjects = 1084,
    TangentArc = 1085,
    Ellipse = 1086,
    Oblong = 1087,
    OblongTwoRadii = 1088,
    Groove = 1089,
    TangentialConnection = 1090,
    Bezier = 1091,
    InterpolatingSpline = 1092,
    OffsetCurve = 1093,
    ApproximatingSpline = 1094,
    Trim = 1100,
    TrimCorner = 1101,
    DeleteSection = 1102,
    Fillet = 1103,
    Chamfer = 1104,
    ReliefCorner = 1105,
    Split = 1106,
    Heal = 1107,
    Invert = 1108,
    MergeDoubles = 1109,
    Text = 1110,
    ManualContour = 1111,
    OutlineAroundPoint = 1112,
    ExtractGeometry = 1115,
    Airfoil = 1121,
    Clone = 1122,
    Circuit = 1123,
    LinearPattern = 1126,
    RotaryPattern = 1127,
    Rotate = 1128,
    Scale = 1129,
    Mirror = 1130,
    MirrorCopy = 1131,
    Gauge = 1136,
    Ruler = 1137,
    AreaProperties = 1138,
    Blank = 1140,
    MillSet = 1143,
    BoreSet = 1144,
    DragSet = 1145,
    BeamSet = 1146,
    CarveSet = 1147,
    AddContours = 1149,
    Origin = 1150,
    DeleteOperation = 1151,
    Lead = 1152,
    StartPoint = 1153,
    Tab = 1154,
    MultiTab = 1155,
    GroupTabs = 1157,
    DimDist = 1160,
    DimDistHorizontal = 1161,
    DimDistVertical = 1162,
    DimLen = 1163,
    DimLenHorizontal = 1164,
    DimLenVertical = 1165,
    DimRad = 1166,
    DimDia = 1167,
    Roughness = 1168,
    TolTarget = 1169,
    FormTol = 1170,
    EdgeSym = 1172,
    DimAng = 1173,
    RefArrow = 1175,
    RefLine = 1176,
    Hatch = 1177,
    TitleBlock = 1179,
    Frame = 1180,
    MergeDoublesAgain = 1198, // the same as MergeDoubles
    Union = 1270,
    Subtract = 1271,
    Intersect = 1272,
    Thicken = 1274,
    Wall = 1275,
    FilletOperator = 1276,
    ScaleOperator = 1280,
    MirrorOperator = 1281,
    Extract = 1282,
    MirrorCopyOperator = 1283,
    LinearPatternOperator = 1285,
    RotaryPatternOperator = 1286,
    Resolve = 1290,
    FormRectangle = 1952,
    FormRectangleBase = 1953,
    FormPolygon = 1954,
    Polylob = 1955,
    FormOblong = 1956,
    FormOblongTwoRadii = 1957,
    CirCap = 1959,
    Sector = 1960,
    Trapez = 1961,
    HoleCircle = 1962,
    HoleLine = 1963,
    ArcConversion = 1964,
    LineConversion = 1965,
    Rack = 1970,
    Spur = 1971,
    Ring = 1972,
    GearMesh = 1973,
    Sprocket = 1974,
    Spokes = 1975,
    Pulley = 1976,
    PlaceFile = 32800,
};

// What a command does to the container's form-object mode before it starts its tool: the plain
// drawing commands clear it, their form-object twins set it, the rest leave it as it is. The
// mode keeps its value while the tool repeats. The operator commands copy the program option
// gOperatorsParametric into it.
enum class FormObjectSwitch { Keep, Clear, Set, OperatorOption };

// The tooltip of a tool's palette button (also its status-bar text), in German and English (UTF-8).
struct ToolTip {
    std::string_view german;
    std::string_view english;
};

struct ToolCommand {
    ToolId id{};
    CreationToolStarter starter = nullptr;
    ToolMode mode = ToolMode::Repeat;
    FormObjectSwitch formObjects = FormObjectSwitch::Keep;
    // The command starts under the wait cursor: the tool's clicks trace closed outlines through the
    // drawing (the outline around a point, the hatch).
    bool wait = false;
    // The file of the palette button's picture in the program's picture folder ("line.svg");
    // empty, with an empty tooltip, for a command that has no palette button.
    std::string_view picture;
    ToolTip tip;

    int Number() const { return static_cast<int>(id); }
};

// Every command of the list, in ascending number order.
std::span<const ToolCommand> ToolCommands();
// The command with the number; null when the list has none.
const ToolCommand* FindToolCommand(int number);
// The tooltip in the language (0 German, 1 English).
std::string_view ToolTipText(const ToolCommand& command, int32_t language);
// Switches form-object mode as the command asks and starts its tool with the command's mode; false (nothing
// started) for a number the list does not hold.
bool StartToolCommand(GKernova& modeler, int number);
