// The datum symbol: the leader layout with its bend, drawing, picking, handles, transforms and
// its record.
#include "drafting/symbols/GTolTarget.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

#include "drafting/DraftingTexts.h"
#include "drafting/fonts/GAFont.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRecordKeywords.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"

// Lays out, draws, picks, edits and stores a letter in a square whose leader ends at a target
// point. The inputs are leader point 0, dir_, the frame origin and the text height; ComputeLeader
// derives the other leader points, lastPoint_ and the frame axes from them and marks the layout
// valid. Drawing, boxing and picking call it before they read the points, while edits and drags
// clear the valid bit through Changed. Pick leaves the active handle that TrackHandle, BuildGuides
// and TransformSelected then act on. The record holds the inputs and the letter, not the derived
// points.
constinit const AppString gTextDraftTolTargetName{13705, "Bezug", "tol-target"};
constinit const AppString gTextDraftTolTargetGuideOn{13706, ".auf", ".on"};

namespace {

constexpr GNameCounter gTolTargetNameCounter{1};

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// 2 pi in single precision, the period by which a turned direction is reduced.
constexpr double kTwoPiSingle = 6.2831854820251465;

// Half the side of the square (also the letter height and the triangle size) at text height H.
double SquareHalfSide(float height) {
    // The side follows the text height at a ratio of 3 to 3.5: height 3.5 gives 3, so the square
    // is 6 wide.
    return static_cast<float>(height * 3.0f / 3.5f);
}

// 0 within the fine tolerance, else the sign.
int SignWithin(double value) {
    if (std::fabs(value) < 0.01 * gTolerance)
        return 0;
    return value > 0.0 ? 1 : -1;
}

// The direction angle of the segment's right normal (tangent x Z) at the parameter nearest the
// point.
float NormalAngleAt(const GeoSeg& segment, const GeoVec3& point) {
    // The search stays within t0 to t1, so a point beyond the segment's end takes the normal at
    // that end. A tangent along +x gives the normal (0, -1), an angle of -pi/2.
    const double t =
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, 0.01 * gTolerance);
    const GeoVec3 tangent = GeoVec3Normalized(segment.TangentAt(t));
    return static_cast<float>(GeoVec3AngleXY(GeoVec3Cross(tangent, gUnitZ)));
}

// Coincident points give the zero vector instead of a division by a zero length; the offset built
// from it then vanishes.
GeoVec3 UnitOrZero(const GeoVec3& v) {
    return GeoVec3Length(v) > 0.0 ? GeoVec3Normalized(v) : GeoVec3{};
}

} // namespace

GeoVec3 GTolTargetKneePoint(const GeoGrd& leaderLine, const GeoVec3& origin, const GeoVec3& a,
                            const GeoVec3& b) {
    // A leader line parallel to one axis has no crossing with it, so the other crossing is the
    // bend. If both are undefined the result is undefined too, which ComputeLeader tests for.
    if (!GeoVec3IsValid(a))
        return b;
    if (!GeoVec3IsValid(b))
        return a;
    // Parameters on the line are compared by sign, which tells the sides of the target apart
    // because ComputeLeader starts the line there. With the target at (0, 0), direction 45 degrees
    // and the square at (10, 4), a is (4, 4) and b is (10, 10). Both lie on the square's side and
    // a is nearer, so a is the bend.
    const double tOrigin = leaderLine.ClosestParameter(origin);
    const double tA = leaderLine.ClosestParameter(a);
    const double tB = leaderLine.ClosestParameter(b);
    if (SignWithin(tOrigin) == SignWithin(tA)) {
        if (SignWithin(tB) == SignWithin(tOrigin) && std::fabs(tB) <= std::fabs(tA))
            return b;
        return a;
    }
    return b;
}

GTolTarget::GTolTarget(std::string_view name) : GSymbol(name) {}

GTolTarget::GTolTarget(const GeoSeg& segment, const GeoVec3& target, const GeoVec3& position, char letter,
                       std::string_view name)
    : GSymbol(GeoAxesInitAt(position), name), label_(letter),
      dir_(segment.IsValid() ? NormalAngleAt(segment, target) : 1.5707964f) {
    // Only point 0 is set here; the points after it stay at zero until ComputeLeader first runs.
    leader_[0] = GVec2f{static_cast<float>(target.x), static_cast<float>(target.y)};
}

