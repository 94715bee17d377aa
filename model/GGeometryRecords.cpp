// The record bodies of the geometry and container classes: lines, arcs, links, groups, paths,
// loops, areas and planes, in the labelled form (written from version 2 on) and the compact
// rows of versions 0 and 1 (read, and written only while an old version is set).
#include <cinttypes>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoKrs.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArc.h"
#include "model/GArcRecord.h"
#include "model/GArea.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

namespace {

// The compact rows of the versions before the current one.
bool IsCompact(int32_t version) {
    // Writers ask this with the version passed to them, readers with GRecordFileVersion(); both
    // must choose the same form for a record to be read back.
    return version < kCurrentFileVersion;
}

} // namespace

// ---- Lines ------------------------------------------------------------------------------------

void GSegment::WriteTwoPointBody(std::FILE* file, int32_t version) const {
    // Only x and y go into either form, so a line written here is read back with z 0.
    const GeoVec3 p = segment.StartPoint();
    const GeoVec3 q = segment.EndPoint();
    if (IsCompact(version))
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f %16.10f\n", p.x, p.y, q.x, q.y);
    else
        WriteFormatted(file, "\tx1 %16.10f y1 %16.10f\n\tx2 %16.10f y2 %16.10f\n", p.x, p.y, q.x, q.y);
}

// Labelled values are stored by their key, and a key that does not occur leaves its coordinate at
// 0. The keys z1 and z2 are accepted although WriteTwoPointBody does not write them. The compact
// row has no labels, so its reads must follow the written order x1, y1, x2, y2.
void GSegment::ReadTwoPointBody(std::FILE* file) {
    GeoVec3 p{0.0, 0.0, 0.0};
    GeoVec3 q{0.0, 0.0, 0.0};
    if (IsCompact(GRecordFileVersion())) {
        p.x = ReadDouble(file);
        p.y = ReadDouble(file);
        q.x = ReadDouble(file);
        q.y = ReadDouble(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "x1")
                p.x = ReadDouble(file);
            else if (key == "y1")
                p.y = ReadDouble(file);
            else if (key == "z1")
                p.z = ReadDouble(file);
            else if (key == "x2")
                q.x = ReadDouble(file);
            else if (key == "y2")
                q.y = ReadDouble(file);
            else if (key == "z2")
                q.z = ReadDouble(file);
        });
    }
    // The segment is replaced once, after both points are complete, and not coordinate by
    // coordinate.
    AssignSegment(GeoSegMakeLine(p, q));
}

void GLine::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteTwoPointBody(file, version);
}

void GLine::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadTwoPointBody(file);
}

// ---- Arcs -------------------------------------------------------------------------------------

void GArc::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    const GeoVec3 c = segment.Center();
    const GeoVec3 s = segment.StartPoint();
    const GeoVec3 centre{GRecordTenDecimals(c.x), GRecordTenDecimals(c.y), 0.0};
    const GeoVec3 start{GRecordTenDecimals(s.x), GRecordTenDecimals(s.y), 0.0};
    // GArcFromRecord builds an arc from parameter 0 at the start point to its length, so the end
    // parameter serves as the length in the record.
    const double length = segment.t1;
    // The sense is kept as the side the circle's normal points to: -1 for a normal towards -Z,
    // otherwise 1. GArcFromRecord turns the number back into such a normal.
    const int dir = segment.CarrierPlane().normal.z < 0.0 ? -1 : 1;
    if (IsCompact(version))
        WriteFormatted(file, "\t%16.10f %16.10f %16.10f %16.10f %16.10f %3d\n", centre.x, centre.y, start.x,
                       start.y, length, dir);
    else
        WriteFormatted(
            file, "\tcx %16.10f cy %16.10f\n\tx1 %16.10f y1 %16.10f\n       len %16.10f\n       dir %d\n",
            centre.x, centre.y, start.x, start.y, length, dir);
}

