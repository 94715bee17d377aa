// The tools' command list.
#include "tools/ToolCommands.h"

#include <algorithm>
#include <array>

#include "tools/AirfoilTool.h"
#include "tools/AuxTools.h"
#include "tools/BaseLineFormTools.h"
#include "tools/BooleanTools.h"
#include "tools/CNCAuxTools.h"
#include "tools/CNCSetTools.h"
#include "tools/CNCTabTools.h"
#include "tools/CircleTools.h"
#include "tools/CircuitTool.h"
#include "tools/CleanupTools.h"
#include "tools/CloneTool.h"
#include "tools/ContourTools.h"
#include "tools/ConvertTools.h"
#include "tools/CornerTools.h"
#include "tools/DimensionTools.h"
#include "tools/EllipseOblongTools.h"
#include "tools/FormPlacingTools.h"
#include "tools/GearTools.h"
#include "tools/LineTools.h"
#include "tools/MeasureTools.h"
#include "tools/ModifyOperatorTools.h"
#include "tools/OffsetTools.h"
#include "tools/PatternTools.h"
#include "tools/PointTools.h"
#include "tools/PolylineTool.h"
#include "tools/RectangleTools.h"
#include "tools/SheetTools.h"
#include "tools/SplineTools.h"
#include "tools/SymbolTools.h"
#include "tools/TextTool.h"
#include "tools/TransformTools.h"
#include "tools/TrimTools.h"