std::unique_ptr<GObject> GTolTarget::Clone() const {
    return std::unique_ptr<GObject>(new GTolTarget(*this));
}

std::string GTolTarget::MakeDefaultName() {
    return BuildDefaultName(gTextDraftTolTargetName, gTolTargetNameCounter);
}

void GTolTarget::SetDefaultName() {
    AssignDefaultName(gTextDraftTolTargetName, gTolTargetNameCounter);
}

std::string GTolTarget::GetLabel() const {
    return label_ == '\0' ? std::string() : std::string(1, label_);
}

void GTolTarget::SetLabel(std::string_view text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters beyond ASCII. The letter does not enter the leader layout,
    // so the layout stays valid.
    label_ = text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    MarkChanged();
}

void GTolTarget::SetDirection(float dir) {
    // The leader points and the square's axes depend on the direction, so the layout has to be
    // cleared. A value of kTolTargetNoDirection or more selects the vertical leader.
    dir_ = dir;
    Changed();
}

GeoVec3 GTolTarget::LeaderPoint(int index) const {
    const GVec2f& point = leader_[static_cast<size_t>(index)];
    return GeoVec3{point.x, point.y, 0.0};
}

void GTolTarget::SetLeaderPoint(int index, const GeoVec3& point) {
    leader_[static_cast<size_t>(index)] = GVec2f{static_cast<float>(point.x), static_cast<float>(point.y)};
}

template <class Change> void GTolTarget::ChangeLeaderPoints(const Change& change) {
    // The derived points are changed along with the target because LeaderPoint and SelectInRect
    // read them without computing the layout first.
    for (int i = 0; i <= lastPoint_; ++i)
        SetLeaderPoint(i, change(LeaderPoint(i)));
}

GeoAxes GTolTarget::SquareFrame() const {
    // The frame's own origin is the requested place, while a straight leader puts the square at
    // the nearest point of its line. The last leader point is therefore the centre that is really
    // drawn.
    GeoAxes square = Frame();
    square.origin = LeaderPoint(lastPoint_);
    return square;
}

// ---- Layout and drawing ------------------------------------------------------------------------

void GTolTarget::ComputeLeader() {
    // Two layouts exist. With lastPoint_ 2 the points are target, square side and centre; with
    // lastPoint_ 3 they are target, bend, square side and centre. The frame origin is only read
    // here, so repeated layouts start from the same requested place.
    if (IsLayoutValid())
        return;
    const double s = SquareHalfSide(TextHeight());
    const GeoVec3 target = LeaderPoint(0);
    const GeoVec3 origin = Frame().origin;
    GeoAxes& frame = MutableFrame();
    int last = 2;
    if (dir_ < kTolTargetNoDirection) {
        const GeoGrd line(target, GeoVec3FromAngle(dir_));
        // A square already on the line needs no bend, and both crossings would fall on its centre.
        if (line.DistanceTo(origin) >= 0.01 * gTolerance) {
            const GeoVec3 a = line.IntersectionWith(GeoGrd(origin, gUnitX));
            const GeoVec3 b = line.IntersectionWith(GeoGrd(origin, gUnitY));
            const GeoVec3 knee = GTolTargetKneePoint(line, origin, a, b);
            SetLeaderPoint(1, knee);
            // The bend lies straight beside the square: the leader meets its side there.
            if (GeoVec3IsValid(knee) && GeoDistanceXY(knee, origin) > s) {
                // At height 3.5, with the target at (0, 0), the bend at (4, 4) and the square at
                // (10, 4), the distance 6 exceeds the half side 3. Point 2 becomes (7, 4) and the
                // square stays upright at its requested place.
                last = 3;
                SetLeaderPoint(3, origin);
                SetLeaderPoint(2, origin + UnitOrZero(knee - origin) * s);
                frame.xAxis = gUnitX;
                frame.yAxis = gUnitY;
            }
        }
        // Also reached when the bend is undefined or would fall within half a side of the centre;
        // point 1, set above, is then overwritten.
        if (last == 2) {
            // The square moves onto the leader line and turns with it, by at most 45 degrees.
            const GeoVec3 foot = line.ClosestPoint(origin);
            SetLeaderPoint(2, foot);
            SetLeaderPoint(1, foot + UnitOrZero(target - foot) * s);
            const double theta = GeoVec3AngleXY(GeoVec3Cross(line.direction, gUnitZ));
            // The turn is reduced to the range from -45 up to 45 degrees, as a square looks the
            // same after each quarter turn and the letter stays nearly upright. A leader at 60
            // degrees has its normal at -30, and the turn is -30; at 30 degrees the normal is -60
            // and the turn is 30. Adding 2 pi keeps the fmod argument positive for negative
            // angles.
            const double turn = std::fmod(theta + kTwoPi + std::numbers::pi / 4.0, std::numbers::pi / 2.0) -
                                std::numbers::pi / 4.0;
            frame.xAxis = GeoVec3FromAngle(turn);
            frame.yAxis = GeoVec3Cross(gUnitZ, frame.xAxis);
        }
    } else {
        // No direction: a vertical leader to the middle of the square's lower side.
        SetLeaderPoint(2, GeoVec3{target.x, origin.y, 0.0});
        // The frame origin keeps its x, but the square is drawn above or below the target, at the
        // target's x.
        SetLeaderPoint(1, GeoVec3{target.x, origin.y - s, 0.0});
        frame.xAxis = gUnitX;
        frame.yAxis = gUnitY;
    }
    lastPoint_ = static_cast<uint16_t>(last);
    SetLayoutValid();
}

