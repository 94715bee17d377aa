// The raster picture: its handles, sizing at the first draw, drawing through the image cache,
// picking, window selection, transforms and handle drags, and the embedded data table.
#include "model/GImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

namespace {

// Function-local, so the table is built at its first use, even when that comes during static
// initialisation.
std::vector<std::string>& DataTable() {
    static std::vector<std::string> table;
    return table;
}

// Foot of the point on the line through a and b.
GeoVec3 FootOn(const GeoVec3& a, const GeoVec3& b, const GeoVec3& point) {
    // Drops the part of point - a that is square to the line: for a (0,0), b (10,0) and point
    // (3,4) the dot product is 3 and the foot (3,0). The foot may lie beyond a or b.
    const GeoVec3 u = GeoVec3Normalized(b - a);
    return a + u * GeoVec3Dot(point - a, u);
}

} // namespace

int32_t GImageDataAdd(std::string text) {
    DataTable().push_back(std::move(text));
    // The first text gets index 0, which leaves -1 free to mean a picture without embedded data.
    return static_cast<int32_t>(DataTable().size() - 1);
}

// The pointer holds only until the next GImageDataAdd, since a growing vector may move its
// strings. Keep the index, not the pointer.
const std::string* GImageDataAt(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= DataTable().size())
        return nullptr;
    return &DataTable()[static_cast<size_t>(index)];
}

int32_t GImageDataCount() {
    return static_cast<int32_t>(DataTable().size());
}

// ---- Construction -----------------------------------------------------------------------------

GImage::GImage(std::string_view name) : GObjectClass(name) {
    UpdateCorners();
}

GImage::GImage(const GeoAxes& frame, double size, std::string_view fileName, std::string_view name)
    : GObjectClass(name), frame_(frame), fileName_(fileName) {
    // Negative extents mark a picture not sized yet; SizeFromAspect replaces them once the cache
    // knows the proportions. A size of 10 stores -7.07 twice, whose hypotenuse gives the 10 back.
    length_ = width_ = -size / std::sqrt(2.0);
    angle_ = GeoVec3AngleXY(frame_.xAxis);
    UpdateCorners();
}

// The handles are computed afresh and the hover handle starts at 0, so a copy made during a drag
// is not itself being dragged.
GImage::GImage(const GImage& other)
    : GObjectClass(other), frame_(other.frame_), length_(other.length_), width_(other.width_),
      aspect_(other.aspect_), ratio_(other.ratio_), fix_(other.fix_), angle_(other.angle_),
      opacity_(other.opacity_), givenCache_(other.givenCache_), dataIndex_(other.dataIndex_),
      fileName_(other.fileName_) {
    UpdateCorners();
}

GImage::~GImage() {
    ReleaseKey();
    if (GRoot* root = TopRoot())
        root->ForgetImage(this);
}

const GPen& GImage::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Segment);
}

// ---- Accessors --------------------------------------------------------------------------------

void GImage::UpdateCorners() {
    MarkChanged();
    const GeoVec3& o = frame_.origin;
    const GeoVec3& x = frame_.xAxis;
    const GeoVec3& y = frame_.yAxis;
    // The shorter side sets the offset, so two rotation handles on one edge never meet: with sides
    // 10 and 5 it is 2, and those on the short edge sit at 2 and 3.
    const double s = 0.4 * std::min(std::abs(length_), std::abs(width_));
    auto& p = handles_;
    p[0] = o;
    p[1] = o + x * length_;
    p[2] = o + x * length_ + y * width_;
    p[3] = o + y * width_;
    p[4] = p[0] + x * s;
    p[5] = p[0] + y * s;
    p[6] = p[1] - x * s;
    p[7] = p[1] + y * s;
    p[8] = p[2] - x * s;
    p[9] = p[2] - y * s;
    p[10] = p[3] + x * s;
    p[11] = p[3] - y * s;
    p[12] = GeoVec3Midpoint(p[0], p[1]);
    p[13] = GeoVec3Midpoint(p[1], p[2]);
    p[14] = GeoVec3Midpoint(p[2], p[3]);
    p[15] = GeoVec3Midpoint(p[3], p[0]);
}

