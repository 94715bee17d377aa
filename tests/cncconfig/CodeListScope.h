// A generated-program test setting: the technology data, the configuration and the process's
// generation run are saved and restored around the test; the configuration gets the plain
// settings the program examples use (three decimals, no line numbers, LF line ends, feeds in mm/min, no
// inverted axes, safety height 100) and English texts. Small builders give the move pieces.
#pragma once

#include <memory>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/GCNCCode.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoSegFactory.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/UiLanguageScope.h"

class CodeListScope {
public:
    CodeListScope() : saved_(GCNCRun()), english_(1) {
        gCNCConfig.digits = 3;
        gCNCConfig.UpdateResolution();
        gCNCConfig.numbers = false;
        gCNCConfig.line_no = 0;
        gCNCConfig.lineend.clear();
        gCNCConfig.CR = false;
        gCNCConfig.LF = true;
        gCNCConfig.feed_unit = 2;
        gCNCConfig.inv_x = gCNCConfig.inv_y = gCNCConfig.inv_z = false;
        gCNCConfig.safety_max = false;
        gCNCConfig.safety_z = 100.0;
        gCNCConfig.format_rad = 0;
        gCNCConfig.comment_begin = ";";
        gCNCConfig.comment_end.clear();
        gCNCConfig.avoid_com = false;
        gCNCConfig.toolchange_G43 = 0;
        gCNCConfig.rapid_xy = 1000.0;
        gCNCConfig.rapid_z = 500.0;
        GCNCCodeResetEmitter();
    }
    ~CodeListScope() { GCNCRun() = saved_; }
    CodeListScope(const CodeListScope&) = delete;
    CodeListScope& operator=(const CodeListScope&) = delete;

private:
    TechnologyScope technology_;
    CNCGenerationRun saved_;
    UiLanguageScope english_;
};

inline GeoSeg LinePiece(const GeoVec3& from, const GeoVec3& to) {
    return GeoSegMakeLine(from, to);
}

// The arc about the centre from `from` to `to` at the height of `from`, counter-clockwise seen
// from above unless `clockwise`.
inline GeoSeg ArcPiece(const GeoVec3& centre, const GeoVec3& from, const GeoVec3& to,
                       bool clockwise = false) {
    return GeoSegMakeArcCenterStartEnd(centre, from, to, clockwise ? -gUnitZ : gUnitZ);
}

// The helix about the vertical axis through the centre, starting at `from`, turning
// counter-clockwise through `turns` full turns while its height changes by `rise` per turn.
inline GeoSeg HelixPiece(const GeoVec3& centre, const GeoVec3& from, double turns, double rise) {
    const double radius = GeoVec3Length(GeoVec3{from.x - centre.x, from.y - centre.y, 0.0});
    return GeoSeg(0.0, turns * 2.0 * 3.14159265358979323846 * radius,
                  std::make_unique<GeoHlx>(centre, gUnitZ, from, rise));
}

// The feeds in effect for the durations and F words, in mm/s.
inline void SetFeeds(double feedxy, double feedz) {
    GCNCRun().emitter.params.feedxy = feedxy;
    GCNCRun().emitter.params.feedz = feedz;
}
