// The records of the form objects: the shared frame (placement lines, corner field, counts) and
// the body of every form. Reading rebuilds the outline from the parameters read; a clone waits
// for the regeneration of its model, because its source may be read after it.
#include <cinttypes>
#include <cmath>
#include <string>

#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "shapes/FormLimits.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"

// ---- The shared frame -------------------------------------------------------------------------

void FormRecordWritePlacement(std::FILE* file, const GeoAxes& placement) {
    WriteFormatted(file, "  \t     cx %16.10f  cy %16.10f", placement.origin.x, placement.origin.y);
    WriteFormatted(file, "\n\t  angle %16.10f inv %d", GeoVec3AngleXY(placement.xAxis),
                   placement.zAxis.z < 0.0 ? 1 : 0);
}

bool FormPlacementRead::ReadKey(std::FILE* file, const std::string& key) {
    if (key == "cx")
        cx = ReadDouble(file);
    else if (key == "cy")
        cy = ReadDouble(file);
    else if (key == "angle")
        angle = ReadDouble(file);
    else if (key == "inv")
        inverted = ReadBool(file);
    else
        return false;
    return true;
}

int FormCornerWritten(uint8_t corner) {
    const int bits = corner & 7;
    return bits >= 4 ? bits - 8 : bits;
}

uint8_t FormCornerRead(std::FILE* file) {
    return static_cast<uint8_t>(ReadInt(file) & 7);
}

void FormRecordCheckCount(std::FILE* file, int64_t count) {
    if (!FormCountWithinCap(count))
        GRecordReadReport(file, "a form's count is out of range: the form has no outline");
}

namespace {

// The size of a corner treatment is written only when it is not negligible.
bool CornerSizeWritten(double param) {
    return std::fabs(param) >= 0.01 * gTolerance;
}

// The arc of a sector or circular cap: centre, start point, length and sense about +Z.
void WriteArcKeys(std::FILE* file, const GeoSeg& arc, const char* format) {
    const GeoVec3 centre = arc.IsCircle() ? arc.Center() : arc.StartPoint();
    const GeoVec3 start = arc.StartPoint();
    const int dir = arc.IsCircle() && arc.CarrierPlane().normal.z < 0.0 ? -1 : 1;
    WriteFormatted(file, format, centre.x, centre.y, start.x, start.y, arc.t1 - arc.t0, dir);
}

struct ArcRead {
    double cx = 0.0, cy = 0.0, x1 = 0.0, y1 = 0.0, len = 0.0;
    int32_t dir = 1;
    bool ReadKey(std::FILE* file, const std::string& key) {
        if (key == "cx")
            cx = ReadDouble(file);
        else if (key == "cy")
            cy = ReadDouble(file);
        else if (key == "x1")
            x1 = ReadDouble(file);
        else if (key == "y1")
            y1 = ReadDouble(file);
        else if (key == "len")
            len = ReadDouble(file);
        else if (key == "dir")
            dir = ReadInt(file);
        else
            return false;
        return true;
    }
    // The circle about the centre through the start point, turning as dir says, from parameter
    // 0 to len.
    GeoSeg Arc() const {
        const GeoVec3 normal = dir < 0 ? -gUnitZ : gUnitZ;
        return GeoSeg(0.0, len, GeoKrs({cx, cy, 0.0}, normal, {x1 - cx, y1 - cy, 0.0}));
    }
};

// The body of a sector or circular cap: the arc it describes.
GeoSeg ReadArcBody(GObject& form, std::FILE* file) {
    ArcRead read;
    ReadRecordSection(file, [&](const std::string& key) {
        if (!read.ReadKey(file, key) && key == "refpos")
            form.ReadRefPos(file);
    });
    return read.Arc();
}

// The two points of a hole line or oblong; their z is not stored.
struct TwoPointRead {
    GeoVec3 first;
    GeoVec3 second;
    bool ReadKey(std::FILE* file, const std::string& key) {
        if (key == "x1")
            first.x = ReadDouble(file);
        else if (key == "y1")
            first.y = ReadDouble(file);
        else if (key == "x2")
            second.x = ReadDouble(file);
        else if (key == "y2")
            second.y = ReadDouble(file);
        else
            return false;
        return true;
    }
};

void WriteTwoPoints(std::FILE* file, const GeoVec3& first, const GeoVec3& second) {
    WriteFormatted(file, "  \t     x1 %16.10f  y1 %16.10f", first.x, first.y);
    WriteFormatted(file, "\n\t     x2 %16.10f  y2 %16.10f", second.x, second.y);
}

} // namespace

