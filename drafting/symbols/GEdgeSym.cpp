// The edge symbol: values, layout and drawing, picking, partial transforms and its record.
#include "drafting/symbols/GEdgeSym.h"

#include <array>
#include <cmath>
#include <numbers>

#include "drafting/DraftingTexts.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

constinit const AppString gTextDraftEdgeSymName{13702, "Kante", "edge"};

namespace {

constexpr GNameCounter gEdgeSymNameCounter{1};

// The smallest turn of the frame a record keeps: below it "%9.3f" writes 0.
constexpr double kSmallestWrittenAngle = 0.0005;

// One text position relative to the mark. With s = 5 and d = 0.5, the entry {0, 8, 1, 1, 0, 0}
// puts the text at (5 + 0.5, 0), one gap beyond the right arm.
struct TextPlacement {
    int32_t alignH;
    int32_t alignV;
    double dx; // in units of the arm s and the gap d: offset = (dx s + ex d, dy s + ey d)
    double ex;
    double dy;
    double ey;
};

// Per alignment (0, 4, 8) and case (right-up, right-down, left-up, left-down).
constexpr std::array<std::array<TextPlacement, 4>, 3> kPlacements{{
    {{{0, 32, 0, 1, 0, 1}, {0, 4, 0, 1, 0, -1}, {2, 32, 0, -1, 0, 1}, {2, 4, 0, -1, 0, -1}}},
    {{{0, 8, 1, 1, 0, 0}, {0, 8, 1, 1, 0, 0}, {2, 8, -1, -1, 0, 0}, {2, 8, -1, -1, 0, 0}}},
    {{{1, 32, 0, 0, 1, 1}, {1, 4, 0, 0, -1, -1}, {1, 32, 0, 0, 1, 1}, {1, 4, 0, 0, -1, -1}}},
}};

// A point moved, turned or scaled by the request as a point of the XY plane.
GeoVec3 TransformedPoint(GeoVec3 point, const TransformRequest& request) {
    // The three kinds return from their own case, so the last return is reached only by another
    // value and gives the point back unchanged.
    switch (request.kind) {
    case GDragMode::Move:
        return point + request.moveVector;
    case GDragMode::Rotate:
        return GeoVec3RotateAboutAxis(point, request.rotationAngle, request.rotationAxis);
    case GDragMode::Scale:
        return GeoVec3ScaleAbout(point, request.scaleFactor, request.scaleCentre);
    }
    return point;
}

} // namespace

GEdgeSym::GEdgeSym(std::string_view name) : GSymbol(name) {}

GEdgeSym::GEdgeSym(const GeoAxes& frame, const GeoVec3& leaderPoint, std::string_view val1,
                   std::string_view val2, std::string_view name)
    : GSymbol(frame, name), val1_(val1), val2_(val2), leaderX_(static_cast<float>(leaderPoint.x)),
      leaderY_(static_cast<float>(leaderPoint.y)) {}

// The text offset and the edge box are not copied; they are results of UpdateGeometry and start at
// their defaults in the copy.
GEdgeSym::GEdgeSym(const GEdgeSym& other)
    : GSymbol(other), val1_(other.val1_), val2_(other.val2_), align_(other.align_),
      textAlignH_(other.textAlignH_), textAlignV_(other.textAlignV_), leaderX_(other.leaderX_),
      leaderY_(other.leaderY_) {}

std::unique_ptr<GObject> GEdgeSym::Clone() const {
    return std::unique_ptr<GObject>(new GEdgeSym(*this));
}

std::string GEdgeSym::MakeDefaultName() {
    return BuildDefaultName(gTextDraftEdgeSymName, gEdgeSymNameCounter);
}

void GEdgeSym::SetDefaultName() {
    AssignDefaultName(gTextDraftEdgeSymName, gEdgeSymNameCounter);
}

std::string GEdgeSym::GetTexts(std::string& val1, std::string& val2) const {
    val1 = val1_;
    val2 = val2_;
    // The caller's strings are filled in both cases; the return value is just the line to show
    // when there is room for one.
    return val1_.empty() ? val2_ : val1_;
}

void GEdgeSym::SetTexts(std::string_view val1, std::string_view val2) {
    val1_ = val1;
    val2_ = val2;
    Changed();
}

void GEdgeSym::SetAlign(int16_t align) {
    align_ = align;
    Changed();
}

// ---- Layout and drawing ------------------------------------------------------------------------

