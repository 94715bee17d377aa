// The note with leader.
#include "drafting/dimensions/GDimNote.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "drafting/DraftingTexts.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GObjectRecord.h"
#include "model/GPickHits.h"
#include "model/GPointRows.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

// Keeps an open polyline with a mark at either end, and draws, picks, transforms, writes and reads
// it. The points lie in the object's own frame with z 0, and the transforms put z back to 0 after
// they move a point. Pick leaves the points it hit as bits in handleBits_; BuildGuides and
// TransformSelected read those bits later, so a drag acts on what the last pick found. Output
// draws the bare leader, and Draw adds the point markers on top of it.
constinit const AppString gTextDraftDimNoteName{13713, "Notiz", "note"};

namespace {

constexpr GNameCounter gNoteNameCounter{1};

// Point i owns bit i of the selection and handle masks: point 3 gives 0x8. From index 32 on the
// result is 0, because shifting a 32-bit value by 32 or more is undefined; such a point is still
// drawn, but no mask can name it.
uint32_t PointBit(size_t index) {
    return index < 32 ? (1u << index) : 0u;
}

GeoVec3 FlatPoint(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// The unit vector from `from` towards `to`; zero for coincident points.
GeoVec3 UnitFrom(const GeoVec3& from, const GeoVec3& to) {
    return GeoVec3Normalized(to - from);
}

} // namespace

void GDimNoteDrawLeader(GDevice& device, std::span<const GeoVec3> points, int mark1, double size1, int mark2,
                        double size2) {
    const GeoAxes identity = GeoAxesInitIdentity();
    const size_t n = points.size();
    // The vector handed to DrawEndMark carries direction and size together. For the points (0, 0)
    // and (10, 0) with size 3 the first mark gets (-3, 0) and the last (3, 0). A single point has
    // no neighbour to take a direction from.
    if (mark1 != 0 && n >= 2)
        device.DrawEndMark(points[0], UnitFrom(points[1], points[0]) * size1, mark1, identity);
    device.DrawPolyline(static_cast<int>(n), points.data());
    if (mark2 != 0 && n >= 2)
        device.DrawEndMark(points[n - 1], UnitFrom(points[n - 2], points[n - 1]) * size2, mark2, identity);
}

GDimNote::GDimNote() : GObject(std::string_view{}) {
    style1_.SetDefaults();
    style2_.SetDefaults();
}

GDimNote::GDimNote(std::span<const GeoVec3> points, std::string_view name) : GObject(name) {
    style1_.SetDefaults();
    style2_.SetDefaults();
    style2_.marker = 0;
    points_.reserve(points.size());
    for (const GeoVec3& point : points)
        points_.push_back(FlatPoint(point.x, point.y));
}

// handleBits_ is left out on purpose of the list: a copy starts with no picked points, while
// points, styles and the local flag are taken over.
GDimNote::GDimNote(const GDimNote& other)
    : GObject(other), points_(other.points_), local_(other.local_), style1_(other.style1_),
      style2_(other.style2_) {}

std::string GDimNote::MakeDefaultName() {
    return BuildDefaultName(gTextDraftDimNoteName, gNoteNameCounter);
}

void GDimNote::SetDefaultName() {
    AssignDefaultName(gTextDraftDimNoteName, gNoteNameCounter);
}

void GDimNote::SetFirstEnd(const DimStyle& style) {
    style1_ = style;
    MarkChanged();
}

void GDimNote::SetLastEnd(const DimStyle& style) {
    style2_ = style;
    MarkChanged();
}

void GDimNote::SetLocal(bool local) {
    local_ = local;
    MarkChanged();
}

// ---- Record ---------------------------------------------------------------------------------

void GDimNote::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "DIMNOTE", version);
    WriteFormatted(file, "\t    num %2d", PointCount());
    WriteFormatted(file, "\n\t  mark1 %2d size1 %5f", style1_.marker, static_cast<double>(style1_.size));
    WriteFormatted(file, "\n\t  mark2 %2d size2 %5f", style2_.marker, static_cast<double>(style2_.size));
    WriteFormatted(file, "\n\t  local %d ", local_ ? 1 : 0);
    // Three decimals are written, so coordinates come back rounded to 0.001.
    for (const GeoVec3& point : points_)
        WriteFormatted(file, "\n\t      x %9.3f y %9.3f", point.x, point.y);
    WriteFormatted(file, "\n");
}