void GTolTarget::UpdateGeometry(GDevice& device) {
    const float height = TextHeight();
    const double s = SquareHalfSide(height);
    // Must come before the points and SquareFrame are read, since it sets both the leader and the
    // square's axes.
    ComputeLeader();
    std::array<GeoVec3, 4> points;
    // The loop stops before the last point, the square's centre, so that the line ends at the side
    // and does not run through the letter.
    for (int i = 0; i < lastPoint_; ++i)
        points[static_cast<size_t>(i)] = LeaderPoint(i);
    device.DrawPolyline(lastPoint_, points.data());
    // The mark's vector runs from point 1 to the target, so it follows the first leader piece,
    // with length s.
    device.DrawEndMark(LeaderPoint(0), UnitOrZero(LeaderPoint(0) - LeaderPoint(1)) * s, 5,
                       GeoAxesInitIdentity());
    const GeoAxes square = SquareFrame();
    const std::array<GeoVec3, 4> corners{
        GeoVec3ToGlobal({-s, -s, 0.0}, square), GeoVec3ToGlobal({-s, s, 0.0}, square),
        GeoVec3ToGlobal({s, s, 0.0}, square), GeoVec3ToGlobal({s, -s, 0.0}, square)};
    device.DrawPolygon(4, corners.data());
    const std::string letter = GetLabel();
    if (!letter.empty())
        SymbolFont(0, static_cast<float>(s), kTextCentre, kTextMiddle).DrawText(device, letter, square);
}

GBox2 GTolTarget::GetBoxIn(const GeoAxes& frame) {
    GBox2 box;
    if (IsDisplayed()) {
        // The points must be current before they are boxed. Point 2 of a bent leader is not added
        // because it lies on the side of the square. A symbol that is not displayed gives and
        // caches an empty box.
        ComputeLeader();
        const double s = std::fabs(SquareHalfSide(TextHeight()));
        const GeoVec3 centre = LeaderPoint(lastPoint_);
        for (const GeoVec3& corner :
             {centre + GeoVec3{-s, -s, 0.0}, centre + GeoVec3{s, s, 0.0}, LeaderPoint(0), LeaderPoint(1)})
            GBox2ExtendByPoint(box, GeoVec3ToLocal(corner, frame));
    }
    SetCachedBox(box);
    return box;
}