void GArc::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    double cx = 0.0, cy = 0.0, x1 = 0.0, y1 = 0.0, length = 0.0;
    // A labelled record without "dir" is read as counter-clockwise.
    int32_t dir = 1;
    if (IsCompact(GRecordFileVersion())) {
        cx = ReadDouble(file);
        cy = ReadDouble(file);
        x1 = ReadDouble(file);
        y1 = ReadDouble(file);
        length = ReadDouble(file);
        dir = ReadInt(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "cx")
                cx = ReadDouble(file);
            else if (key == "cy")
                cy = ReadDouble(file);
            else if (key == "x1")
                x1 = ReadDouble(file);
            else if (key == "y1")
                y1 = ReadDouble(file);
            else if (key == "len")
                length = ReadDouble(file);
            else if (key == "dir")
                dir = ReadInt(file);
        });
    }
    std::string note;
    // The note stays empty unless the length had to be cut to the full circle. The arc is assigned
    // in both cases, so a bad length costs a report and not the object.
    AssignSegment(GArcFromRecord({cx, cy, 0.0}, {x1, y1, 0.0}, length, dir, GetName(), note));
    if (!note.empty())
        GRecordReadReport(file, note);
}

// This form puts the localized word for an arc into the note; the other one lets the caller name
// the kind of object.
GeoSeg GArcFromRecord(const GeoVec3& centre, const GeoVec3& start, double length, int dir,
                      std::string_view name, std::string& note) {
    return GArcFromRecord(centre, start, length, dir, gTextNameArc.Text(), name, note);
}

// The circle's parameter is its arc length, counted from the start point about the normal. The
// distance from centre to start in XY gives the radius, and a dir of 0 counts as
// counter-clockwise.
GeoSeg GArcFromRecord(const GeoVec3& centre, const GeoVec3& start, double length, int dir,
                      std::string_view kind, std::string_view name, std::string& note) {
    const GeoVec3 normal{0.0, 0.0, dir < 0 ? -1.0 : 1.0};
    const GeoVec3 startVector{start.x - centre.x, start.y - centre.y, 0.0};
    // An arc runs at most once round its circle: a longer length (a damaged or hand-edited
    // file) would draw the circle over and over; it is read as the full circle.
    const double fullCircle = 2.0 * std::numbers::pi * GeoVec3Length(startVector);
    // A start on the centre gives a circle of length 0, and the length is then left alone. The
    // tolerance lets a full circle pass whose written length was rounded up. Not-a-number needs
    // its own test because every comparison with it is false.
    if (fullCircle > 0.0 && (std::fabs(length) > fullCircle + gTolerance || !std::isfinite(length))) {
        note = GRecordObjectNote(kind, name,
                                 FormatText(std::string(gTextArcLongerThanCircle.Text()).c_str(),
                                            FormatDouble(length).c_str(), FormatDouble(fullCircle).c_str()));
        // The sign of a finite length survives the cut. With radius 10 the full circle is about
        // 62.83: a length of 100 becomes 62.83, -100 becomes -62.83, and an infinite or undefined
        // length becomes 62.83.
        length = std::isfinite(length) && length < 0.0 ? -fullCircle : fullCircle;
    }
    return GeoSeg(0.0, length, std::make_unique<GeoKrs>(centre, normal, startVector));
}

// ---- Links ------------------------------------------------------------------------------------

void GLink::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    // A link has one form for all versions, so neither the writer nor the reader asks IsCompact.
    // Only the target's id is stored, not the target.
    WriteRecordHeader(file, "LINK", version);
    WriteFormatted(file, "linkID %16" PRIX64 "\n", targetId_);
}

void GLink::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "linkID")
            targetId_ = ReadHex64(file);
    });
}

// ---- Curves without a record of their own -----------------------------------------------------

void GSegment::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    // The curve fitted by lines and arcs; the path keeps the object's header values.
    GPath path(GeoSegApproximateArcs(segment, gArcFitTolerance), GetName());
    path.SetId(GetId());
    // The low eight flags of the new path are cleared first, so that its own defaults do not mix
    // with the flags taken from the curve in the next step.
    path.SetFlags(0xFF, false);
    // GOF_UNIT and GOF_RIGID are set whatever the curve had, so that the fitted pieces count as
    // one form that stays together.
    path.SetFlags(Flags() | GOF_UNIT | GOF_RIGID, true);
    path.StoreLayer(Layer());
    path.SetPen(Pen());
    path.WriteRecord(file, container, version);
}

// ---- Groups -----------------------------------------------------------------------------------