// Reads the keyed form from version 2 on and the older form by position, then lets the count
// decide how many points remain. Fields missing from the record keep the values the note had
// before, the local flag of an old record among them.
void GDimNote::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    // A keyed record without "num" leaves this at 0, which is a valid count, so the note then ends
    // without points.
    int64_t count = 0;
    std::vector<GeoVec3> points;
    if (GRecordFileVersion() >= 2) {
        // Rows beyond the 32nd are read and dropped.
        GPointRowReader rows(kNoteMaxPoints);
        ReadRecordSection(file, [&](const std::string& key) {
            // The row reader gets each key first and takes those that belong to a point row; only
            // what it declines is compared with the header keys.
            if (rows.Take(key, file))
                return;
            if (key == "num")
                count = ReadInt(file);
            else if (key == "mark1")
                style1_.marker = ReadInt(file);
            else if (key == "mark2")
                style2_.marker = ReadInt(file);
            else if (key == "size1")
                style1_.size = ReadFloat(file);
            else if (key == "size2")
                style2_.size = ReadFloat(file);
            else if (key == "local")
                local_ = ReadBool(file);
        });
        points = rows.Points(UINT64_MAX);
    } else {
        // The old form has no keys, so these reads must stay in exactly this order. The count is
        // clamped to 0 to 32 for the point row alone; the unclamped value is still checked below.
        count = ReadUnsigned(file);
        style1_.marker = ReadInt(file);
        style1_.size = ReadFloat(file);
        style2_.marker = ReadInt(file);
        style2_.size = ReadFloat(file);
        points = ReadCompactPointRow(file, std::clamp<int64_t>(count, 0, kNoteMaxPoints), kNoteMaxPoints);
    }
    // The count sizes the point array only when it is one a note can have; otherwise the note
    // keeps the points that were read.
    size_t kept = points.size();
    if (count >= 0 && count <= kNoteMaxPoints) {
        // With count 5 and three rows read, two points are added; with count 2 the third row is
        // dropped.
        kept = static_cast<size_t>(count);
    } else {
        GRecordReadReport(file, "DIMNOTE: point count " + std::to_string(count) + " outside 0 to " +
                                    std::to_string(kNoteMaxPoints) + "; " + std::to_string(kept) +
                                    " points kept");
    }
    // Points the count names but the record does not give stand at (0, 0).
    points.resize(kept, FlatPoint(0.0, 0.0));
    points_ = std::move(points);
    // The bits named points of the old array and would mean other ones in the new.
    handleBits_ = 0;
    MarkChanged();
}

// ---- Drawing --------------------------------------------------------------------------------

const GPen& GDimNote::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Dimension);
}

void GDimNote::Output(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    // Only the sizes fall back to the program option; the mark types are the note's own whether it
    // is local or not.
    const double size1 = local_ ? style1_.size : gProgramOptions.arrowlen;
    const double size2 = local_ ? style2_.size : gProgramOptions.arrowlen;
    GDimNoteDrawLeader(device, points_, style1_.marker, size1, style2_.marker, size2);
}

void GDimNote::Draw(GDevice& device) {
    Output(device);
    const GObject* parent = Parent();
    // Point markers belong to editing, so they appear only on a displayed, pickable note whose
    // parent is a plane or is itself shown and drawable.
    if (!IsDisplayed() || !parent || !HasFlag(GOF_PICKABLE) ||
        !(parent->HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(parent)))
        return;
    device.SetFillColour(CurrentDrawStyle().background);
    const bool emphasised = HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                            DrawMode() == GDrawMode::DRAW_BOLD2;
    const uint32_t selected = SelectedBits();
    for (size_t i = 0; i < points_.size(); ++i) {
        if (emphasised || (selected & PointBit(i)) != 0)
            device.DrawMarker(points_[i]);
    }
}