GObject* GTolTarget::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!PassesPickTests(record))
        return nullptr;
    ComputeLeader();
    const double s = SquareHalfSide(TextHeight());
    GeoVec3 point;
    double best = GeoSegMakeLine(LeaderPoint(0), LeaderPoint(1)).DistanceToCurve(pickLine, point);
    // Only a bent leader has a second piece; in the straight layout point 2 is already the centre.
    if (lastPoint_ == 3) {
        GeoVec3 onBend;
        const double bend = GeoSegMakeLine(LeaderPoint(1), LeaderPoint(2)).DistanceToCurve(pickLine, onBend);
        if (bend < best) {
            best = bend;
            point = onBend;
        }
    }
    const GeoAxes square = SquareFrame();
    const GeoVec3 q = GeoVec3ToLocal(
        GeoPlaneIntersectLine(GeoPlaneFromPointNormal(square.origin, gUnitZ), pickLine), square);
    // Clears the handle of an earlier pick, so that a miss below leaves none active.
    SetActiveHandle(0);
    GBox2 around;
    around.AroundPoint(tolerance, q);
    // A pick line parallel to the drawing plane has no valid crossing and cannot hit the square. A
    // hit anywhere inside counts as distance 0 and beats the leader.
    if (GeoVec3IsValid(q) && around.Intersects(GBox2FromCorners({-s, -s, 0.0}, {s, s, 0.0}))) {
        point = square.origin;
        best = 0.0;
        SetActiveHandle(2);
    }
    if (!(best < tolerance))
        return nullptr;
    // No handle yet means that the leader itself was hit.
    if (ActiveHandle() == 0)
        SetActiveHandle(3);
    if (pickLine.DistanceTo(LeaderPoint(0)) < tolerance) {
        // The target point wins over the leader and the square near it.
        best = tolerance - 0.7 * gProgramOptions.snap_radius;
        point = LeaderPoint(0);
        SetActiveHandle(1);
    }
    HitListInsert(record, this, best, point, kSymbolCategory);
    return this;
}

void GTolTarget::DrawPoints(GDevice& device) {
    device.DrawMarker(LeaderPoint(0));
    device.DrawMarker(LeaderPoint(lastPoint_));
}

void GTolTarget::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this))
        return;
    const GeoAxes& view = box.FrameOf(*this);
    // The bits equal the handle numbers of target and square, which lets TransformSelected combine
    // both.
    uint32_t bits = 0;
    if (box.ContainsPoint(GeoVec3ToGlobal(LeaderPoint(0), view)))
        bits |= 1;
    if (box.ContainsPoint(GeoVec3ToGlobal(LeaderPoint(lastPoint_), view)))
        bits |= 2;
    if (bits != 0)
        box.ApplyOwnMode(this, bits);
}

void GTolTarget::TrackHandle(const GHandleDrag& drag) {
    if (ActiveHandle() == 0)
        return;
    if (ActiveHandle() == 1) {
        // Only the input is moved; the remaining points follow in the next layout. On a guide, or
        // without a valid segment, the old direction is kept.
        SetLeaderPoint(0, drag.inputPoint);
        const bool onGuide = (drag.categoryBits & (0x20000 | 0x40000)) != 0;
        if (!onGuide && drag.segment.IsValid())
            dir_ = NormalAngleAt(drag.segment, drag.inputPoint);
    } else if (ActiveHandle() == 2) {
        MutableFrame().origin = drag.inputPoint;
    }
    Changed();
}

void GTolTarget::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    if (ActiveHandle() == 1) {
        SetGuidePickFilter(context, 0xC3F1F000u);
    } else if (ActiveHandle() == 2) {
        // The square slides along the line of the leader's first piece.
        context.container->AddGuideStraight(LeaderPoint(0), LeaderPoint(1) - LeaderPoint(0),
                                            gTextDraftTolTargetGuideOn.Text());
    }
}

// ---- Transforms --------------------------------------------------------------------------------

void GTolTarget::Move(const GeoVec3& vector) {
    // Tested here as well as in the base, because a blocked base call would otherwise leave the
    // frame in place while the leader points moved.
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Move(vector);
    ChangeLeaderPoints([&](GeoVec3 p) { return GeoVec3{p.x + vector.x, p.y + vector.y, 0.0}; });
}

void GTolTarget::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Mirror(line);
    // The mirror plane holds the line and stands upright on the drawing, so points keep their
    // height. Mirrored in a vertical line, a direction of 30 degrees becomes 150.
    const GeoPlane plane =
        GeoPlaneFromPointNormal(line.origin, GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ)));
    ChangeLeaderPoints([&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); });
    // A leader without a direction stays vertical in the mirror.
    if (dir_ < kTolTargetNoDirection) {
        GeoVec3 direction = GeoVec3FromAngle(dir_);
        GeoVec3DirMirrorInPlane(direction, plane);
        dir_ = static_cast<float>(GeoAngleOf(direction.y, direction.x));
    }
}