void GEdgeSym::UpdateGeometry(GDevice& device) {
    const float height = TextHeight();
    // The arm length follows the text height in the ratio 5 to 3.5, and the gap is a tenth of it:
    // height 3.5 gives s = 5 and d = 0.5.
    const double s = static_cast<float>(height * 5.0f / 3.5f);
    const double d = static_cast<float>(0.1 * s);
    const GeoAxes& frame = Frame();
    const GeoVec3 origin = frame.origin;
    const GeoVec3 leader = LeaderPoint();
    // The arms point away from the leader point; equal coordinates count as left or down.
    const bool right = origin.x > leader.x;
    // Both directions are worked out again on each call from the two points, so dragging either
    // one past the other flips the arms and the text with them.
    const bool up = origin.y > leader.y;
    // The corner of the mark is the middle point, so one polyline draws both arms: vertical arm,
    // corner, horizontal arm.
    const std::array<GeoVec3, 3> mark{GeoVec3{0.0, up ? s : -s, 0.0}, GeoVec3{0.0, 0.0, 0.0},
                                      GeoVec3{right ? s : -s, 0.0, 0.0}};
    // The row is align_ / 4 and the column is 2 for left plus 1 for down, so align 8 with
    // left-down reads kPlacements[2][3]. The test keeps the index in range; with another value the
    // alignments and the offset stay as they were.
    if (align_ == 0 || align_ == 4 || align_ == 8) {
        const TextPlacement& placement =
            kPlacements[static_cast<size_t>(align_ / 4)][(right ? 0 : 2) + (up ? 0 : 1)];
        textAlignH_ = placement.alignH;
        textAlignV_ = placement.alignV;
        offsetX_ = static_cast<float>(placement.dx * s + placement.ex * d);
        offsetY_ = static_cast<float>(placement.dy * s + placement.ey * d);
    }
    // The placement has to be settled before this line, because the font takes the alignments from
    // it, and both the box and the drawing use this font.
    const GAFont font = SymbolFont(0, height, textAlignH_, textAlignV_);
    const std::string text = GSymbolJoinLines(val1_, val2_);
    // Only the box is kept between calls; the drawing below runs each time. The box covers the
    // texts and the mark but not the leader, which GetBoxIn adds from its two end points.
    if (!IsLayoutValid()) {
        GBox2 box = font.TextBox(text);
        GBox2Offset(box, GVec2f{offsetX_, offsetY_});
        for (const GeoVec3& point : mark)
            GBox2ExtendByPoint(box, point);
        edgeBox_ = box;
        SetLocalBox(box);
        SetLayoutValid();
    }
    std::array<GeoVec3, 3> drawn;
    for (size_t i = 0; i < mark.size(); ++i)
        drawn[i] = GeoVec3ToGlobal(mark[i], frame);
    device.DrawPolyline(3, drawn.data());
    device.DrawLine(leader, origin);
    const GeoVec3 towardLeader = leader - origin;
    // With the leader point on the origin there is no direction to normalise, so the arrowhead is
    // left out.
    if (GeoVec3Length(towardLeader) > 0.0)
        device.DrawEndMark(leader, GeoVec3Normalized(towardLeader) * s, 1, GeoAxesInitIdentity());
    // The texts stay aligned with the model axes whatever the frame's turn.
    if (!text.empty())
        font.DrawText(device, text, GeoAxesInitAt(origin + TextOffset()));
}

GBox2 GEdgeSym::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    // A symbol that is not displayed yields an empty box, and that empty box is cached too. The
    // edge box comes from the last UpdateGeometry; nothing is laid out here.
    if (IsDisplayed()) {
        GBox2ExtendByPoint(box, GeoVec3ToLocal(Frame().origin, frame));
        GBox2ExtendByPoint(box, GeoVec3ToLocal(LeaderPoint(), frame));
        ExtendByLocalBox(box, edgeBox_, Frame(), frame);
    }
    SetCachedBox(box);
    return box;
}

