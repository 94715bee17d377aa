// Text along a path: attaching and detaching, the path prepared for layout, the glyphs placed
// along it (straight texts run along a straight path of their own), the outline box, and
// dragging the insertion point from curve to curve.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "drafting/text/GText.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLink.h"
#include "model/GList.h"
#include "model/GObject.h"

namespace {

// Keeps a text tied to its path and turns the line layout into placed glyphs. Attaching stores a
// link in children_, the path's id in curveId_ and the piece in use in pathSegment_, while angle_
// holds kCurvedMark instead of an angle. RefreshPath brings these back in step after the model or
// the list changes. PlaceGlyphs takes the baseline from CurvedBaseline, or a straight one, has
// PreparePath orient and lengthen it, writes glyph positions in frame coordinates and ends in
// BuildOutline. Dragging saves the attachment first, so that leaving all curves restores it.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// How far an open path is continued at both ends before a text is laid along it.
constexpr double kPathReach = 14560.0;

// A curve object or a path (after links are followed); null for anything else.
GObject* PathObject(GObject* object, const GObject* text) {
    // Links are followed before the comparison, so a link that leads back to the text itself is
    // refused as well.
    GObject* resolved = object ? GLinkResolveChain(object) : nullptr;
    if (!resolved || resolved == text)
        return nullptr;
    if (resolved->HasRole(GObjectRole::Segment) || resolved->HasRole(GObjectRole::Path))
        return resolved;
    return nullptr;
}

// The loop of the object's region nearest to the point; for a curve object its contour.
GeoSeg PieceNearest(const GObject& object, const GeoVec3& point) {
    // A curve object has a single contour, so the point matters only for a path, whose region may
    // hold several loops.
    if (object.HasRole(GObjectRole::Segment))
        return object.GetContour();
    return GeoBerNearestSegment(object.GetRegion(), point).segment;
}

// The crossing of the vertical x = `x` with the curve nearest to height `y`; false when none.
bool VerticalCrossing(const GeoSeg& curve, double x, double y, GeoVec3& crossing) {
    const GeoSeg vertical = GeoSegMakeLine({x, y - kPathReach, 0.0}, {x, y + kPathReach, 0.0});
    bool found = false;
    for (const GeoSeg::Crossing& hit : curve.IntersectionList(vertical)) {
        // Testing `found` first keeps the caller's initial value out of the comparison. With y = 0
        // and hits at 5 and -3, the hit at -3 wins. Without a hit `crossing` stays untouched,
        // which PlaceGlyphs relies on.
        if (!found || std::fabs(hit.point.y - y) < std::fabs(crossing.y - y))
            crossing = hit.point;
        found = true;
    }
    return found;
}

} // namespace

// ---- Attaching -----------------------------------------------------------------------------------

void GText::AttachToPath(GObject* object) {
    // Cleared before the check, so an object that is no path leaves the text without a curve id
    // but with its children in place.
    curveId_ = 0;
    GObject* path = PathObject(object, &TextObject());
    if (!path)
        return;
    // The list is emptied first so that the new link is the only child RefreshPath can find. The
    // piece is not set here: callers follow up with AttachToSegment or RefreshPath.
    ReleaseChildren();
    children_.InsertOwnedAfter(GLinkMakeTo(*path));
    curveId_ = path->GetId();
}

void GText::AttachToSegment(const GeoSeg& segment) {
    pathSegment_ = segment;
    // An invalid, unbounded or zero-length segment is still stored, but direction and angle stay
    // as they were. RefreshPath uses this to detach a text without turning it.
    if (segment.IsValid() && segment.t0 > -gInfinite && segment.t1 < gInfinite &&
        std::fabs(segment.t1 - segment.t0) > gTolerance) {
        const double lo = std::min(segment.t0, segment.t1);
        const double hi = std::max(segment.t0, segment.t1);
        // The range may run backwards: t0 = 10 and t1 = 2 give lo = 2 and hi = 10. Only the
        // direction follows the curve; the insertion point is not moved onto it.
        const double t = std::clamp(
            segment.Curve().ClosestParameterInRange(frame_.origin, lo, hi, gTolerance * 0.01), lo, hi);
        SetFrameDirection(segment.TangentAt(t));
        angle_ = kCurvedMark;
    }
    // Done for unusable segments too, since losing the path also changes the layout.
    ClearBits(kLaidOut | kGeometryBuilt);
}