// The reference goes back to keyCache_ and not to CacheForNewKey(), which may name another cache
// by now. A second call does nothing, as the key is 0 after the first.
void GImage::ReleaseKey() {
    if (cacheKey_ != 0 && keyCache_)
        keyCache_->Release(cacheKey_);
    cacheKey_ = 0;
    keyCache_.reset();
}

std::shared_ptr<GImageList> GImage::CacheForNewKey() const {
    if (givenCache_)
        return givenCache_;
    const GModelContainer* container = GObjectKernova(this);
    return container ? container->ImageList() : nullptr;
}

// Does nothing before a key is held; Acquire receives the angle, opacity and ratio of that moment,
// so earlier changes are not lost.
void GImage::SendTransform() {
    if (keyCache_)
        keyCache_->SetTransform(cacheKey_, GImageRendering{angle_, opacity_, ratio_});
}

bool GImage::SetFileName(std::string_view text) {
    if (text == fileName_)
        return true;
    MarkChanged();
    fileName_ = text;
    // The data index is dropped along with the key, else the next Acquire would be handed the old
    // embedded data with the new name. Extents already set stay, so the new picture is drawn into
    // the same rectangle.
    ReleaseKey();
    dataIndex_ = -1;
    return false;
}

// Measured between corners, so it is positive even while length_ still holds the negative mark of
// an unsized picture.
double GImage::DisplayedLength() const {
    return GeoVec3Distance(handles_[1], handles_[0]);
}

double GImage::DisplayedWidth() const {
    return GeoVec3Distance(handles_[3], handles_[0]);
}

void GImage::SetLength(double value) {
    // A value of 0 or more also ends the unsized state, because SizeFromAspect acts only while
    // both extents are negative.
    length_ = std::abs(value);
    UpdateCorners();
}

void GImage::SetWidth(double value) {
    width_ = std::abs(value);
    UpdateCorners();
}

void GImage::SetRatio(double value) {
    ratio_ = value;
    UpdateCorners();
}

void GImage::SetOpacity(double value) {
    // Differences within the tolerance are dropped, which spares the cache a new rendering. The
    // corners do not depend on the opacity, so UpdateCorners is not needed.
    if (std::abs(value - opacity_) <= GeoFineTolerance())
        return;
    MarkChanged();
    opacity_ = value;
    SendTransform();
}

void GImage::SetFrame(const GeoAxes& frame) {
    // The test needs the old axis, so it comes before frame_ is overwritten. A frame that only
    // moves keeps its angle and costs no new rendering.
    if (!GeoVec3NearlyEqual(frame.xAxis, frame_.xAxis)) {
        angle_ = GeoVec3AngleXY(frame.xAxis);
        SendTransform();
    }
    frame_ = frame;
    UpdateCorners();
}

void GImage::RefreshBitmap() {
    SendTransform();
}

// ---- Notification and regeneration --------------------------------------------------------------

void GImage::Notify(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_REGENERATED)
        Regenerate(notification.container);
    else
        GObject::Notify(notification);
}

void GImage::Regenerate(GModelContainer*) {
    ReleaseKey();
}

// ---- Boxes and drawing --------------------------------------------------------------------------

GBox2 GImage::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    // The handles are refreshed before use; Draw relies on this too, as it calls this method first
    // and ignores the box.
    UpdateCorners();
    GBox2 box = GBox2FromPoint(GeoVec3ToGlobal(handles_[0], frame));
    for (int i = 1; i < 4; ++i) {
        const GeoVec3 mapped = GeoVec3ToGlobal(handles_[static_cast<size_t>(i)], frame);
        if (GeoVec3IsValid(mapped))
            GBox2ExtendByPoint(box, mapped);
    }
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

