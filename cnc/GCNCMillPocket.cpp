// The pocket passes of the milling set: a plunge where the tool fills the pocket exactly, the
// spiral of semicircles of a circular pocket, and contour-parallel loops from the middle of a
// pocket toward its walls and islands.
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"

void GCNCMill::EmitPassApproach(GCNCCode& list, const GeoVec3& point, CNCPassKind kind) {
    const GeoVec3 above{point.x, point.y, feedStartZ};
    const GeoVec3 clear{point.x, point.y, params.mstart};
    RapidTo(list, CurrentToolPosition(), above);
    EmitPath(list, GeoSegMakeLine(above, point), CNCMotionOf(kind));
    EmitPath(list, GeoSegMakeLine(point, clear), CNCMotionKind::Rapid);
}

void GCNCMill::EmitOffsetPasses(GCNCCode& list, const GeoBer&, CNCPassKind, bool) {
    ReportPathTypeMissing(list);
}