GBox2 GDimNote::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed() || points_.empty())
        return GBox2();
    GBox2 box;
    bool first = true;
    for (const GeoVec3& point : points_) {
        const GeoVec3 mapped = frame.origin + frame.xAxis * point.x + frame.yAxis * point.y;
        if (!first && !GeoVec3IsValid(mapped))
            continue;
        GBox2ExtendByPoint(box, mapped);
        first = false;
    }
    // A leader that runs straight along an axis has a box without width or height; the margin
    // gives it some extent.
    box.Grow(std::fabs(100.0 * gTolerance));
    // A plain object keeps its box itself (StoreBox of the base stores nothing); the model's
    // pick skips objects by the box they keep.
    SetCachedBox(box);
    return box;
}

// ---- Picking and selection -----------------------------------------------------------------

uint32_t GDimNote::SelectableMask() const {
    // Three points give four bits, 0xF. At 32 bits the shift would be undefined, hence the
    // separate case.
    const size_t bits = points_.size() + 1;
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

bool GDimNote::MatchesFilter(uint64_t filter) const {
    return ((filter & 0xFFFFFFFFull) & 0x1FFFFull) != 0;
}

// Tests the points first and the legs after them, collecting the bits of whatever comes within
// reach. `best` shrinks with each hit, so a later candidate must beat the earlier ones, but the
// bits of earlier hits stay set.
GObject* GDimNote::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // Cleared before the early return, so a failed or excluded pick leaves no points for a later
    // transform.
    handleBits_ = 0;
    if (this == record.excludedFirst || this == record.excludedSecond || points_.size() < 2)
        return nullptr;
    double best = tolerance;
    GeoVec3 hitPoint = gUndefinedPoint;
    GeoSeg hitLeg;
    for (size_t i = 0; i < points_.size(); ++i) {
        const double d = pickLine.DistanceTo(points_[i]);
        // Points win over legs: they are caught at 1.5 times the reach and their distance is then
        // lowered by half the tolerance. With tolerance 10 a point at 12 passes (limit 15) and
        // sets best to 7, so a leg must come closer than 7. A point at 5 or less brings best to 0
        // or below, and no leg can win any more.
        if (d < 1.5 * best) {
            best = d - tolerance / 2.0;
            hitPoint = points_[i];
            handleBits_ |= PointBit(i);
        }
    }
    for (size_t i = 1; i < points_.size(); ++i) {
        const GeoSeg leg = GeoSegMakeLine(points_[i - 1], points_[i]);
        if (!leg.IsValid())
            continue;
        GeoVec3 nearest;
        const double d = leg.DistanceToCurve(pickLine, nearest);
        // A leg hit marks both its ends, so dragging the leg moves the two together.
        if (d < best) {
            best = d;
            hitPoint = nearest;
            hitLeg = leg;
            handleBits_ |= PointBit(i - 1) | PointBit(i);
        }
    }
    if (handleBits_ == 0)
        return nullptr;
    // The leg is stored only when the list took this hit. After a hit on a point alone hitLeg is
    // still the empty segment.
    if (HitListInsert(record, this, best, hitPoint, FilterBits()))
        record.hitSegment = hitLeg;
    return this;
}

void GDimNote::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this) || box.window.IsEmpty())
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    uint32_t bits = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        // The window test works on global coordinates, while the points are stored in the note's
        // frame.
        if (box.ContainsPoint(GeoVec3ToGlobal(points_[i], frame)))
            bits |= PointBit(i);
    }
    if (bits != 0)
        box.ApplyOwnMode(this, bits);
}