// Runs once per picture, since the extents it sets are positive. It must follow the acquiring of a
// key, for the aspect is asked of the cache by key.
void GImage::SizeFromAspect() {
    // A ratio of 0 (a damaged file) has no proportions to size by.
    if (!keyCache_ || std::abs(aspect_) < GeoFineTolerance() || length_ >= 0.0 || width_ >= 0.0 ||
        std::abs(ratio_) < GeoFineTolerance())
        return;
    const double aspect = keyCache_->Aspect(cacheKey_);
    if (std::abs(aspect) < GeoFineTolerance())
        return;
    aspect_ = aspect;
    // The two roots are reciprocal, so the area is h squared and length / width is aspect / ratio.
    // With size 10, ratio 1 and aspect 4, h is 10, the length 20 and the width 5: area 100.
    const double h = std::hypot(length_, ratio_ * width_);
    length_ = h * std::sqrt(std::abs(aspect_ / ratio_));
    width_ = h * std::sqrt(std::abs(ratio_ / aspect_));
    UpdateCorners();
}

void GImage::Draw(GDevice& device) {
    if (GRoot* root = TopRoot(); root && !root->IsDrawingImages())
        return;
    GetBoxIn(device.GetViewFrame());
    device.SwapPen(GetEffectivePen());
    device.SetFillColour(GColour{255, 255, 255, 255});
    // Without a cache the key stays 0 and the next draw tries again; the outline and handles below
    // are still drawn.
    if (cacheKey_ == 0) {
        keyCache_ = CacheForNewKey();
        if (keyCache_)
            cacheKey_ = keyCache_->Acquire(fileName_, dataIndex_, aspect_, length_, width_,
                                           GImageRendering{angle_, opacity_, ratio_});
    }
    // Comes before DrawImage because it may change the corners the picture is drawn into.
    SizeFromAspect();
    if (keyCache_)
        keyCache_->DrawImage(device, Corners(), cacheKey_);

    const bool selected = SelectedBits() != 0;
    const bool emphasised = HasDisplay(GDF_EMPHASISED) || DrawMode() == GDrawMode::DRAW_BOLD ||
                            DrawMode() == GDrawMode::DRAW_BOLD2;
    if (selected || emphasised)
        device.DrawPolygon(4, handles_.data());
    // A frozen picture can show its outline but no handles, in line with Pick, which offers none
    // on it.
    if (GObjectIsFrozen(this))
        return;
    if (selected || emphasised)
        for (int i = 0; i < 4; ++i)
            device.DrawMarker(handles_[static_cast<size_t>(i)]);
    const GModelContainer* container = device.GetModeler() ? device.GetModeler()->Container() : nullptr;
    if (!emphasised || !container || (container->ModeByte() & 1u) != 0)
        return;
    // A selected picture shows just its corners, the same ones Pick accepts through IsRestricted,
    // yet the symbol for the hover handle is still drawn below.
    if (!selected)
        for (int i = 4; i < kImageHandleCount; ++i)
            device.DrawMarker(handles_[static_cast<size_t>(i)]);
    const auto& p = handles_;
    const GeoAxes identity;
    const int hover = hoverHandle_ - kImageHandleFirst;
    if (hover >= 0 && hover < 4) {
        const size_t corner = static_cast<size_t>(hover);
        // Adding 2 modulo 4 gives the opposite corner, so the symbol lies on the diagonal along
        // which TrackHandle scales.
        device.DrawDirectionSymbol(p[corner], p[(corner + 2) % 4] - p[corner], identity);
    } else if (hover >= 4 && hover < 12) {
        const size_t corner = static_cast<size_t>(CornerOfHandle(hoverHandle_));
        const size_t handle = static_cast<size_t>(hover);
        device.DrawDirectionArrow(p[handle], p[corner] - p[handle], identity);
        device.DrawPointSymbol(p[corner]);
    } else if (hover == 12 || hover == 14) {
        device.DrawDirectionSymbol(p[static_cast<size_t>(hover)], p[2] - p[1], identity);
    } else if (hover == 13 || hover == 15) {
        device.DrawDirectionSymbol(p[static_cast<size_t>(hover)], p[1] - p[0], identity);
    }
}