void GText::RefreshPath() {
    if (!IsCurved())
        return;
    // The first child that leads to a path decides; later ones are ignored.
    for (GObject* child = children_.FirstChild(); child; child = child->Next()) {
        GObject* path = PathObject(child, &TextObject());
        if (!path)
            continue;
        GeoSeg piece = PieceNearest(*path, frame_.origin);
        // An unchanged piece is not attached again, which would discard a valid layout.
        if (!piece.Equals(pathSegment_))
            AttachToSegment(piece);
        return;
    }
    // The path object is gone: the text stays where it was, in the direction it had.
    AttachToSegment(GeoSeg());
    curveId_ = 0;
    // Attaching the empty segment left kCurvedMark in angle_, so a real angle is taken from the
    // frame to make the text straight.
    angle_ = GeoVec3AngleXY(frame_.xAxis);
}

void GText::FindPathAfterRead(GObject* root) {
    if (!IsCurved() || curveId_ == 0)
        return;
    // A link that already resolves takes precedence over the stored id.
    for (GObject* child = children_.FirstChild(); child; child = child->Next())
        if (PathObject(child, &TextObject()))
            return RefreshPath();
    // The id is the fallback when no child leads to a path. If the root does not contain the
    // curve, the RefreshPath below makes the text straight and clears the id, so the model must be
    // complete by then.
    if (GObject* found = root ? root->FindById(curveId_) : nullptr; PathObject(found, &TextObject()))
        AttachToPath(found);
    RefreshPath();
}

void GText::AppendChild(std::unique_ptr<GObject> object) {
    if (!object)
        return;
    children_.InsertOwnedAfter(std::move(object));
    // The new child may be the path or a link to it. A straight text is unaffected, as RefreshPath
    // returns at once for it.
    RefreshPath();
}

GObject* GText::AppendChild(GObject* object) {
    if (!object || object == &TextObject())
        return nullptr;
    GObject* moved = children_.MoveChildAfter(object, children_.LastChild());
    if (moved)
        RefreshPath();
    return moved;
}

void GText::ReleaseChildren() {
    GObject& owner = TextObject();
    auto* parent = dynamic_cast<GList*>(owner.Parent());
    // Links are destroyed with `taken`, while other objects move into the parent's list just
    // before the text. If the owner has no parent list, they are destroyed as well.
    while (GObject* child = children_.FirstChild()) {
        std::unique_ptr<GObject> taken = children_.Unlink(child);
        if (parent && !dynamic_cast<GLink*>(taken.get()))
            parent->InsertOwnedBefore(std::move(taken), &owner);
    }
}

// ---- Dragging ------------------------------------------------------------------------------------

void GText::BeginDrag(const GeoVec3& inputPoint) {
    // Dragging starts only when the input point lies on the insertion point in x and y and its own
    // z is near 0. The attachment saved here is what Drag returns to when no curve is under the
    // cursor.
    if (std::fabs(inputPoint.x - frame_.origin.x) < gTolerance &&
        std::fabs(inputPoint.y - frame_.origin.y) < gTolerance && std::fabs(inputPoint.z) < gTolerance) {
        SetBits(kDragging);
        drag_.segment = pathSegment_;
        drag_.objectId = curveId_;
        drag_.angle = angle_;
    }
}