GObject* GEdgeSym::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!PassesPickTests(record))
        return nullptr;
    // The fallback radius serves the box test only. The distance tests below use the tolerance as
    // given, so with a tolerance of 0 the symbol can be hit through its box alone.
    const double r = tolerance > 0.0 ? tolerance : gProgramOptions.snap_radius;
    // The edge box is stored in the symbol's own frame, so the picked point is brought there
    // before the two are compared.
    const GeoVec3 q = GeoVec3ToLocal(PickPointInPlane(pickLine), Frame());
    SetActiveHandle(0);
    GBox2 around;
    around.AroundPoint(r, q);
    const bool inBox = GeoVec3IsValid(q) && around.Intersects(edgeBox_);
    double distance = 0.0;
    GeoVec3 point;
    GeoSeg segment;
    const double toOrigin = pickLine.DistanceTo(Frame().origin);
    // The order of the branches is the priority: mark or texts, then leader point, then leader
    // line. The line ends in both points, so testing it first would hide them.
    if (toOrigin < tolerance || inBox) {
        SetActiveHandle(2);
        // A hit through the box also reports the distance to the origin, which can be larger than
        // the tolerance when the pick is on the far end of a text.
        distance = toOrigin;
        point = Frame().origin;
    } else if (const double toLeader = pickLine.DistanceTo(LeaderPoint()); toLeader < tolerance) {
        SetActiveHandle(1);
        distance = toLeader;
        point = LeaderPoint();
    } else {
        const GeoSeg line = GeoSegMakeLine(LeaderPoint(), Frame().origin);
        GeoVec3 nearest;
        const double toLine = line.DistanceToCurve(pickLine, nearest);
        if (toLine < tolerance) {
            SetActiveHandle(3);
            distance = toLine;
            point = nearest;
            segment = line;
        }
    }
    if (ActiveHandle() == 0)
        return nullptr;
    // The segment is stored only if the hit entered the list, and only for the leader line, the
    // one part with a curve to offer. The symbol is returned even when the list did not take the
    // hit.
    if (HitListInsert(record, this, distance, point, kSymbolCategory) && ActiveHandle() == 3)
        record.hitSegment = segment;
    return this;
}

void GEdgeSym::DrawPoints(GDevice& device) {
    device.DrawMarker(LeaderPoint());
    device.DrawMarker(Frame().origin);
}

void GEdgeSym::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    const GeoAxes& view = box.FrameOf(*this);
    // The bits match the handle numbers, so a window around both points gives 3, which
    // TransformSelected treats as the whole symbol.
    uint32_t bits = 0;
    if (box.ContainsPoint(GeoVec3ToGlobal(Frame().origin, view)))
        bits |= 2;
    if (box.ContainsPoint(GeoVec3ToGlobal(LeaderPoint(), view)))
        bits |= 1;
    if (bits != 0)
        box.ApplyOwnMode(this, bits);
}

void GEdgeSym::TrackHandle(const GHandleDrag& drag) {
    if (ActiveHandle() == 1) {
        // The leader point has no z of its own: only x and y are kept, as floats, and LeaderPoint
        // gives z as 0.
        leaderX_ = static_cast<float>(drag.inputPoint.x);
        leaderY_ = static_cast<float>(drag.inputPoint.y);
    } else if (ActiveHandle() == 2) {
        // Only the origin moves. The axes of the frame and the leader point stay, so the leader
        // stretches.
        MutableFrame().origin = drag.inputPoint;
    }
    Changed();
}

// ---- Transforms --------------------------------------------------------------------------------

void GEdgeSym::Move(const GeoVec3& vector) {
    // The leader point is not part of the base class's frame, so it is carried along by hand here
    // and in the other whole-symbol transforms. The test comes first so that it stays put when the
    // transform is blocked.
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Move(vector);
    leaderX_ = static_cast<float>(leaderX_ + vector.x);
    leaderY_ = static_cast<float>(leaderY_ + vector.y);
}

void GEdgeSym::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Mirror(line);
    GeoVec3 leader = LeaderPoint();
    // The mirror plane holds the line and the Z axis. For a line along X the normal is X cross Z =
    // (0, -1, 0), so y is mirrored and x is kept.
    GeoVec3MirrorInPlane(leader, GeoPlaneFromPointNormal(
                                     line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ))));
    leaderX_ = static_cast<float>(leader.x);
    leaderY_ = static_cast<float>(leader.y);
}

void GEdgeSym::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Rotate(axis, angle);
    GeoVec3 leader = LeaderPoint();
    GeoVec3RotateAboutAxis(leader, angle, axis);
    leaderX_ = static_cast<float>(leader.x);
    leaderY_ = static_cast<float>(leader.y);
}