int GImage::CornerOfHandle(int32_t handle) {
    const int index = handle - kImageHandleFirst;
    if (index < 4)
        return index;
    // Two handles share a corner: id 107 is index 7 and gives (7 - 4) / 2 = 1. Edge middles would
    // give 4 or more, so callers must keep them out.
    return (index - 4) / 2;
}

bool GImage::IsFlatIn(const GeoPlane& plane) const {
    const GeoAxes mapped = GeoAxesComposeCopy(frame_, GetChildFrame());
    const GeoVec3& n = plane.normal;
    if (std::abs(n.x) < 1e8 && std::abs(n.y) < 1e8 && std::abs(n.z) < 1e8)
        return true;
    const GeoVec3& z = mapped.zAxis;
    return std::abs(GeoPlaneDistanceToPoint(plane, mapped.origin)) <= GeoFineTolerance() &&
           std::abs(z.x) < 1e8 && std::abs(z.y) < 1e8 && std::abs(z.z) < 1e8;
}

// ---- Picking and selection --------------------------------------------------------------------

bool GImage::IsRestricted() const {
    const GModelContainer* container = GObjectKernova(this);
    return SelectedBits() != 0 || (container && (container->ModeByte() & 1u) != 0);
}

// Tries the handles first, then the edges, then, for a selected picture, the inside. Side effect:
// the hover handle is set or cleared here, and that decides whether TrackHandle or
// TransformSelected acts on a later drag.
GObject* GImage::Pick(const GeoGrd& pickLine, double, PickHit& record) {
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this))
        return nullptr;
    const double radius = record.catchRadius;
    // A candidate must be nearer than 1.1 catch radii and then nearer than the best so far; on a
    // tie the earlier one stays.
    double best = 1.1 * radius;
    const GeoVec3 groundPoint = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), pickLine);
    const bool selected = SelectedBits() != 0;
    GeoVec3 snap = gUndefinedPoint;
    double distance = 0.0;
    GeoSeg hitSegment;

    int handle = -1;
    if (!GObjectIsFrozen(this)) {
        const int count = IsRestricted() ? 4 : kImageHandleCount;
        for (int i = 0; i < count; ++i) {
            const double d = pickLine.DistanceTo(handles_[static_cast<size_t>(i)]);
            if (d < best) {
                handle = i;
                best = d;
                snap = handles_[static_cast<size_t>(i)];
            }
        }
    }
    if (handle >= 0) {
        // A selected picture keeps the hover handle it had, so a handle hit on it does not start a
        // handle drag by itself.
        if (!selected)
            hoverHandle_ = handle + kImageHandleFirst;
    } else {
        int edge = -1;
        int leftCount = 0;
        GeoSeg edges[4];
        for (int i = 0; i < 4; ++i) {
            GeoSeg& side = edges[i];
            side =
                GeoSegMakeLine(handles_[static_cast<size_t>(i)], handles_[static_cast<size_t>((i + 1) % 4)]);
            if (side.SideOfPoint(groundPoint) > 0)
                ++leftCount;
            // The middle is tested before the whole edge and skips that test when it wins. The
            // nearest point of an edge is never farther than its middle, so otherwise the middle
            // would hardly ever be snapped to.
            const double d1 = pickLine.DistanceTo(side.MidPoint());
            if (d1 < best) {
                edge = i;
                best = d1;
                snap = side.MidPoint();
                continue;
            }
            GeoVec3 onEdge;
            const double d2 = side.DistanceToCurve(pickLine, onEdge);
            if (d2 < best) {
                edge = i;
                best = d2;
                snap = onEdge;
            }
        }
        if (edge >= 0) {
            hitSegment = edges[edge];
            // Puts edge hits between -3 and -1.9 radii, apart from the 0 of a handle and the +1
            // radius of the inside: with radius 5 and best 2 it is -13.
            distance = best - 3.0 * radius;
        }
        // A ground point on the positive side of all four edges counts as inside and replaces the
        // snap of an edge hit. Raising edge to 0 lets a hit without an edge pass the test below;
        // hitSegment then stays empty.
        if (selected && leftCount == 4 && GeoVec3IsValid(groundPoint)) {
            snap = groundPoint;
            distance = radius;
            edge = std::max(edge, 0);
        }
        // Cleared even when nothing is hit, so a handle from an earlier pick does not linger.
        hoverHandle_ = 0;
        if (edge < 0)
            return nullptr;
    }
    if (HitListInsert(record, this, distance, snap))
        record.hitSegment = hitSegment;
    return this;
}