void GText::Drag(const GeoVec3& inputPoint, GObject* snapped) {
    if (state_ & kDragging) {
        GObject* path = PathObject(snapped, &TextObject());
        GeoSeg piece = path ? PieceNearest(*path, inputPoint) : GeoSeg();
        if (!piece.IsValid()) {
            // No usable curve under the cursor: the text returns to the state saved by BeginDrag,
            // looking the old path up by id from the root.
            SetAngle(drag_.angle);
            GObject* root = TextObject().Parent();
            while (root && root->Parent())
                root = root->Parent();
            AttachToPath(root && drag_.objectId ? root->FindById(drag_.objectId) : nullptr);
            AttachToSegment(drag_.segment);
            // AttachToSegment may just have set kCurvedMark. A saved value within one full turn is
            // a real angle and has to be put back after it.
            if (std::fabs(drag_.angle) <= kTwoPi)
                SetAngle(drag_.angle);
        } else if (!piece.Equals(pathSegment_)) {
            AttachToPath(path);
            AttachToSegment(piece);
        }
    } else if (IsCurved()) {
        // A copy, because AttachToSegment takes a reference and assigns to pathSegment_. Attaching
        // the same piece again turns the frame to the tangent nearest the present insertion point.
        GeoSeg current = pathSegment_;
        AttachToSegment(current);
    }
    RefreshPath();
}

// ---- Placement ---------------------------------------------------------------------------------

GeoVec3 GText::OffsetDirection(const GeoSeg& baseline, double t) const {
    if (font_ && font_->HasFixedAngle() && IsCurved())
        return frame_.yAxis;
    // The cross product gives the left side of the baseline: along +x, Z x X is +y. A mirrored
    // text uses -Z and gets -y.
    const GeoVec3 up = IsMirrored() ? -gUnitZ : gUnitZ;
    return GeoVec3Normalized(GeoVec3Cross(up, baseline.TangentAt(t)));
}

GeoSeg GText::PreparePath(GeoSeg path) {
    if (!font_)
        return path;
    if (std::fabs(path.t0) > GeoFineTolerance())
        path.SetInterval(path.t0, path.t1);
    if (IsCurved()) {
        const GeoVec3 tangent = path.TangentNearPoint(frame_.origin);
        // The small margin makes a vertical path count as not leftwards despite rounding. A path
        // running along -x is reversed for a normal text and kept for an inverse one. ReadingAngle
        // applies the same rule and must stay in step with it.
        const bool leftwards = tangent.x < -gTolerance * 0.01;
        if (leftwards != IsInvers())
            path.Reverse();
    }
    const double width = std::max(0.0f, maxLineWidth_);
    if (!path.IsClosed()) {
        std::vector<GeoSeg> pieces;
        // Straight pieces along the end tangents give a text longer than its path something to
        // stand on. For a width of 100, alignment 0 adds 102 after the end, 2 adds 102 before the
        // start, and other values add 51 at each end.
        const double before = font_->alignh == 0 ? 0.0 : font_->alignh == 2 ? 1.02 * width : 0.51 * width;
        const double after = font_->alignh == 0 ? 1.02 * width : font_->alignh == 2 ? 0.0 : 0.51 * width;
        if (before > gTolerance)
            pieces.push_back(
                GeoSegMakeLine(path.StartPoint() - path.StartTangent() * before, path.StartPoint()));
        pieces.push_back(path);
        if (after > gTolerance)
            pieces.push_back(GeoSegMakeLine(path.EndPoint(), path.EndPoint() + path.EndTangent() * after));
        if (pieces.size() > 1)
            path = GeoSegMakeCompound(pieces);
    } else {
        const double nearest = path.NearestParameter(frame_.origin);
        // The start is moved so that the text does not run across the seam. With height 10,
        // alignment 0 starts the loop 5 before the insertion point and 2 starts it 5 after; on a
        // centred loop of length 200 the start lies 100 away.
        GeoVec3 start = frame_.origin;
        if (font_->alignh == 0)
            start = frame_.origin - path.TangentAt(nearest) * (font_->height * 0.5);
        else if (font_->alignh == 2)
            start = frame_.origin + path.TangentAt(nearest) * (font_->height * 0.5);
        else
            start = path.PointAt(nearest + path.Length() * 0.5);
        path.SetClosedStart(start);
    }
    // The fit may deviate by one hundredth of the text height; if it fails, the exact path stays
    // in use.
    GeoSeg fitted = GeoSegApproximateArcs(path, font_->height * 0.01);
    if (fitted.IsValid())
        path = std::move(fitted);
    // Set last, because reversing and fitting may change the tangent, and glyph positions are
    // later expressed in this frame.
    if (IsCurved()) {
        if (font_->HasFixedAngle())
            SetFrameDirection({std::cos(font_->tangle), std::sin(font_->tangle), 0.0});
        else
            SetFrameDirection(path.TangentNearPoint(frame_.origin));
    }
    return path;
}

