// The tools' command list.
#include "tools/ToolCommands.h"

#include <algorithm>
#include <array>

#include "tools/AirfoilTool.h"
#include "tools/AuxTools.h"
#include "tools/BaseLineFormTools.h"
#include "tools/BooleanTools.h"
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

constexpr std::array kToolCommands = {
    ToolCommand{1063, StartPointTool, 0},
    ToolCommand{1064, StartMidpointTool, 0},
    ToolCommand{1065, StartContourPointsTool, 0},
    ToolCommand{1067, StartAuxLineTool, 0},
    ToolCommand{1068, StartAuxCircleTool, 0},
    ToolCommand{1069, StartCentreLineTool, 0},
    ToolCommand{1070, StartAuxParallelTool, 0},
    ToolCommand{1073, StartLineTool, 0},
    ToolCommand{1074, StartPolylineTool, 0},
    ToolCommand{1077, StartRectangleTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1078, StartRectangleBaseTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1079, StartPolygonTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1080, StartCircleTool, 0},
    ToolCommand{1081, StartCircleDiameterTool, 0},
    ToolCommand{1082, StartCircleThreeObjectsTool, 0},
    ToolCommand{1083, StartArcTool, 0},
    ToolCommand{1084, StartArcThreeObjectsTool, 0},
    ToolCommand{1085, StartTangentArcTool, 0},
    ToolCommand{1086, StartEllipseTool, 0},
    ToolCommand{1087, StartOblongTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1088, StartOblongTwoRadiiTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1089, StartGrooveTool, 0, FormObjectSwitch::Clear},
    ToolCommand{1090, StartTangentialConnectionTool, 0},
    ToolCommand{1091, StartBezierTool, 0},
    ToolCommand{1092, StartInterpolatingSplineTool, 0},
    ToolCommand{1093, StartOffsetCurveTool, 0},
    ToolCommand{1094, StartApproximatingSplineTool, 0},
    ToolCommand{1100, StartTrimTool, 0},
    ToolCommand{1101, StartTrimCornerTool, 0},
    ToolCommand{1102, StartDeleteSectionTool, 0},
    ToolCommand{1103, StartFilletTool, 0},
    ToolCommand{1104, StartChamferTool, 0},
    ToolCommand{1105, StartReliefCornerTool, 0},
    ToolCommand{1106, StartSplitTool, 0},
    ToolCommand{1107, StartHealTool, 1},
    ToolCommand{1108, StartInvertTool, 0},
    ToolCommand{1109, StartMergeDoublesTool, 1},
    ToolCommand{1110, StartTextTool, 0},
    ToolCommand{1111, StartManualContourTool, 0},
    ToolCommand{1112, StartOutlineAroundPointTool, 0},
    ToolCommand{1115, StartExtractGeometryTool, 0},
    ToolCommand{1121, StartAirfoilTool, 0},
    ToolCommand{1122, StartCloneTool, 0},
    ToolCommand{1123, StartCircuitTool, 1, FormObjectSwitch::OperatorOption},
    ToolCommand{1126, StartLinearPatternTool, 1, FormObjectSwitch::Clear},
    ToolCommand{1127, StartRotaryPatternTool, 1, FormObjectSwitch::Clear},
    ToolCommand{1128, StartRotateTool, 1},
    ToolCommand{1129, StartScaleTool, 1},
    ToolCommand{1130, StartMirrorTool, 1},
    ToolCommand{1131, StartMirrorCopyTool, 1, FormObjectSwitch::Clear},
    ToolCommand{1136, StartGaugeTool, 0},
    ToolCommand{1137, StartRulerTool, 0},
    ToolCommand{1138, StartAreaPropertiesTool, 0},
    ToolCommand{1160, StartDimDistTool, 0},
    ToolCommand{1161, StartDimDistHorizontalTool, 0},
    ToolCommand{1162, StartDimDistVerticalTool, 0},
    ToolCommand{1163, StartDimLenTool, 0},
    ToolCommand{1164, StartDimLenHorizontalTool, 0},
    ToolCommand{1165, StartDimLenVerticalTool, 0},
    ToolCommand{1166, StartDimRadTool, 0},
    ToolCommand{1167, StartDimDiaTool, 0},
    ToolCommand{1168, StartRoughnessTool, 0},
    ToolCommand{1169, StartTolTargetTool, 0},
    ToolCommand{1170, StartFormTolTool, 0},
    ToolCommand{1172, StartEdgeSymTool, 0},
    ToolCommand{1173, StartDimAngTool, 0},
    ToolCommand{1175, StartRefArrowTool, 0},
    ToolCommand{1176, StartRefLineTool, 0},
    ToolCommand{1177, StartHatchTool, 0},
    ToolCommand{1179, StartTitleBlockTool, 1},
    ToolCommand{1180, StartFrameTool, 1},
    ToolCommand{1198, StartMergeDoublesTool, 1},
    ToolCommand{1270, StartUnionTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1271, StartSubtractTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1272, StartIntersectTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1274, StartThickenTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1275, StartWallTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1276, StartFilletOperatorTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1280, StartScaleOperatorTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1281, StartMirrorTool, 1, FormObjectSwitch::OperatorOption},
    ToolCommand{1282, StartExtractTool, 0, FormObjectSwitch::OperatorOption},
    ToolCommand{1283, StartMirrorCopyTool, 1, FormObjectSwitch::OperatorOption},
    ToolCommand{1285, StartLinearPatternTool, 1, FormObjectSwitch::OperatorOption},
    ToolCommand{1286, StartRotaryPatternTool, 1, FormObjectSwitch::OperatorOption},
    ToolCommand{1290, StartResolveTool, 0},
    ToolCommand{1952, StartRectangleTool, 0, FormObjectSwitch::Set},
    ToolCommand{1953, StartRectangleBaseTool, 0, FormObjectSwitch::Set},
    ToolCommand{1954, StartPolygonTool, 0, FormObjectSwitch::Set},
    ToolCommand{1955, StartPolylobTool, 0},
    ToolCommand{1956, StartOblongTool, 0, FormObjectSwitch::Set},
    ToolCommand{1957, StartOblongTwoRadiiTool, 0, FormObjectSwitch::Set},
    ToolCommand{1959, StartCirCapTool, 0},
    ToolCommand{1960, StartSectorTool, 0},
    ToolCommand{1961, StartTrapezTool, 0},
    ToolCommand{1962, StartHoleCircleTool, 0},
    ToolCommand{1963, StartHoleLineTool, 0},
    ToolCommand{1964, StartArcConversionTool, 0},
    ToolCommand{1965, StartLineConversionTool, 0},
    ToolCommand{1970, StartRackTool, 0},
    ToolCommand{1971, StartSpurTool, 0},
    ToolCommand{1972, StartRingTool, 0},
    ToolCommand{1973, StartGearMeshTool, 0},
    ToolCommand{1974, StartSprocketTool, 0},
    ToolCommand{1975, StartSpokesTool, 0},
    ToolCommand{1976, StartPulleyTool, 0},
    ToolCommand{32800, StartPlaceFileCommand, 1},
};

static_assert(std::is_sorted(kToolCommands.begin(), kToolCommands.end(),
                             [](const ToolCommand& a, const ToolCommand& b) { return a.number < b.number; }));

} // namespace

std::span<const ToolCommand> ToolCommands() {
    return kToolCommands;
}

const ToolCommand* FindToolCommand(int number) {
    const auto found =
        std::lower_bound(kToolCommands.begin(), kToolCommands.end(), number,
                         [](const ToolCommand& command, int wanted) { return command.number < wanted; });
    return found != kToolCommands.end() && found->number == number ? &*found : nullptr;
}

bool StartToolCommand(GKernova& modeler, int number) {
    const ToolCommand* command = FindToolCommand(number);
    if (!command)
        return false;
    if (command->formObjects == FormObjectSwitch::OperatorOption)
        modeler.SetParametricMode(gOperatorsParametric);
    else if (command->formObjects != FormObjectSwitch::Keep)
        modeler.SetParametricMode(command->formObjects == FormObjectSwitch::Set);
    command->starter(modeler, command->mode);
    return true;
}