void GTolTarget::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Rotate(axis, angle);
    ChangeLeaderPoints([&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, angle, axis); });
    // The remainder keeps the magnitude below 2 pi, so repeated turns can never reach the value 10
    // that means no direction. The sum is rounded to single precision first and the period matches
    // it: a full turn from 0 gives exactly 0.
    if (dir_ < kTolTargetNoDirection)
        dir_ = static_cast<float>(std::fmod(static_cast<float>(dir_ + angle), kTwoPiSingle));
}

void GTolTarget::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    GSymbol::Scale(centre, factor);
    ChangeLeaderPoints([&](GeoVec3 p) {
        return GeoVec3ScaleAbout(p, factor, GeoVec3{centre.x, centre.y, 0.0});
    });
}

void GTolTarget::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    // The selection mark and the active handle are merged as bits: 1 is the target, 2 the square
    // and 3 the whole symbol. Mark 1 with handle 2 gives 3, and so does handle 3, the leader,
    // alone.
    const uint32_t selected = 3u & ((3u & SelectionMark()) | static_cast<uint32_t>(ActiveHandle()));
    if (selected == 1) {
        // The target changes alone here; dir_ stays as it was, so the leader keeps its direction.
        GeoVec3 target = LeaderPoint(0);
        if (request.kind == GDragMode::Move)
            target = target + request.moveVector;
        else if (request.kind == GDragMode::Rotate)
            GeoVec3RotateAboutAxis(target, request.rotationAngle, request.rotationAxis);
        else
            GeoVec3ScaleAbout(target, request.scaleFactor, request.scaleCentre);
        SetLeaderPoint(0, target);
    } else if (selected == 2) {
        GeoAxes& frame = MutableFrame();
        if (request.kind == GDragMode::Move)
            frame.origin = frame.origin + request.moveVector;
        else if (request.kind == GDragMode::Rotate)
            GeoAxesRotateAboutAxis(frame, request.rotationAngle, request.rotationAxis);
        else
            GeoVec3ScaleAbout(frame.origin, request.scaleFactor, request.scaleCentre);
    } else if (selected == 3) {
        ApplyRequest(request);
    }
    if (selected != 0)
        Changed();
}

// ---- Record ------------------------------------------------------------------------------------

void GTolTarget::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, "TOLTARGET", version);
    // This is the requested place, not the drawn centre, so reading the record and laying it out
    // again starts from the same input.
    WriteFormatted(file, "\t   cx %9.3f cy %9.3f", Frame().origin.x, Frame().origin.y);
    WriteFormatted(file, "\n\t   fx %9.3f fy %9.3f dir %7.4f", leader_[0].x, leader_[0].y, dir_);
    WriteFormatted(file, "\n\tlabel ");
    WriteQuotedText(file, GetLabel());
    WriteLocalHeight(file);
    WriteFormatted(file, "\n");
}

void GTolTarget::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    RecordValues values;
    // Preset because a record without a height key must still get one; a key read later replaces
    // it.
    values.height = gProgramOptions.dimtextheight;
    std::string label = "A";
    if (GRecordFileVersion() < kCurrentFileVersion) {
        // The older form has no keys, so the values must be read in exactly this order.
        label = ReadQuotedText(file);
        dir_ = ReadFloat(file);
        leader_[0].x = ReadFloat(file);
        leader_[0].y = ReadFloat(file);
        values.origin.x = ReadDouble(file);
        values.origin.y = ReadDouble(file);
    } else {
        ReadRecordSection(file, [&](const std::string& key) {
            // The square's axes follow from the leader; an angle key is not the datum's.
            if (key != "angle" && ReadCommonKey(key, file, values))
                return;
            if (key == "fx")
                leader_[0].x = ReadFloat(file);
            else if (key == "fy")
                leader_[0].y = ReadFloat(file);
            else if (key == "dir")
                dir_ = ReadFloat(file);
            else if (key == "label")
                label = ReadQuotedText(file);
        });
    }
    // An empty label becomes the letter 0, which draws an empty square; a keyed record without a
    // label keeps the preset A.
    label_ = label.empty() ? '\0' : label.front();
    ApplyRecordValues(values);
}