GeoSeg GText::CurvedBaseline() const {
    if (!IsCurved())
        return GeoSeg();
    GeoSeg baseline = pathSegment_;
    // Only open paths are lengthened. A closed one is instead replaced by its parallel through the
    // insertion point. An empty result tells callers that there is no usable path.
    if (baseline.IsValid() && !baseline.IsClosed())
        baseline.ExtendBothEnds(kPathReach);
    if (!baseline.IsValid() || std::fabs(baseline.t1 - baseline.t0) <= gTolerance)
        return GeoSeg();
    if (baseline.IsClosed())
        baseline = baseline.ParallelCopy(frame_.origin);
    return baseline;
}

double GText::ReadingAngle() const {
    if (font_ && font_->HasFixedAngle())
        return font_->tangle;
    // The tangent PreparePath takes, before the path is fitted by lines and arcs.
    const GeoSeg baseline = CurvedBaseline();
    // Without a baseline the direction is +x, giving angle 0, or half a turn for an inverse text.
    GeoVec3 tangent = baseline.IsValid() ? baseline.TangentNearPoint(frame_.origin) : gUnitX;
    const bool leftwards = tangent.x < -gTolerance * 0.01;
    if (leftwards != IsInvers())
        tangent = tangent * -1.0;
    return GeoVec3AngleXY(tangent);
}