void GImage::SelectInRect(SelectionBox& box) {
    if (!GObjectPassesSelectionTests(this) || box.window.IsEmpty())
        return;
    const GeoAxes& frame = box.FrameOf(*this);
    for (int i = 0; i < 4; ++i)
        if (!box.ContainsPoint(GeoVec3ToGlobal(handles_[static_cast<size_t>(i)], frame)))
            return;
    box.Apply(this, 0xFFFFFFFFu, box.mode);
}

// ---- Transforms -------------------------------------------------------------------------------

void GImage::Move(const GeoVec3& vector) {
    if (GObjectIsFrozen(this))
        return;
    // A shift leaves the angle alone, so the cache needs no new parameters.
    frame_.origin += vector;
    UpdateCorners();
}

void GImage::TransformSelected(const TransformRequest& request) {
    // While a handle is held the drag belongs to TrackHandle, which has the opposite test; without
    // this both would change the frame.
    if (GObjectIsFrozen(this) || hoverHandle_ >= kImageHandleFirst)
        return;
    switch (request.kind) {
    case GDragMode::Move:
        frame_.origin += request.moveVector;
        break;
    case GDragMode::Rotate:
        // angle_ is left behind here; ApplyHandle brings it into line with the frame and tells the
        // cache.
        GeoAxesRotateAboutAxis(frame_, request.rotationAngle, request.rotationAxis);
        break;
    case GDragMode::Scale:
        GeoVec3ScaleAbout(frame_.origin, request.scaleFactor, request.scaleCentre);
        length_ *= request.scaleFactor;
        width_ *= request.scaleFactor;
        break;
    }
    UpdateCorners();
}

void GImage::Mirror(const GeoGrd& line) {
    if (GObjectIsFrozen(this))
        return;
    // The mirror plane holds the line and the Z direction: a line along X gives the normal
    // (0,-1,0), so Y values change sign about the line.
    const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(line.direction, gUnitZ));
    GeoAxesMirrorInPlane(frame_, GeoPlaneFromPointNormal(line.origin, normal));
    angle_ = GeoVec3AngleXY(frame_.xAxis);
    SendTransform();
    UpdateCorners();
}

void GImage::Rotate(const GeoGrd& axis, double angle) {
    if (GObjectIsFrozen(this))
        return;
    GeoVec3RotateAboutAxis(frame_.origin, angle, axis);
    // The origin turns as a point about the axis, the three axes as directions, for which the
    // position of the axis does not matter.
    GeoVec3RotateDirAboutAxis(frame_.xAxis, angle, axis);
    GeoVec3RotateDirAboutAxis(frame_.yAxis, angle, axis);
    GeoVec3RotateDirAboutAxis(frame_.zAxis, angle, axis);
    if (std::abs(angle) >= GeoFineTolerance()) {
        angle_ = GeoVec3AngleXY(frame_.xAxis);
        SendTransform();
    }
    UpdateCorners();
}