namespace {

// Turns command numbers into running tools. Each row ties a number to a start function, the mode
// handed to it and what happens to the modeler's parametric mode beforehand; rows that leave out
// the last entries take the defaults of ToolCommand. StartToolCommand finds the row, sets the
// parametric mode and then calls the starter. One starter can serve several numbers:
// StartRectangleTool stands under 1077 with Clear and under 1952 with Set. The rows must ascend by
// number, because the lookup is a binary search.
constexpr std::array kToolCommands = {
    ToolCommand{1060, StartDeleteTool, ToolMode::ThenSelect},
    ToolCommand{1063, StartPointTool},
    ToolCommand{1064, StartMidpointTool},
    ToolCommand{1065, StartContourPointsTool},
    ToolCommand{1067, StartAuxLineTool},
    ToolCommand{1068, StartAuxCircleTool},
    ToolCommand{1069, StartCentreLineTool},
    ToolCommand{1070, StartAuxParallelTool},
    ToolCommand{1073, StartLineTool},
    ToolCommand{1074, StartPolylineTool},
    ToolCommand{1077, StartRectangleTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1078, StartRectangleBaseTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1079, StartPolygonTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1080, StartCircleTool},
    ToolCommand{1081, StartCircleDiameterTool},
    ToolCommand{1082, StartCircleThreeObjectsTool},
    ToolCommand{1083, StartArcTool},
    ToolCommand{1084, StartArcThreeObjectsTool},
    ToolCommand{1085, StartTangentArcTool},
    ToolCommand{1086, StartEllipseTool},
    ToolCommand{1087, StartOblongTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1088, StartOblongTwoRadiiTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1089, StartGrooveTool, ToolMode::Repeat, FormObjectSwitch::Clear},
    ToolCommand{1090, StartTangentialConnectionTool},
    ToolCommand{1091, StartBezierTool},
    ToolCommand{1092, StartInterpolatingSplineTool},
    ToolCommand{1093, StartOffsetCurveTool},
    ToolCommand{1094, StartApproximatingSplineTool},
    ToolCommand{1100, StartTrimTool},
    ToolCommand{1101, StartTrimCornerTool},
    ToolCommand{1102, StartDeleteSectionTool},
    ToolCommand{1103, StartFilletTool},
    ToolCommand{1104, StartChamferTool},
    ToolCommand{1105, StartReliefCornerTool},
    ToolCommand{1106, StartSplitTool},
    ToolCommand{1107, StartHealTool, ToolMode::ThenSelect},
    ToolCommand{1108, StartInvertTool},
    ToolCommand{1109, StartMergeDoublesTool, ToolMode::ThenSelect},
    ToolCommand{1110, StartTextTool},
    ToolCommand{1111, StartManualContourTool},
    ToolCommand{1112, StartOutlineAroundPointTool},
    ToolCommand{1115, StartExtractGeometryTool},
    ToolCommand{1121, StartAirfoilTool},
    ToolCommand{1122, StartCloneTool},
    ToolCommand{1123, StartCircuitTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1126, StartLinearPatternTool, ToolMode::ThenSelect, FormObjectSwitch::Clear},
    ToolCommand{1127, StartRotaryPatternTool, ToolMode::ThenSelect, FormObjectSwitch::Clear},
    ToolCommand{1128, StartRotateTool, ToolMode::ThenSelect},
    ToolCommand{1129, StartScaleTool, ToolMode::ThenSelect},
    ToolCommand{1130, StartMirrorTool, ToolMode::ThenSelect},
    ToolCommand{1131, StartMirrorCopyTool, ToolMode::ThenSelect, FormObjectSwitch::Clear},
    ToolCommand{1136, StartGaugeTool},
    ToolCommand{1137, StartRulerTool},
    ToolCommand{1138, StartAreaPropertiesTool},
    ToolCommand{1140, StartBlankTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1143, StartMillSetTool, ToolMode::ThenSelect},
    ToolCommand{1144, StartBoreSetTool, ToolMode::ThenSelect},
    ToolCommand{1145, StartDragSetTool, ToolMode::ThenSelect},
    ToolCommand{1146, StartBeamSetTool, ToolMode::ThenSelect},
    ToolCommand{1147, StartCarveSetTool, ToolMode::ThenSelect},
    ToolCommand{1149, StartAddContoursTool},
    ToolCommand{1150, StartOriginTool, ToolMode::ThenSelect},
    ToolCommand{1151, StartDeleteOperationTool},
    ToolCommand{1152, StartLeadTool},
    ToolCommand{1153, StartStartPointTool},
    ToolCommand{1154, StartTabTool},
    ToolCommand{1155, StartMultiTabTool},
    ToolCommand{1157, StartGroupTabsTool, ToolMode::ThenSelect},
    ToolCommand{1160, StartDimDistTool},
    ToolCommand{1161, StartDimDistHorizontalTool},
    ToolCommand{1162, StartDimDistVerticalTool},
    ToolCommand{1163, StartDimLenTool},
    ToolCommand{1164, StartDimLenHorizontalTool},
    ToolCommand{1165, StartDimLenVerticalTool},
    ToolCommand{1166, StartDimRadTool},
    ToolCommand{1167, StartDimDiaTool},
    ToolCommand{1168, StartRoughnessTool},
    ToolCommand{1169, StartTolTargetTool},
    ToolCommand{1170, StartFormTolTool},
    ToolCommand{1172, StartEdgeSymTool},
    ToolCommand{1173, StartDimAngTool},
    ToolCommand{1175, StartRefArrowTool},
    ToolCommand{1176, StartRefLineTool},
    ToolCommand{1177, StartHatchTool},
    ToolCommand{1179, StartTitleBlockTool, ToolMode::ThenSelect},
    ToolCommand{1180, StartFrameTool, ToolMode::ThenSelect},
    ToolCommand{1198, StartMergeDoublesTool, ToolMode::ThenSelect},
    ToolCommand{1270, StartUnionTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1271, StartSubtractTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1272, StartIntersectTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1274, StartThickenTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1275, StartWallTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1276, StartFilletOperatorTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1280, StartScaleOperatorTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1281, StartMirrorTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1282, StartExtractTool, ToolMode::Repeat, FormObjectSwitch::OperatorOption},
    ToolCommand{1283, StartMirrorCopyTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1285, StartLinearPatternTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1286, StartRotaryPatternTool, ToolMode::ThenSelect, FormObjectSwitch::OperatorOption},
    ToolCommand{1290, StartResolveTool},
    ToolCommand{1952, StartRectangleTool, ToolMode::Repeat, FormObjectSwitch::Set},
    ToolCommand{1953, StartRectangleBaseTool, ToolMode::Repeat, FormObjectSwitch::Set},
    ToolCommand{1954, StartPolygonTool, ToolMode::Repeat, FormObjectSwitch::Set},
    ToolCommand{1955, StartPolylobTool},
    ToolCommand{1956, StartOblongTool, ToolMode::Repeat, FormObjectSwitch::Set},
    ToolCommand{1957, StartOblongTwoRadiiTool, ToolMode::Repeat, FormObjectSwitch::Set},
    ToolCommand{1959, StartCirCapTool},
    ToolCommand{1960, StartSectorTool},
    ToolCommand{1961, StartTrapezTool},
    ToolCommand{1962, StartHoleCircleTool},
    ToolCommand{1963, StartHoleLineTool},
    ToolCommand{1964, StartArcConversionTool},
    ToolCommand{1965, StartLineConversionTool},
    ToolCommand{1970, StartRackTool},
    ToolCommand{1971, StartSpurTool},
    ToolCommand{1972, StartRingTool},
    ToolCommand{1973, StartGearMeshTool},
    ToolCommand{1974, StartSprocketTool},
    ToolCommand{1975, StartSpokesTool},
    ToolCommand{1976, StartPulleyTool},
    ToolCommand{32800, StartPlaceFileCommand, ToolMode::ThenSelect},
};

// Checked while compiling, because a row out of order would make the binary search miss commands
// without any error at run time. A new command 1066 belongs between 1065 and 1067; placed after
// 1067 it stops the build. Equal neighbours pass this check, since neither is smaller than the
// other. The search stops at the first of them, so a number entered twice would leave its second
// row unreachable.
static_assert(std::is_sorted(kToolCommands.begin(), kToolCommands.end(),
                             [](const ToolCommand& a, const ToolCommand& b) { return a.number < b.number; }));

} // namespace