void GEdgeSym::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Scale(centre, factor);
    GeoVec3 leader = LeaderPoint();
    GeoVec3ScaleAbout(leader, factor, centre);
    leaderX_ = static_cast<float>(leader.x);
    leaderY_ = static_cast<float>(leader.y);
}

void GEdgeSym::TransformLeader(const TransformRequest& request) {
    const GeoVec3 leader = TransformedPoint(LeaderPoint(), request);
    leaderX_ = static_cast<float>(leader.x);
    leaderY_ = static_cast<float>(leader.y);
}

void GEdgeSym::TransformOrigin(const TransformRequest& request) {
    GeoAxes& frame = MutableFrame();
    // A rotation turns the axes together with the origin, so the mark itself turns. A move or a
    // scale changes the origin alone and leaves the axes and their length as they are.
    if (request.kind == GDragMode::Rotate)
        GeoAxesRotateAboutAxis(frame, request.rotationAngle, request.rotationAxis);
    else
        frame.origin = TransformedPoint(frame.origin, request);
}

void GEdgeSym::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    // Selection bits and the active handle are merged, since both use 1 for the leader point and 2
    // for the origin. Handle 3, the leader line, sets both bits and so means the whole symbol; bit
    // 1 with handle 2 active gives 3 as well.
    const uint32_t selected = 3u & ((3u & SelectionMark()) | static_cast<uint32_t>(ActiveHandle()));
    if (selected == 1)
        TransformLeader(request);
    else if (selected == 2)
        TransformOrigin(request);
    else if (selected == 3)
        ApplyRequest(request);
    if (selected != 0)
        Changed();
}

// ---- Record ------------------------------------------------------------------------------------

void GEdgeSym::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "EDGESYM", version);
    const GeoAxes& frame = Frame();
    WriteFormatted(file, "\t     cx %9.3f cy %9.3f", frame.origin.x, frame.origin.y);
    WriteFormatted(file, "\n\t     fx %9.3f fy %9.3f", leaderX_, leaderY_);
    WriteFormatted(file, "\n\t  align %d", align_);
    // An empty text is left out of the record, so after reading, a missing key leaves the string
    // as it was before.
    if (!val1_.empty()) {
        WriteFormatted(file, "\n\t   val1 ");
        WriteQuotedText(file, val1_);
    }
    if (!val2_.empty()) {
        WriteFormatted(file, "\n\t   val2 ");
        WriteQuotedText(file, val2_);
    }
    WriteLocalHeight(file);
    // The classic keys keep no turn of the mark; a turned symbol keeps it here.
    const double angle = GeoVec3AngleXY(frame.xAxis);
    // Angles are in radians, and a tiny negative turn may come back as almost a full one. Both
    // ends are tested: 0.0004 would print as 0.000 and 6.2830 as 6.283, and neither is written.
    if (std::fabs(angle) >= kSmallestWrittenAngle &&
        std::fabs(angle - 2.0 * std::numbers::pi) >= kSmallestWrittenAngle)
        WriteFormatted(file, "\n\t  angle %9.3f", angle);
    WriteFormatted(file, "\n");
}

void GEdgeSym::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    RecordValues values;
    // This is the height for a record that names none; it has to be set before the keys are read,
    // so that a stored height can replace it.
    values.height = gProgramOptions.dimtextheight;
    if (GRecordFileVersion() < kCurrentFileVersion) {
        // The older form has no keys, so the values must be read in exactly this order: texts,
        // alignment, origin, leader point.
        val1_ = ReadQuotedText(file);
        val2_ = ReadQuotedText(file);
        align_ = static_cast<int16_t>(ReadInt(file));
        values.origin.x = ReadDouble(file);
        values.origin.y = ReadDouble(file);
        leaderX_ = ReadFloat(file);
        leaderY_ = ReadFloat(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // The keys shared by the symbols are tried first, and a key taken there has had its
            // value read. The origin, height and angle collect in values and take effect in
            // ApplyRecordValues after the loop.
            if (ReadCommonKey(key, file, values))
                return;
            if (key == "fx")
                leaderX_ = ReadFloat(file);
            else if (key == "fy")
                leaderY_ = ReadFloat(file);
            else if (key == "align")
                align_ = static_cast<int16_t>(ReadInt(file));
            else if (key == "val1")
                val1_ = ReadQuotedText(file);
            else if (key == "val2")
                val2_ = ReadQuotedText(file);
        });
    }
    ApplyRecordValues(values);
}