void GGroup::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "GROUP", version);
    const int rigid = HasFlag(GOF_RIGID) ? 1 : 0;
    // The compact row has room for the rigid flag only; whether the group is a form is lost in an
    // old version.
    if (IsCompact(version))
        WriteFormatted(file, "%2d", rigid);
    else
        WriteFormatted(file, "   rigid %2d\n      form %2d", rigid, HasFlag(GOF_UNIT) ? 1 : 0);
    // The children follow the group's own values, and ReadRecord relies on that order.
    GList::WriteRecord(file, container, version);
}

void GGroup::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    if (IsCompact(GRecordFileVersion())) {
        // Only GOF_RIGID is touched here; GOF_UNIT stays as the object had it, since the compact
        // row says nothing about it.
        SetFlags(GOF_RIGID, ReadUnsigned(file) != 0);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // Each flag is accepted under two labels; WriteRecord uses "rigid" and "form". Any
            // number other than 0 sets the flag.
            if (key == "rigid" || key == "type")
                SetFlags(GOF_RIGID, ReadInt(file) != 0);
            else if (key == "form" || key == "topology")
                SetFlags(GOF_UNIT, ReadInt(file) != 0);
            else if (key == "refpos")
                ReadRefPos(file);
        });
    }
    GList::ReadRecord(file, container);
}

// ---- Paths, loops and areas -------------------------------------------------------------------

void GPath::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    // A path has no values of its own between header and children, so the version matters only to
    // the header and the children's records.
    WriteRecordHeader(file, "PATH", version);
    GList::WriteRecord(file, container, version);
}

void GPath::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    ReadChildrenAndRebuild(file, container);
}

// A positive winding about +Z is counter-clockwise. An inner loop with winding 1 and an outer one
// with -1 run against their sense; winding 0 answers false for both, so such a loop is never
// turned. WriteRecord and ReadRecord share this test, which keeps them in agreement on the
// direction.
bool GLoop::RunsAgainstItsSense() const {
    const int winding = GeoSegWinding(GetContour(), gUnitZ);
    return (m_inner && winding > 0) || (!m_inner && winding < 0);
}

void GLoop::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "LOOP", version);
    WriteFormatted(file, IsCompact(version) ? "%2d" : "inner %2d", m_inner ? 1 : 0);
    // The reader turns an inner loop clockwise and an outer one counter-clockwise. A loop that
    // runs the other way (the holes an area builds run counter-clockwise) is written as the
    // reader will hold it, so that a document read and written again gives the same text.
    if (!RunsAgainstItsSense()) {
        GList::WriteRecord(file, container, version);
        return;
    }
    // Saving must not change the model, so a clone is turned and the loop itself keeps its
    // direction.
    const std::unique_ptr<GObject> copy = Clone();
    auto* turned = static_cast<GLoop*>(copy.get());
    turned->Reverse();
    // The qualified call writes just the children. The loop's own WriteRecord would write the
    // header and the inner flag a second time.
    turned->GList::WriteRecord(file, container, version);
}

void GLoop::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // m_inner has to be known before the children are checked below, because the wanted direction
    // depends on it. A labelled record without "inner" leaves the flag as it was.
    if (IsCompact(GRecordFileVersion())) {
        m_inner = ReadUnsigned(file) != 0;
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            if (key == "inner")
                m_inner = ReadInt(file) != 0;
        });
    }
    ReadChildrenAndRebuild(file, container);
    // An inner loop runs clockwise, an outer one counter-clockwise; one without area as read.
    if (RunsAgainstItsSense())
        ReverseDirection();
}

// The region is not written: it follows from the children, and ReadRecord builds it anew.
void GArea::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "AREA", version);
    GList::WriteRecord(file, container, version);
}

void GArea::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GList::ReadRecord(file, container);
    // Built only after all children are read, since the region is made from them.
    BuildRegion();
}

// ---- Planes -----------------------------------------------------------------------------------

