// The gear rack: outline, meshing under a spur gear, handles, guides, drawing and datum snaps.
#include "shapes/GRack.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "shapes/GSpur.h"
#include "shapes/GearOutline.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A corner of the polyline before -> corner -> after rounded with the radius: the arc from the
// touching point on the first side to that on the second (empty for a radius below a hundredth
// of the tolerance, or for sides that do not turn), and the two touching points (the corner
// itself without an arc).
struct RoundedCorner {
    GeoVec3 in;
    GeoSeg arc;
    GeoVec3 out;
};

RoundedCorner RoundCorner(const GeoVec3& before, const GeoVec3& corner, const GeoVec3& after, double radius) {
    RoundedCorner result{corner, GeoSeg(), corner};
    const GeoVec3 d1 = GeoVec3Normalized(corner - before);
    const GeoVec3 d2 = GeoVec3Normalized(after - corner);
    const double turn = std::atan2(GeoVec3Cross(d1, d2).z, GeoVec3Dot(d1, d2));
    if (radius < 0.01 * gTolerance || std::fabs(turn) < GeoFineTolerance())
        return result;
    // The touching points lie r tan(turn / 2) from the corner on either side; the centre lies r
    // from the first touching point on the side the path turns to.
    const double reach = radius * std::tan(0.5 * std::fabs(turn));
    result.in = corner - d1 * reach;
    result.out = corner + d2 * reach;
    const GeoVec3 side = turn > 0.0 ? GeoVec3{-d1.y, d1.x, 0.0} : GeoVec3{d1.y, -d1.x, 0.0};
    result.arc = GeoSegMakeArcCenterStartEnd(result.in + side * radius, result.in, result.out,
                                             turn > 0.0 ? gUnitZ : -gUnitZ);
    return result;
}

void AppendLine(std::vector<GeoSeg>& chain, const GeoVec3& from, const GeoVec3& to) {
    GeoSeg line = GeoSegMakeLine(from, to);
    if (line.IsValid())
        chain.push_back(std::move(line));
}

void AppendValid(std::vector<GeoSeg>& chain, const GeoSeg& piece) {
    if (piece.IsValid())
        chain.push_back(piece);
}

} // namespace

GRack::GRack(std::string_view name) : GObjectClass(name) {
    z = 5;
    BuildShape();
}

GRack::GRack(const GearProfile& given, int32_t count, const GeoAxes& frame, std::string_view name,
             double height)
    : GObjectClass(given, count, frame, name) {
    z = std::max(count, kMinTeeth);
    const double least = (profile.c + 2.0) * profile.m;
    t = height > least ? height : (profile.c + 2.1) * profile.m;
    BuildShape();
}

GRack::GRack(const GRack& other) : GObjectClass(other), t(other.t) {
    BuildShape();
}

double GRack::Length() const {
    return z * profile.m * kPi;
}

void GRack::SetParameters(int32_t count, const GearProfile& given, double height) {
    z = count;
    profile = given;
    t = height;
    BuildShape();
}