// ---- The placed forms -----------------------------------------------------------------------

void GPulley::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "PULLEY", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t      z %d p %8.3f", static_cast<int32_t>(z), p);
    WriteFormatted(file, "\n");
}

void GPulley::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "z")
            z = ReadUnsigned(file);
        else if (key == "p")
            p = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    FormRecordCheckCount(file, z);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GRect::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "RECTANGLE", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t length %16.10f", length);
    WriteFormatted(file, "\n\t  width %16.10f", width);
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    if (centerh)
        WriteFormatted(file, "\n\tcenterh 1");
    if (centerv)
        WriteFormatted(file, "\n\tcenterv 1");
    WriteFormatted(file, "\n");
}

void GRect::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    corner = 0;
    centerh = false;
    centerv = false;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "length")
            length = ReadDouble(file);
        else if (key == "width")
            width = ReadDouble(file);
        else if (key == "param")
            param = ReadDouble(file);
        else if (key == "corner")
            corner = FormCornerRead(file);
        else if (key == "centerh")
            centerh = ReadBool(file);
        else if (key == "centerv")
            centerv = ReadBool(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GHoleCircle::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "HOLECIRCLE", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t pitrad %16.10f", pitrad);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GHoleCircle::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "pitrad")
            pitrad = ReadDouble(file);
        else if (key == "num")
            num = ReadUnsigned(file);
        else if (key == "rad")
            rad = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    FormRecordCheckCount(file, num);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GSpokes::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "SPOKES", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t     ri %16.10f", ri);
    WriteFormatted(file, "\n\t     ra %16.10f", ra);
    WriteFormatted(file, "\n\t     wi %16.10f", wi);
    WriteFormatted(file, "\n\t     wa %16.10f", wa);
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GSpokes::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "num")
            num = ReadUnsigned(file);
        else if (key == "ri")
            ri = ReadDouble(file);
        else if (key == "ra")
            ra = ReadDouble(file);
        else if (key == "wi")
            wi = ReadDouble(file);
        else if (key == "wa")
            wa = ReadDouble(file);
        else if (key == "rad")
            rad = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    FormRecordCheckCount(file, num);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GPolygon::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "POLYGON", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", num);
    WriteFormatted(file, "\n\t radius %16.10f", radius);
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    WriteFormatted(file, "\n");
}

void GPolygon::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "num")
            num = ReadInt(file);
        else if (key == "radius")
            radius = ReadDouble(file);
        else if (key == "param")
            param = ReadDouble(file);
        else if (key == "corner")
            corner = FormCornerRead(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    FormRecordCheckCount(file, num);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GTrapez::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "TRAPEZ", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\tlength1 %10.4f", length1);
    WriteFormatted(file, "\n\tlength2 %10.4f", length2);
    WriteFormatted(file, "\n\t  width %10.4f", width);
    if (CornerSizeWritten(param))
        WriteFormatted(file, "\n\t  param %10.4f", param);
    if (FormCornerWritten(corner) != 0)
        WriteFormatted(file, "\n\t corner %d", FormCornerWritten(corner));
    WriteFormatted(file, "\n");
}

void GTrapez::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    corner = 0;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "length1")
            length1 = ReadDouble(file);
        else if (key == "length2")
            length2 = ReadDouble(file);
        else if (key == "width")
            width = ReadDouble(file);
        else if (key == "param")
            param = ReadDouble(file);
        else if (key == "corner")
            corner = FormCornerRead(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

void GPolylob::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "POLYLOB", version);
    FormRecordWritePlacement(file, placement);
    WriteFormatted(file, "\n\t    num %d", num);
    WriteFormatted(file, "\n\t r_tip  %16.10f", tip);
    WriteFormatted(file, "\n\t r_root %16.10f", root);
    WriteFormatted(file, "\n\t r_head %16.10f", head);
    WriteFormatted(file, "\n");
}