// A view of the table itself, not a copy. The table is a constant with static storage, so the span
// stays valid for the whole run of the program, and its rows come in ascending order of number.
std::span<const ToolCommand> ToolCommands() {
    return kToolCommands;
}

// The result points into the constant table: the caller does not own it and may keep it. A number
// without a row gives null, which callers have to test for.
const ToolCommand* FindToolCommand(int number) {
    // Finds the first row whose number is not below the wanted one, which is not necessarily the
    // wanted row. The comparison takes a row on the left and a plain number on the right, so no
    // dummy ToolCommand has to be made for the search.
    const auto found =
        std::lower_bound(kToolCommands.begin(), kToolCommands.end(), number,
                         [](const ToolCommand& command, int wanted) { return command.number < wanted; });
    // The end test comes first, because a number above the last row, such as 40000, yields the end
    // iterator, which must not be dereferenced. The second test catches gaps: 1066 lands on the
    // row of 1067, the numbers differ and the result is null. The "&*" turns the iterator into a
    // plain pointer.
    return found != kToolCommands.end() && found->number == number ? &*found : nullptr;
}

// True means that a row was found and its starter called; it says nothing about how the tool ends.
// An unknown number returns false before anything is changed, so the parametric mode stays as it
// was.
bool StartToolCommand(GKernova& modeler, int number) {
    const ToolCommand* command = FindToolCommand(number);
    if (!command)
        return false;
    // The option is read at the moment of the command, so changing it affects the next start. For
    // example, 1126 and 1285 both start the linear pattern: the first switches the parametric mode
    // off, the second sets it to gOperatorsParametric. With Keep no call is made and the current
    // mode stays. In the second branch just Set gives true, so a further kind of switch would need
    // a branch of its own, or it would act like Clear.
    if (command->formObjects == FormObjectSwitch::OperatorOption)
        modeler.SetParametricMode(gOperatorsParametric);
    else if (command->formObjects != FormObjectSwitch::Keep)
        modeler.SetParametricMode(command->formObjects == FormObjectSwitch::Set);
    // Called after the switch above, so that the tool already starts in the parametric mode its
    // row asks for.
    command->starter(modeler, command->mode);
    return true;
}