void GText::PlaceGlyphs() {
    if (glyphs_.empty() || text_.empty() || !font_)
        return;
    GeoSeg baseline = CurvedBaseline();
    if (!baseline.IsValid()) {
        // The lower bounds keep the straight baseline from shrinking to nothing when the line
        // width is zero.
        const double width = std::max<double>({maxLineWidth_, font_->height, gTolerance});
        // A curved text without a usable path has only the mark in angle_, which is no angle, so
        // it is laid horizontally.
        const double direction = IsCurved() ? 0.0 : angle_;
        SetFrameDirection({std::cos(direction), std::sin(direction), 0.0});
        baseline = GeoSegMakeLine(frame_.origin - frame_.xAxis * width, frame_.origin + frame_.xAxis * width);
    }
    // PreparePath may turn frame_, so the line points below must be computed after it.
    const GeoSeg prepared = PreparePath(std::move(baseline));

    const float firstOffset = lineOffsets_.empty() ? 0.0f : lineOffsets_[0];
    const auto linePoint = [&](uint32_t line) { return frame_.origin + frame_.yAxis * lineOffsets_[line]; };
    uint32_t line = 0;
    double s0 = 0.0, s1 = 0.0;
    GeoSeg firstLine;
    if (font_->HasFixedAngle() && IsCurved()) {
        // Upright glyphs: each stands where the vertical through its x meets the path, moved to
        // the line's height, in the text frame.
        const GeoVec3 p = linePoint(0);
        GeoSeg local = prepared.TranslatedCopy(p - prepared.NearestPoint(frame_.origin));
        local.TransformToFrame(frame_);
        double xMin = 0.0, xMax = 0.0;
        bool any = false;
        double lineShift = 0.0;
        for (size_t i = 0; i < text_.size(); ++i) {
            // text_ and glyphs_ share one index, and a null glyph is skipped. A newline at the
            // very end opens no further line.
            if (text_[i] == '\n' && i + 1 < text_.size()) {
                ++line;
                // Every line is looked up on the first line's path and then moved to its own
                // height. With offsets 0 and -12, a glyph at lineY -12 is searched at height 0 and
                // its crossing lowered by 12.
                lineShift = lineOffsets_[line] - firstOffset;
                continue;
            }
            GGlyph* glyph = glyphs_[i].get();
            if (!glyph)
                continue;
            // Starts as the plain layout position, which the glyph keeps when its vertical misses
            // the path.
            GeoVec3 crossing{glyph->lineX, glyph->lineY, 0.0};
            const GeoVec3 shifted{glyph->lineX, glyph->lineY - lineShift, 0.0};
            if (VerticalCrossing(local, glyph->lineX, shifted.y, crossing))
                crossing.y += lineShift;
            glyph->x = static_cast<float>(crossing.x);
            glyph->y = static_cast<float>(crossing.y);
            glyph->angle = 0.0f;
            xMin = any ? std::min(xMin, double(glyph->x - glyph->left)) : glyph->x - glyph->left;
            xMax = any ? std::max(xMax, double(glyph->x + glyph->right)) : glyph->x + glyph->right;
            any = true;
        }
        firstLine = prepared.ParallelCopy(p);
        const double sP = firstLine.NearestParameter(p);
        s0 = s1 = sP;
        GeoVec3 atMin, atMax;
        const GeoSeg global = firstLine;
        GeoSeg localFirst = firstLine;
        localFirst.TransformToFrame(frame_);
        // Both edges must meet the path. Otherwise s0 and s1 stay equal and BuildOutline builds no
        // outline.
        if (any && VerticalCrossing(localFirst, xMin, firstOffset, atMin) &&
            VerticalCrossing(localFirst, xMax, firstOffset, atMax)) {
            s0 = global.NearestParameter(GeoVec3ToGlobal(atMin, frame_));
            s1 = global.NearestParameter(GeoVec3ToGlobal(atMax, frame_));
        }
    } else {
        // Glyphs that follow the path: line by line along the path's parallel through the line's
        // start, each at the arc length of its x from there.
        // On a closed path the lines are anchored at its start, which the preparation put
        // where the alignment asks: just before the insertion point (left), just after it
        // (right), or half the loop away (centred).
        const bool closed = prepared.IsClosed();
        const auto anchor = [&](const GeoSeg& base, const GeoVec3& point) {
            return closed ? base.t0 : base.NearestParameter(point);
        };
        GeoSeg lineBase = prepared.ParallelCopy(linePoint(0));
        double s = anchor(lineBase, linePoint(0));
        firstLine = lineBase;
        s0 = s1 = s;
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n' && i + 1 < text_.size()) {
                ++line;
                lineBase = prepared.ParallelCopy(linePoint(line));
                s = anchor(lineBase, linePoint(line));
                continue;
            }
            GGlyph* glyph = glyphs_[i].get();
            if (!glyph || !lineBase.IsValid())
                continue;
            // With the line starting at s = 50, a glyph at lineX 12 stands at 62 along the path.
            const double t = s + glyph->lineX;
            const GeoVec3 local = GeoVec3ToLocal(lineBase.PointAt(t), frame_);
            const GeoVec3 tangent = GeoVec3DirToLocal(lineBase.TangentAt(t), frame_);
            // A proper tangent has length 1; one shorter than 0.5 has no usable direction, so the
            // glyph is left unturned.
            double turn = GeoVec3Length(tangent) > 0.5 ? std::atan2(tangent.y, tangent.x) : 0.0;
            if (std::fabs(turn) > kTwoPi)
                turn = 0.0;
            glyph->x = static_cast<float>(local.x);
            glyph->y = static_cast<float>(local.y);
            glyph->angle = static_cast<float>(turn);
            // Only the first line sets the range of the outline, because the box heights account
            // for the others. The range begins at the anchor and so always includes it.
            if (line == 0) {
                s0 = std::min(s0, t - glyph->left);
                s1 = std::max(s1, t + glyph->right);
            }
        }
    }
    // Box heights count from the insertion point, but this baseline runs at firstOffset. With
    // firstOffset -8 and ymin -10, the lower edge lies 2 below the baseline, which is -10 again.
    BuildOutline(firstLine, s0, s1, -firstOffset);
}