void GImage::Scale(const GeoVec3& centre, double factor) {
    if (GObjectIsFrozen(this))
        return;
    frame_.origin = centre + (frame_.origin - centre) * factor;
    length_ *= factor;
    width_ *= factor;
    UpdateCorners();
}

// Catches up the angle that TrackHandle and TransformSelected leave stale, so that those steps
// need not ask the cache for a rendering each time.
void GImage::ApplyHandle(const GHandleDrag&) {
    const double a = GeoVec3AngleXY(frame_.xAxis);
    if (std::abs(a - angle_) > GeoFineTolerance()) {
        MarkChanged();
        angle_ = a;
        SendTransform();
    }
}

// Negating an axis and its extent together leaves their product, and so all four corners,
// unchanged: X (1,0) with length -4 becomes (-1,0) with 4. Z turns with each flip to keep the
// handedness; two flips restore it.
void GImage::NormaliseExtents() {
    if (length_ < 0.0) {
        frame_.xAxis = -frame_.xAxis;
        frame_.zAxis = -frame_.zAxis;
        length_ = -length_;
    }
    if (width_ < 0.0) {
        frame_.yAxis = -frame_.yAxis;
        frame_.zAxis = -frame_.zAxis;
        width_ = -width_;
    }
}

void GImage::TrackHandle(const GHandleDrag& drag) {
    if (GObjectIsFrozen(this) || hoverHandle_ < kImageHandleFirst)
        return;
    const GeoVec3 c = drag.inputPoint;
    // A copy of the points before this step. x, y and origin below refer into frame_, so once an
    // axis is turned tX and tY measure along the new one, still from the old origin.
    const std::array<GeoVec3, kImageHandleCount> p = handles_;
    GeoVec3& x = frame_.xAxis;
    GeoVec3& y = frame_.yAxis;
    GeoVec3& origin = frame_.origin;
    const auto tX = [&](const GeoVec3& point) { return GeoVec3Dot(point - p[0], x); };
    const auto tY = [&](const GeoVec3& point) { return GeoVec3Dot(point - p[0], y); };
    const double oldLength = length_;
    const double oldWidth = width_;
    switch (hoverHandle_ - kImageHandleFirst) {
    case 0: {
        // Projecting the pointer on the diagonal keeps the proportions and the opposite corner.
        // With sides 10 and 5 and the pointer at (4,2), the new extents are 6 and 3 and corner 2
        // stays at (10,5). Past that corner they turn negative, which NormaliseExtents settles.
        const GeoVec3 f = FootOn(p[0], p[2], c);
        length_ = tX(p[2]) - tX(f);
        width_ = tY(p[2]) - tY(f);
        origin = f;
        break;
    }
    case 1: {
        const GeoVec3 f = FootOn(p[1], p[3], c);
        length_ = tX(f) - tX(p[3]);
        width_ = tY(p[3]) - tY(f);
        origin = f - x * length_;
        break;
    }
    case 2: {
        const GeoVec3 f = FootOn(p[0], p[2], c);
        length_ = tX(f) - tX(p[0]);
        width_ = tY(f) - tY(p[0]);
        break;
    }
    case 3: {
        const GeoVec3 f = FootOn(p[1], p[3], c);
        length_ = tX(p[1]) - tX(f);
        width_ = tY(f) - tY(p[1]);
        origin = f - y * width_;
        break;
    }
    case 4:
        // Rotation handles turn the frame about their own corner. The sign of the vector follows
        // the side of the corner the handle lies on in UpdateCorners. Corner 0 is the origin, so
        // nothing else moves.
        GeoAxesAlignXTo(frame_, c - p[0]);
        break;
    case 5:
        GeoAxesAlignYTo(frame_, c - p[0]);
        break;
    case 6:
        GeoAxesAlignXTo(frame_, p[1] - c);
        // The axes must be aligned first: the origin is worked back from the pivot along the new
        // axes, else the pivot corner would drift.
        origin = p[1] - x * length_;
        break;
    case 7:
        GeoAxesAlignYTo(frame_, c - p[1]);
        origin = p[1] - x * length_;
        break;
    case 8:
        GeoAxesAlignXTo(frame_, p[2] - c);
        origin = p[2] - x * length_ - y * width_;
        break;
    case 9:
        GeoAxesAlignYTo(frame_, p[2] - c);
        origin = p[2] - x * length_ - y * width_;
        break;
    case 10:
        GeoAxesAlignXTo(frame_, c - p[3]);
        origin = p[3] - y * width_;
        break;
    case 11:
        GeoAxesAlignYTo(frame_, p[3] - c);
        origin = p[3] - y * width_;
        break;
    case 12: {
        const GeoVec3 f = FootOn(p[0], p[3], c);
        // The far edge stays: a foot 1 along a width of 5 leaves 4 and moves the origin by 1.
        // Handle 15 does the same along the length, while 13 and 14 leave the origin alone.
        width_ = oldWidth - tY(f);
        origin = f;
        break;
    }
    case 13:
        length_ = tX(FootOn(p[0], p[1], c));
        break;
    case 14:
        width_ = tY(FootOn(p[0], p[3], c));
        break;
    case 15: {
        const GeoVec3 f = FootOn(p[0], p[1], c);
        length_ = oldLength - tX(f);
        origin = f;
        break;
    }
    default:
        return;
    }
    const int handle = hoverHandle_ - kImageHandleFirst;
    if ((handle == 12 || handle == 14) && std::abs(oldWidth) > 0.0) {
        const double q = width_ / oldWidth;
        if (fix_ != 0) {
            length_ *= q;
            // The other extent grows by the same factor, half on each side. A width going from 5
            // to 10 takes a length of 10 to 20 and moves the origin by 5 against X.
            origin -= x * ((length_ - oldLength) / 2.0);
        } else {
            // Keeps length / width equal to aspect / ratio: at aspect 2, a 10 by 5 picture
            // stretched to width 10 gets ratio 2.
            ratio_ *= q;
        }
    } else if ((handle == 13 || handle == 15) && std::abs(oldLength) > 0.0) {
        const double q = length_ / oldLength;
        if (fix_ != 0) {
            width_ *= q;
            origin -= y * ((width_ - oldWidth) / 2.0);
        } else if (std::abs(q) > 0.0) {
            ratio_ /= q;
        }
    }
    NormaliseExtents();
    UpdateCorners();
}

void GImage::BuildGuides(GEditGuideContext& context) {
    GModelContainer* container = context.container;
    if (!container || GObjectIsFrozen(this))
        return;
    const std::string_view align = gTextSnapAlign.Text();
    const int handle = hoverHandle_ - kImageHandleFirst;
    // Corner and rotation handles share the guides of their corner; an edge middle gets just the
    // two along the picture's axes.
    if (handle >= 0 && handle < 12) {
        const GeoVec3 corner = handles_[static_cast<size_t>(CornerOfHandle(hoverHandle_))];
        container->AddGuideHorizontal(corner);
        container->AddGuideVertical(corner);
        container->AddGuideStraight(corner, frame_.xAxis, align);
        container->AddGuideStraight(corner, frame_.yAxis, align);
    } else if (handle >= 12 && handle < kImageHandleCount) {
        const GeoVec3 middle = handles_[static_cast<size_t>(handle)];
        container->AddGuideStraight(middle, frame_.xAxis, align);
        container->AddGuideStraight(middle, frame_.yAxis, align);
    } else if (container->GuideMode() != 1) {
        container->AddGuidesAtInput(context);
    }
    container->ClearToolValues();
}
