// The fill strategies of the milling set: parallel cuts inside an area and between an area and
// the stock, face milling and the edge processing. The passes are built in GCNCMillPasses; the
// stock outline they turn beyond is the one the area strategy holds while it runs.
#include "cnc/GCNCMill.h"
#include "cnc/GCNCMillPasses.h"

void GCNCMill::EmitAxisPasses(GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind,
                              bool contourFlag) {
    GCNCMillAxisPasses(*this, list, region, angle, kind, contourFlag, GCNCRun().stockRegion);
}

void GCNCMill::EmitLinePasses(GCNCCode& list, const GeoBer& region, const GeoBer& boundary, double angle,
                              CNCPassKind kind) {
    GCNCMillLinePasses(*this, list, region, boundary, angle, kind);
}

void GCNCMill::EmitLoopPasses(GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind) {
    GCNCMillLoopPasses(*this, list, region, angle, kind);
}

void GCNCMill::MachineOffset(GCNCCode& list, const GeoBer& region) {
    GCNCMillEdgePasses(*this, list, region);
}

void GCNCMill::EdgePass(GCNCCode& list, const GeoSeg& loop, double offset, double depth) {
    GCNCMillEdgePass(*this, list, loop, offset, depth);
}