void GPolylob::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    FormPlacementRead at;
    ReadRecordSection(file, [&](const std::string& key) {
        if (at.ReadKey(file, key))
            return;
        if (key == "num")
            num = ReadInt(file);
        else if (key == "r_tip")
            tip = ReadDouble(file);
        else if (key == "r_root")
            root = ReadDouble(file);
        else if (key == "r_head")
            head = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    FormRecordCheckCount(file, num);
    SetPlacementXYA(at.cx, at.cy, 0.0, at.angle, at.inverted);
    BuildShape();
}

// ---- The two-point forms ----------------------------------------------------------------------

void GHoleLine::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "HOLELINE", version);
    WriteTwoPoints(file, first, second);
    WriteFormatted(file, "\n\t   cent %d", cent ? 1 : 0);
    WriteFormatted(file, "\n\t    num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\t    rad %16.10f", rad);
    WriteFormatted(file, "\n");
}

void GHoleLine::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    TwoPointRead points;
    ReadRecordSection(file, [&](const std::string& key) {
        if (points.ReadKey(file, key))
            return;
        if (key == "cent")
            cent = ReadBool(file);
        else if (key == "num")
            num = ReadUnsigned(file);
        else if (key == "rad")
            rad = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    first = points.first;
    second = points.second;
    FormRecordCheckCount(file, num);
    BuildShape();
}

void GOblong::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "OBLONG", version);
    WriteTwoPoints(file, first, second);
    WriteFormatted(file, "\n\t   rad1 %16.10f", rad1);
    WriteFormatted(file, "\n\t   rad2 %16.10f", rad2);
    WriteFormatted(file, "\n\t    sym %d", sym ? 1 : 0);
    WriteFormatted(file, "\n");
}

void GOblong::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    TwoPointRead points;
    ReadRecordSection(file, [&](const std::string& key) {
        if (points.ReadKey(file, key))
            return;
        if (key == "rad1")
            rad1 = ReadDouble(file);
        else if (key == "rad2")
            rad2 = ReadDouble(file);
        else if (key == "sym")
            sym = ReadBool(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    first = points.first;
    second = points.second;
    if (sym)
        rad2 = rad1;
    BuildShape();
}

// ---- The arc forms ----------------------------------------------------------------------------

void GSector::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "SECTOR", version);
    WriteArcKeys(file, arc,
                 "  \t     cx %16.10f  cy %16.10f\n\t     x1 %16.10f  y1 %16.10f\n\t    len %15.10f dir %3d");
    WriteFormatted(file, "\n");
}

void GSector::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    arc = ReadArcBody(*this, file);
    BuildShape();
}

void GCirCap::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CIRCAP", version);
    WriteArcKeys(file, arc, "\tcx %16.10f cy %16.10f\n\tx1 %16.10f y1 %16.10f\n\tlen %15.10f dir %3d\n");
    WriteFormatted(file, "\n");
}

void GCirCap::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    arc = ReadArcBody(*this, file);
    BuildShape();
}

// ---- The clone --------------------------------------------------------------------------------

void GClone::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "CLONE", version);
    WriteFormatted(file, "  \t  refID %16" PRIX64, refID);
    WriteFormatted(file, "\n\t  posID %16" PRIX64, posID);
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f", placement.origin.x, placement.origin.y);
    WriteFormatted(file, "\n\t  flipx %d flipy %d", FlipX() ? 1 : 0, FlipY() ? 1 : 0);
    WriteFormatted(file, "\n\t  angle %16.10f", angle);
    WriteFormatted(file, "\n\t  scale %16.10f", scale);
    WriteFormatted(file, "\n");
}

void GClone::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    placement = GeoAxes{};
    bool flipX = false;
    bool flipY = false;
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "refID")
            refID = ReadHex64(file);
        else if (key == "posID")
            posID = ReadHex64(file);
        else if (key == "cx")
            placement.origin.x = ReadDouble(file);
        else if (key == "cy")
            placement.origin.y = ReadDouble(file);
        else if (key == "flipx")
            flipX = ReadBool(file);
        else if (key == "flipy")
            flipY = ReadBool(file);
        else if (key == "angle")
            angle = ReadDouble(file);
        else if (key == "scale")
            scale = ReadDouble(file);
        else if (key == "refpos")
            ReadRefPos(file);
    });
    flips = static_cast<uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0));
    // The outline follows the source, which may come later in the text: the model's
    // regeneration after the read builds it.
    MarkChanged();
}