void GText::BuildOutline(const GeoSeg& baseline, double s0, double s1, double offset) {
    // Everything is reset before the checks, so an early return leaves empty guides and every
    // reference point on the insertion point.
    outline_ = GeoBer();
    baselineGuide_ = GeoSeg();
    originGuide_ = GeoSeg();
    for (GeoVec3& point : refPoints_)
        point = frame_.origin;
    if (!font_ || !baseline.IsValid() || std::fabs(s1 - s0) < gTolerance * 0.01 ||
        font_->height < gTolerance * 0.01)
        return;
    // Two samples per text height along the baseline, so that the box follows a curved path.
    const int count = std::max(1, 2 * static_cast<int>(std::fabs(s1 - s0) / font_->height));
    std::vector<GeoVec3> lower, upper;
    lower.reserve(count + 1);
    upper.reserve(count + 1);
    double lastParameter = -gInfinite;
    // A length of 100 at height 10 gives 20 steps and 21 sample positions.
    for (int i = 0; i <= count; ++i) {
        const double t = s0 + (s1 - s0) * i / count;
        // Keeps the samples strictly increasing. The first always passes, so `lower` and `upper`
        // are never empty when their ends are read below.
        if (t <= lastParameter)
            continue;
        lastParameter = t;
        const GeoVec3 p = baseline.PointAt(t);
        const GeoVec3 d = OffsetDirection(baseline, t);
        lower.push_back(p + d * (box_.ymin + offset));
        upper.push_back(p + d * (box_.ymax + offset));
    }
    std::vector<GeoSeg> sides;
    std::vector<GeoVec3> ring(lower);
    // The ring runs forwards along the lower edge, back along the upper one and closes at its
    // first point. One step gives four corners and four sides.
    ring.insert(ring.end(), upper.rbegin(), upper.rend());
    ring.push_back(ring.front());
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        if (GeoVec3Distance(ring[i], ring[i + 1]) > gTolerance * 0.01)
            sides.push_back(GeoSegMakeLine(ring[i], ring[i + 1]));
    // Sides of almost no length were dropped, and fewer than three cannot enclose an area, so
    // outline_ then stays empty.
    if (sides.size() >= 3) {
        GeoSeg loop = GeoSegMakeCompound(sides);
        loop.MakeCounterClockwise();
        outline_ = GeoBer(loop);
    }
    // Corners are stored as lower start, lower end, upper start, upper end, which is not the order
    // around the ring. SelectTextInRect tests these four.
    refPoints_[1] = lower.front();
    refPoints_[2] = lower.back();
    refPoints_[3] = upper.front();
    refPoints_[4] = upper.back();
    baseline.SubSegment(s0, s1, baselineGuide_);
    refPoints_[5] = baseline.PointAt(s0);
    refPoints_[6] = baseline.PointAt(s1);
    const GeoVec3 d = OffsetDirection(baseline, baseline.NearestParameter(frame_.origin));
    // No offset is added here, because the heights are taken directly from the insertion point
    // instead of from the first line's baseline.
    refPoints_[7] = frame_.origin + d * box_.ymin;
    refPoints_[8] = frame_.origin + d * box_.ymax;
    originGuide_ = GeoSegMakeLine(refPoints_[7], refPoints_[8]);
}