void GPlane::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "PLANE", version);
    // Origin, x axis and y axis are enough: the frame is made again from these three by
    // GFrameFromRecord.
    const GeoVec3& o = m_frame.origin;
    const GeoVec3& x = m_frame.xAxis;
    const GeoVec3& y = m_frame.yAxis;
    // The compact row has no scale, and it keeps the axes to 7 decimals where the labelled form
    // keeps 10.
    if (IsCompact(version)) {
        WriteFormatted(file,
                       "\t%16" PRIX64 " %16" PRIX64
                       " %16.10f %16.10f %16.10f %10.7f %11.7f %11.7f %11.7f %11.7f %11.7f\n",
                       m_giudeID, m_draftID, o.x, o.y, o.z, x.x, x.y, x.z, y.x, y.y, y.z);
    } else {
        WriteFormatted(file, "\tm_giudeID %16" PRIX64 " draftID %16" PRIX64 " scale %f", m_giudeID, m_draftID,
                       m_scale);
        WriteFormatted(file, "\n\tcx %16.10f cy %16.10f cz %16.10f", o.x, o.y, o.z);
        WriteFormatted(file, "\n\txx %16.10f xy %16.10f xz %16.10f", x.x, x.y, x.z);
        WriteFormatted(file, "\n\tyx %16.10f yy %16.10f yz %16.10f", y.x, y.y, y.z);
    }
    GList::WriteRecord(file, container, version);
}

void GPlane::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GeoVec3 o{0.0, 0.0, 0.0};
    // The axes start at zero and not at the unit axes, so a record that lacks one is caught by the
    // frame check below instead of mixing a default axis with a read one.
    GeoVec3 x{0.0, 0.0, 0.0};
    GeoVec3 y{0.0, 0.0, 0.0};
    if (IsCompact(GRecordFileVersion())) {
        m_giudeID = ReadHex64(file);
        m_draftID = ReadHex64(file);
        // The order of this list is the order of the compact row: origin, x axis, y axis.
        for (double* value : {&o.x, &o.y, &o.z, &x.x, &x.y, &x.z, &y.x, &y.y, &y.z})
            *value = ReadDouble(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // The reader takes two spellings of this label; WriteRecord uses the first.
            if (key == "m_giudeID" || key == "guideID")
                m_giudeID = ReadHex64(file);
            else if (key == "draftID")
                m_draftID = ReadHex64(file);
            else if (key == "scale")
                m_scale = ReadDouble(file);
            else if (key == "cx")
                o.x = ReadDouble(file);
            else if (key == "cy")
                o.y = ReadDouble(file);
            else if (key == "cz")
                o.z = ReadDouble(file);
            else if (key == "xx")
                x.x = ReadDouble(file);
            else if (key == "xy")
                x.y = ReadDouble(file);
            else if (key == "xz")
                x.z = ReadDouble(file);
            else if (key == "yx")
                y.x = ReadDouble(file);
            else if (key == "yy")
                y.y = ReadDouble(file);
            else if (key == "yz")
                y.z = ReadDouble(file);
        });
    }
    // The values read are checked together, and m_frame changes only here. When they give no
    // frame, the origin read is dropped along with the axes.
    if (std::optional<GeoAxes> frame = GFrameFromRecord(o, x, y)) {
        m_frame = *frame;
    } else {
        // Zero or parallel axes would give a frame with zero axes, which maps every child onto
        // one point or line: the plane takes the identity frame, and the read says so.
        m_frame = GeoAxesInitIdentity();
        GRecordReadReport(file, "a plane's axes are zero or parallel");
    }
    GList::ReadRecord(file, container);
    // The search goes through the children, so it must follow their reading.
    FindCamGroupByName();
}

// An m_camID that already names a group in the plane's tree is kept. Otherwise the plane's direct
// children are searched by name, and when none fits, m_camID stays unchanged.
void GPlane::FindCamGroupByName() {
    // No id (0) names no group: searching the plane's whole tree for it would find nothing.
    if (m_camID != 0 && dynamic_cast<GGroup*>(FindById(m_camID)))
        return;
    // The search runs from the last child backwards, so of several groups with the name the last
    // one is taken.
    for (GObject* child = LastChild(); child; child = child->Previous()) {
        const std::string& name = child->Name();
        // Both languages are compared, so the group is found whichever of them its name was given
        // in.
        const bool camName = name == gTextNameCnc.german || name == gTextNameCnc.english;
        // The name alone is not enough: a curve with the same name is passed over, because the id
        // must lead to a group.
        if (camName && dynamic_cast<GGroup*>(child)) {
            m_camID = child->GetId();
            return;
        }
    }
}
