// The fill strategies of the milling set: parallel cuts inside an area and between an area and
// the stock, face milling and the edge processing. Not cut yet: each reports its strategy as
// unavailable and moves no tool.
#include "cnc/GCNCMill.h"

void GCNCMill::EmitAxisPasses(GCNCCode& list, const GeoBer&, double, CNCPassKind, bool) {
    ReportPathTypeMissing(list);
}

void GCNCMill::EmitLinePasses(GCNCCode& list, const GeoBer&, const GeoBer&, double, CNCPassKind) {
    ReportPathTypeMissing(list);
}

void GCNCMill::EmitLoopPasses(GCNCCode& list, const GeoBer&, double, CNCPassKind) {
    ReportPathTypeMissing(list);
}

void GCNCMill::MachineOffset(GCNCCode& list, const GeoBer&) {
    if (params.edgeType != 0)
        ReportPathTypeMissing(list);
}

void GCNCMill::EdgePass(GCNCCode& list, const GeoSeg&, double, double) {
    ReportPathTypeMissing(list);
}