void GRack::BuildShape() {
    MarkChanged();
    if (!AcceptToothCount(kMinTeeth))
        return;
    const GearProfile& p = profile;
    const double m = p.m;
    t = std::max(t, (p.c + 1.1) * m);
    const double tanA = std::tan(p.a);
    const double hf = (1.0 + p.c) * m;
    const double ha = (1.0 - p.k) * m;
    const double fb = 0.5 * p.f * std::cos(p.a);
    const double pitch = m * kPi;
    const double length = z * pitch;

    // The first tooth, left to right: the root line, the fillet at the flank's foot, the flank,
    // the rounding at its top and the tip; the right half is the mirror image in x = m pi / 2.
    const GeoVec3 a{0.0, t - hf, 0.0};
    const GeoVec3 b{0.25 * pitch - hf * tanA + fb, t - hf, 0.0};
    const GeoVec3 c{0.25 * pitch + ha * tanA + fb, t + ha, 0.0};
    const GeoVec3 d{0.75 * pitch - ha * tanA - fb, t + ha, 0.0};
    const RoundedCorner foot = RoundCorner(a, b, c, p.r);
    const RoundedCorner top = RoundCorner(b, c, d, p.rk);
    std::vector<GeoSeg> half;
    AppendValid(half, foot.arc);
    AppendLine(half, foot.out, top.in);
    AppendValid(half, top.arc);
    const GeoPlane middle{{0.5 * pitch, 0.0, 0.0}, gUnitX};
    std::vector<GeoSeg> tooth = half;
    GeoVec3 tipEnd = top.out;
    GeoVec3MirrorInPlane(tipEnd, middle);
    AppendLine(tooth, top.out, tipEnd);
    GearAppendMirrored(tooth, half, middle);
    GeoVec3 toothEnd = foot.in;
    GeoVec3MirrorInPlane(toothEnd, middle);

    // Along the top from the left end, tooth after tooth joined by the root lines, then down
    // the right end, back along the bottom and up the left end: clockwise.
    std::vector<GeoSeg> chain;
    chain.reserve(static_cast<size_t>(z) * (tooth.size() + 1) + 4);
    GeoVec3 last = a;
    for (int32_t i = 0; i < z; ++i) {
        const GeoVec3 shift{i * pitch, 0.0, 0.0};
        AppendLine(chain, last, foot.in + shift);
        for (const GeoSeg& piece : tooth)
            chain.push_back(piece.TranslatedCopy(shift));
        last = toothEnd + shift;
    }
    const GeoVec3 rootEnd{length, t - hf, 0.0};
    AppendLine(chain, last, rootEnd);
    AppendLine(chain, rootEnd, {length, 0.0, 0.0});
    AppendLine(chain, {length, 0.0, 0.0}, gOrigin);
    AppendLine(chain, gOrigin, a);
    GeoSeg outline = GeoSegMakeCompoundTaking(std::move(chain));
    outline.Reverse();
    SetRegionFromOutline(outline);
}

int GRack::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const int count = std::min<int>(static_cast<int>(out.size()), kHandleCount);
    const double length = Length();
    const double e = std::min(0.5 * t, length / 3.0);
    const GeoVec3 points[kHandleCount] = {
        {0.0, e, 0.0},    {e, 0.0, 0.0},    {length - e, 0.0, 0.0},
        {length, e, 0.0}, {0.0, 0.0, 0.0},  {length, 0.0, 0.0},
        {0.0, t, 0.0},    {length, t, 0.0}, {(z / 2) * profile.m * kPi, t, 0.0}};
    std::copy_n(points, count, out.begin());
    return count;
}

void GRack::TrackHandle(const GHandleDrag& drag) {
    if (activeHandle < kFormHandleDrag)
        return;
    const GeoVec3 input = drag.inputPoint;
    const double length = Length();
    const GeoVec3 p4 = placement.origin;
    const GeoVec3 p5 = GeoVec3ToGlobal({length, 0.0, 0.0}, placement);
    const GeoVec3 along = GeoVec3Normalized(placement.xAxis);
    // Parameters on the base line, measured from the bottom-left corner.
    auto onBase = [&](const GeoVec3& q) { return GeoVec3Dot(q - p4, along); };
    const double pitch = profile.m * kPi;
    switch (activeHandle) {
    case kFormHandleDrag:
        GeoAxesAlignYTo(placement, input - p4);
        break;
    case kFormHandleDrag + 1:
        GeoAxesAlignXTo(placement, input - p4);
        break;
    case kFormHandleDrag + 2:
        GeoAxesAlignXTo(placement, p5 - input);
        placement.origin = p5 - GeoVec3Normalized(placement.xAxis) * length;
        break;
    case kFormHandleDrag + 3:
        GeoAxesAlignYTo(placement, input - p5);
        placement.origin = p5 - GeoVec3Normalized(placement.xAxis) * length;
        break;
    case kFormHandleDrag + 4:
        placement.origin = input;
        break;
    case kFormHandleDrag + 5:
        placement.origin += input - p5;
        break;
    case kFormHandleDrag + 6:
        // The right end stays: the count is raised to its minimum before the left end is set.
        z = GearCountForRadius(0.5 * std::max(0.0, length - onBase(input)) / kPi, profile.m, kMinTeeth);
        placement.origin = p5 - along * (z * pitch);
        break;
    case kFormHandleDrag + 7:
        z = GearCountForRadius(0.5 * std::max(0.0, onBase(input)) / kPi, profile.m, kMinTeeth);
        break;
    case kFormHandleDrag + 8: {
        const GeoVec3 up = GeoVec3Normalized(placement.yAxis);
        const double height = GeoVec3Dot(input - p4, up);
        t = std::fabs(height);
        if (height < 0.0) {
            // Dragged below the base line: the rack turns over about it, its teeth now facing
            // the input point; the bottom-right corner becomes the origin.
            placement.origin = p5;
            GeoAxesAlignXTo(placement, p4 - p5);
        }
        break;
    }
    default:
        break;
    }
    BuildShape();
}