void GDimNote::BuildGuides(GEditGuideContext& context) {
    GModelContainer* container = context.container;
    if (!container)
        return;
    container->AddPickFilterBits(static_cast<uint32_t>(FilterBits()));
    // Each picked point gets guides through its neighbours, which lets it be lined up with them.
    // With three points and bit 1 set they run through points 0 and 2; an end point has one
    // neighbour only.
    for (size_t i = 0; i < points_.size(); ++i) {
        if ((handleBits_ & PointBit(i)) == 0)
            continue;
        if (i > 0) {
            container->AddGuideHorizontal(points_[i - 1]);
            container->AddGuideVertical(points_[i - 1]);
        }
        if (i + 1 < points_.size()) {
            container->AddGuideHorizontal(points_[i + 1]);
            container->AddGuideVertical(points_[i + 1]);
        }
    }
}

bool GDimNote::IsFlatIn(const GeoPlane& plane) const {
    // all_of is true for an empty range, so a note without points has to be refused here.
    if (points_.empty())
        return false;
    const GeoAxes frame = GetChildFrame();
    return std::all_of(points_.begin(), points_.end(), [&](const GeoVec3& point) {
        return std::fabs(GeoVec3Dot(GeoVec3ToGlobal(point, frame) - plane.point, plane.normal)) <
               0.01 * gTolerance;
    });
}

// ---- Transforms -----------------------------------------------------------------------------

bool GDimNote::IsTransformBlocked() const {
    // A frozen parent blocks the transform unless it is a plane; the note's own fixed and
    // foreign-plane flags block it under any parent.
    const GObject* parent = Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent))
        return true;
    return HasFlag(GOF_FIXED) || HasFlag(GOF_FOREIGN_PLANE);
}

void GDimNote::Move(const GeoVec3& vector) {
    if (IsTransformBlocked())
        return;
    for (GeoVec3& point : points_)
        point = FlatPoint(point.x + vector.x, point.y + vector.y);
    MarkChanged();
}

void GDimNote::Scale(const GeoVec3& centre, double factor) {
    if (IsTransformBlocked())
        return;
    for (GeoVec3& point : points_)
        point = FlatPoint((point.x - centre.x) * factor + centre.x, (point.y - centre.y) * factor + centre.y);
    MarkChanged();
}

void GDimNote::Rotate(const GeoGrd& axis, double angle) {
    if (IsTransformBlocked())
        return;
    for (GeoVec3& point : points_) {
        // The axis may be tilted and lift the point out of the plane, so z is set back afterwards.
        GeoVec3RotateAboutAxis(point, angle, axis);
        point.z = 0.0;
    }
    MarkChanged();
}

void GDimNote::Mirror(const GeoGrd& line) {
    if (IsTransformBlocked())
        return;
    // n is the mirror line's unit normal in the plane, and each point moves by twice its signed
    // distance along it. For a line along X through the origin n is (0, -1); the point (3, 2) has
    // distance -2 and lands at (3, -2).
    const GeoVec3 n = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    for (GeoVec3& point : points_) {
        const double along = (point.x - line.origin.x) * n.x + (point.y - line.origin.y) * n.y;
        point = FlatPoint(point.x - 2.0 * along * n.x, point.y - 2.0 * along * n.y);
    }
    MarkChanged();
}

uint32_t GDimNote::TransformBits() const {
    // Joins the selected points with those of the last pick, so a point can be dragged without
    // being selected first.
    return (SelectableMask() & SelectionMark()) | handleBits_;
}

void GDimNote::TransformSelected(const TransformRequest& request) {
    if (IsTransformBlocked())
        return;
    const uint32_t bits = TransformBits();
    // With no point addressed the note is left alone and not reported as changed.
    if (bits == 0 || points_.empty())
        return;
    for (size_t i = 0; i < points_.size(); ++i) {
        if ((bits & PointBit(i)) == 0)
            continue;
        GeoVec3& point = points_[i];
        switch (request.kind) {
        case GDragMode::Move:
            point = FlatPoint(point.x + request.moveVector.x, point.y + request.moveVector.y);
            break;
        case GDragMode::Rotate:
            GeoVec3RotateAboutAxis(point, request.rotationAngle, request.rotationAxis);
            point.z = 0.0;
            break;
        case GDragMode::Scale:
            GeoVec3ScaleAbout(point, request.scaleFactor, request.scaleCentre);
            point.z = 0.0;
            break;
        default:
            break;
        }
    }
    MarkChanged();
}