void GRack::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    const GeoVec3 p4 = placement.origin;
    const GeoVec3 p5 = GeoVec3ToGlobal({Length(), 0.0, 0.0}, placement);
    auto cornerGuides = [&](const GeoVec3& corner) {
        container.AddGuideStraight(corner, placement.xAxis, gTextSnapDir.Text());
        container.AddGuideStraight(corner, placement.yAxis, gTextSnapDir.Text());
        container.AddGuideHorizontal(corner);
        container.AddGuideVertical(corner);
    };
    switch (activeHandle) {
    case kFormHandleDrag:
    case kFormHandleDrag + 1:
        cornerGuides(p4);
        break;
    case kFormHandleDrag + 2:
    case kFormHandleDrag + 3:
        cornerGuides(p5);
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

std::string_view GRack::HandleSuffix(int index) const {
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
        return gTextSnapAngle.Text();
    case 4:
    case 5:
        return {};
    case 6:
    case 7:
        return gTextSnapTeeth.Text();
    case 8:
        return gTextSnapHeight.Text();
    default:
        return GPosForm::HandleSuffix(index);
    }
}

void GRack::Draw(GDevice& device) {
    GPosForm::Draw(device);
    if (!PointsShown(device))
        return;
    const double length = Length();
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    device.DrawSegment(GeoSegMakeLine({0.0, t, 0.0}, {length, t, 0.0}).TransformedCopy(placement));
    const int index = activeHandle - kFormHandleDrag;
    if (index < 0 || index >= kHandleCount)
        return;
    GeoVec3 points[kHandleCount];
    GetCharacteristicPoints(points);
    const GeoVec3 at = points[index];
    if (index <= 3) {
        const GeoVec3 corner = index <= 1 ? points[4] : points[5];
        device.DrawDirectionArrow(at, corner - at, placement);
        device.DrawPointSymbol(GeoVec3ToGlobal(corner, placement));
    } else if (index == 6 || index == 7) {
        device.DrawDirectionSymbol(at, gUnitX, placement);
    } else if (index == 8) {
        device.DrawDirectionSymbol(at, gUnitY, placement);
    }
}

void GRack::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    const double size = std::fabs(factor);
    profile.m *= size;
    profile.r *= size;
    profile.rk *= size;
    t *= size;
    GPosForm::Scale(centre, factor);
}

GObject* GRack::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    if (this == record.excludedFirst || this == record.excludedSecond || SelectedBits() != 0)
        return result;
    if (activeHandle >= kFormHandleDrag && record.hitObject == this)
        return result;
    FormCirclePick datum;
    datum.step = 0.25 * profile.m * kPi;
    datum.circle = GeoSegMakeLine({0.0, t, 0.0}, {Length(), t, 0.0}).TransformedCopy(placement);
    GeoVec3 onLine;
    datum.distance = datum.circle.DistanceToCurve(pickLine, onLine);
    if (!(datum.distance < tolerance))
        return result;
    datum.parameter = datum.circle.NearestParameter(onLine);
    datum.offPitch = std::fabs(std::fmod(datum.parameter + tolerance, datum.step) - tolerance);
    InsertCircleHit(record, datum, tolerance);
    return result;
}

bool GRack::MeshWith(const GGear& other, const GeoVec3&) {
    const auto* spur = dynamic_cast<const GSpur*>(&other);
    if (!spur || !GearProfileSameBasis(profile, other.Profile()))
        return false;
    const double m = profile.m;
    const int32_t z2 = spur->ToothCount();
    const double height = t + (0.5 * z2 + spur->Profile().x) * m;
    const GeoAxes& gear = other.GetPlacement();
    const GeoVec3 local = GeoVec3ToLocal(gear.origin, placement);
    const GeoVec3 foot = placement.origin + placement.xAxis * local.x;
    // The gear's reference circle taken about its reversed normal: the rack runs the other way.
    GeoAxes reversed = gear;
    reversed.zAxis = -gear.zAxis;
    const double s = CircleParameter(reversed, 0.5 * z2 * m, foot);
    const double pitch = m * kPi;
    placement.origin += placement.yAxis * (local.y - height) +
                        placement.xAxis * (std::fmod(s + local.x, pitch) - 0.5 * pitch);
    BuildShape();
    return true;
}
