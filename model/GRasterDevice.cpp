// The raster device: pixel mapping, fitting, panning and zooming, the saved view, the clipped
// infinite line, and the interaction of a drawing view.
#include "model/GRasterDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/ProgramOptions.h"

namespace {

// Limits on the scale in pixels per model unit, from 10000 units in a pixel to 10000 pixels for a
// unit. ZoomAt applies them; FitBox takes the scale its box gives.
constexpr double kMinScale = 1e-4;
constexpr double kMaxScale = 1e4;
// The pixel distance from the press below which a release counts as a click.
constexpr int kClickPixels = 2;
// The points of the trackball circle.
constexpr int kTrackballPoints = 64;

// True only when all the given bits are set, so with two bits asked for, one of them alone is not
// enough.
bool HasBits(int value, int bits) {
    return (value & bits) == bits;
}

// The parameter range of the line inside [low, high] along one axis (origin o, direction d).
// A direction across the axis below the threshold keeps the whole line when its origin lies
// inside the range, and none of it otherwise.
void ClipAxis(double o, double d, double low, double high, double threshold, double& t0, double& t1) {
    // The threshold also keeps the divisions below away from a direction close to zero. The range
    // 1 to 0 marks "nothing left" and survives a later call for the other axis, because that call
    // can only raise t0 and lower t1.
    if (std::abs(d) < threshold) {
        if (o < low || o > high) {
            t0 = 1.0;
            t1 = 0.0;
        }
        return;
    }
    double a = (low - o) / d;
    double b = (high - o) / d;
    // A negative direction meets the high bound first. With o = 5, d = -1 and the range 0 to 10, a
    // = 5 and b = -5, which the swap turns into -5 to 5.
    if (a > b)
        std::swap(a, b);
    // Narrows the range handed in instead of replacing it, so calling once per axis leaves the
    // part of the line inside both ranges.
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
}

} // namespace

// Starts with a fit box of 0 to 100 on both axes. The visible box stays empty until a fit, a pan
// or a zoom computes it from the mapping.
GRasterDevice::GRasterDevice() {
    fitBox_.SetEmpty();
    visibleBox_.SetEmpty();
    fitBox_.xmin = 0.0f;
    fitBox_.xmax = 100.0f;
    fitBox_.ymin = 0.0f;
    fitBox_.ymax = 100.0f;
}

// ---- Mapping, fitting, panning and zooming ----------------------------------------------------

void GRasterDevice::SetViewport(int x0, int y0, int x1, int y1) {
    // The corners may come in any order; sorting them keeps width and height from being negative.
    // The scale and origin are not touched here.
    viewport_.x0 = std::min(x0, x1);
    viewport_.x1 = std::max(x0, x1);
    viewport_.y0 = std::min(y0, y1);
    viewport_.y1 = std::max(y0, y1);
    viewport_.width = viewport_.x1 - viewport_.x0;
    viewport_.height = viewport_.y1 - viewport_.y0;
    // A third of the shorter side, handed to DrawGrid as its limit: a viewport of 900 by 600
    // pixels gives 200.
    gridBudget_ = std::min(viewport_.width, viewport_.height) / 3;
}

// The pick size is kept in pixels and handed on in model units, so it has to be applied again
// whenever either the pixel count or the scale changes.
void GRasterDevice::ApplyPickRadius() {
    SetPickSize(pickPixels_ * unitsPerPixel_);
}

// Derives the lengths that are fixed in pixels but stored in model units. Call it after every
// change of unitsPerPixel_, as FitBox and ZoomAt do; Pan leaves the scale alone and does not need
// it.
void GRasterDevice::ApplyScaleDependents() {
    // Half a pixel: a curve's chords then keep within half a pixel of it at any zoom, where a
    // whole pixel would show a large arc as a polygon once zoomed in on it.
    chordTolerance = 0.5 * unitsPerPixel_;
    ApplyPickRadius();
    markUnit = 10.0 * unitsPerPixel_;
}

void GRasterDevice::FitBox(const GBox2& box) {
    const double xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
    // A side shorter than one unit counts as one unit, so a box that is a single point or a flat
    // line still gives a finite scale.
    const double dx = std::max(std::abs(xmax - xmin), 1.0);
    const double dy = std::max(std::abs(ymax - ymin), 1.0);
    const double sx = std::abs(viewport_.width / dx);
    const double sy = std::abs(viewport_.height / dy);
    // The smaller of the two scales lets the whole box fit: 800 by 600 pixels for a box of 100 by
    // 100 gives 8 and 6, and 6 is used.
    scale_ = std::min(sx, sy);
    fitBox_ = box;
    // A viewport without width or height gives scale 0; one unit per pixel then stands in for the
    // division by zero.
    unitsPerPixel_ = scale_ > 1e-10 ? 1.0 / scale_ : 1.0;
    originX_ = (xmin + xmax - viewport_.width * (sx > 1e-9 ? 1.0 / sx : 1.0)) / 2.0;
    originY_ = (ymin + ymax + viewport_.height * (sy > 1e-9 ? 1.0 / sy : 1.0)) / 2.0;
    trackballRadius_ = 0.4 * std::min(dx, dy);
    ApplyScaleDependents();
    // Comes last because the saved visible box is computed from the origin and units per pixel set
    // above.
    SaveView();
}

GBox2 GRasterDevice::GetVisibleBox() const {
    const double xa = viewport_.x0 * unitsPerPixel_ + originX_;
    const double xb = viewport_.x1 * unitsPerPixel_ + originX_;
    // Pixel rows count downwards while y grows upwards, so the bottom row gives the smaller y.
    // With originY_ = 100, half a unit per pixel and rows 0 to 200, the box runs from y = 0 to y =
    // 100.
    const double ya = originY_ - viewport_.y1 * unitsPerPixel_;
    const double yb = originY_ - viewport_.y0 * unitsPerPixel_;
    GBox2 box;
    box.xmin = static_cast<float>(std::min(xa, xb));
    box.xmax = static_cast<float>(std::max(xa, xb));
    box.ymin = static_cast<float>(std::min(ya, yb));
    box.ymax = static_cast<float>(std::max(ya, yb));
    return box;
}

// Called from FitBox, so the saved origin and scale are those of the last fit; Pan and ZoomAt
// update visibleBox_ but leave them as they were.
void GRasterDevice::SaveView() {
    visibleBox_ = GetVisibleBox();
    savedOriginX_ = originX_;
    savedOriginY_ = originY_;
    savedScale_ = scale_;
}

void GRasterDevice::Pan(int dx, int dy) {
    // The origin moves against the drag so that the drawing follows the pointer. At half a unit
    // per pixel, a drag of 10 pixels to the right lowers originX_ by 5; a drag downwards raises
    // originY_, as y points up.
    originX_ -= dx * unitsPerPixel_;
    originY_ += dy * unitsPerPixel_;
    visibleBox_ = GetVisibleBox();
    // From here on the fit box is what the view shows, no longer the box last passed to FitBox.
    fitBox_ = visibleBox_;
}

void GRasterDevice::ZoomAt(int px, int py, double factor) {
    // The factor is a divisor below, so one of practically zero is ignored.
    if (std::abs(factor) <= 1e-10)
        return;
    const double mx = px * unitsPerPixel_ + originX_;
    const double my = originY_ - py * unitsPerPixel_;
    originX_ = (originX_ - mx) / factor + mx;
    originY_ = (originY_ - my) / factor + my;
    // The part of the factor that the scale limits allow: at scale 8000 a factor of 2 would give
    // 16000, so 10000 / 8000 = 1.25 is applied.
    const double applied = std::min(kMaxScale, std::max(kMinScale, scale_ * factor)) / scale_;
    // Dividing the radius by the same factor that multiplies the scale keeps the trackball the
    // same size in pixels, and keeps unitsPerPixel_ the reciprocal of scale_, which ModelToPixel
    // relies on.
    trackballRadius_ /= applied;
    unitsPerPixel_ /= applied;
    scale_ *= applied;
    ApplyScaleDependents();
    visibleBox_ = GetVisibleBox();
    fitBox_ = visibleBox_;
}

void GRasterDevice::PixelToModelF(int px, int py, float& x, float& y) const {
    x = static_cast<float>(px * unitsPerPixel_ + originX_);
    y = static_cast<float>(originY_ - py * unitsPerPixel_);
}

void GRasterDevice::PixelToModel(int px, int py, double& x, double& y) const {
    x = px * unitsPerPixel_ + originX_;
    y = originY_ - py * unitsPerPixel_;
}

void GRasterDevice::ModelToPixel(double x, double y, int& px, int& py) const {
    // The pixel that holds the point, also left of and above the view: a point half a pixel
    // outside lies on the pixel before the first, not on the first, so that moving the view by
    // whole pixels moves every pixel drawn by as many.
    px = static_cast<int>(std::floor((x - originX_) * scale_));
    py = static_cast<int>(std::floor((originY_ - y) * scale_));
}

// The line is clipped in view coordinates, where the visible box lies; the view frame is a
// rigid motion, so the parameters found there hold on the model line as well.
void GRasterDevice::DrawInfiniteLine(const GeoGrd& line) {
    // With a unit direction the parameters are lengths, and the comparison of its components with
    // the threshold does not depend on how long the given direction was.
    const GeoVec3 direction = GeoVec3Normalized(line.direction);
    if (GeoVec3Length(direction) == 0.0)
        return;
    const GeoGrd viewLine = GeoGrd(line.origin, direction).TransformedToGlobal(GetViewFrame());
    const GBox2 box = GetVisibleBox();
    const double threshold = GeoFineTolerance();
    const GeoVec3& o = viewLine.origin;
    const GeoVec3& d = viewLine.direction;
    if (std::abs(d.x) < threshold && std::abs(d.y) < threshold)
        return; // seen end-on: no extent in the view
    // A range wide enough to stand for the endless line. The end-on case has returned above, so at
    // least one of the two axes cuts it down or empties it.
    double t0 = -1e10;
    double t1 = 1e10;
    ClipAxis(o.x, d.x, box.xmin, box.xmax, threshold, t0, t1);
    ClipAxis(o.y, d.y, box.ymin, box.ymax, threshold, t0, t1);
    if (t0 > t1)
        return; // the line misses the view
    MoveTo(line.origin + direction * t0);
    LineTo(line.origin + direction * t1);
}

// ---- Interaction ------------------------------------------------------------------------------

GViewMode GRasterDevice::ModeFor(int buttons, int modifiers) {
    // Only the low three bits take part in the choice; other bits in the modifiers change nothing.
    const int mods = modifiers & 7;
    const bool ctrlAlt = HasBits(mods, kModifierCtrl | kModifierAlt);
    if (ctrlAlt && buttons == kButtonLeft)
        return GViewMode::Rotate;
    // Has to come before the Pan test for Ctrl+Alt without a button: with Shift added the view
    // rotates, whatever the buttons.
    if (ctrlAlt && (mods & kModifierShift) != 0)
        return GViewMode::Rotate;
    if ((mods == kModifierShift || mods == kModifierCtrl) && buttons == kButtonMiddle)
        return GViewMode::Rotate;
    // Left and middle together rotate under any modifiers, also with a further button held.
    if (HasBits(buttons, kButtonLeft | kButtonMiddle))
        return GViewMode::Rotate;
    if (ctrlAlt && buttons == 0)
        return GViewMode::Pan;
    if (buttons == kButtonMiddle && mods == 0)
        return GViewMode::Pan;
    return GViewMode::None;
}

GeoVec3 GRasterDevice::ViewPointAt(int x, int y) const {
    GeoVec3 point;
    PixelToModel(x, y, point.x, point.y);
    return point;
}

// Goes through float, so the point may differ in the last digits from the one ViewPointAt gives
// for the same pixel.
GeoVec3 GRasterDevice::ViewPointOf(int x, int y) const {
    float fx = 0.0f;
    float fy = 0.0f;
    PixelToModelF(x, y, fx, fy);
    return GeoVec3{fx, fy, 0.0};
}

void GRasterDevice::SetPickSwitchFrom(int modifiers) {
    // Holding Alt turns the pick switch off, releasing it turns it on again; the mouse move, left
    // button and key handlers call this before they act.
    if (modeler)
        modeler->SetPickSwitch((modifiers & kModifierAlt) == 0);
}

void GRasterDevice::RedrawHostView() {
    if (!modeler)
        return;
    // The redraw goes to the modeler's current device, not directly to this object, and is skipped
    // when there is none.
    modeler->ClearOverlayDrawn();
    if (GDevice* device = modeler->CurrentDevice())
        device->Redraw(false);
}

void GRasterDevice::RefreshAfterRotation() {
    if (!modeler)
        return;
    modeler->ComputeModelBox();
    RedrawHostView();
}

void GRasterDevice::OverlayRefresh() {
    if (!modeler)
        return;
    modeler->InvalidateGuideBox();
    RedrawHostView();
}

// Up to and including 2 pixels on each axis: a press at (100, 100) and a release at (102, 98) is a
// click, one at (103, 100) is not. The press position must have been stored by the button-down
// handler.
bool GRasterDevice::IsClickAt(int x, int y) const {
    return std::abs(x - pressX_) <= kClickPixels && std::abs(y - pressY_) <= kClickPixels;
}

void GRasterDevice::OnMouseMove(int x, int y, int buttons, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    SetPickSwitchFrom(modifiers);
    const GeoVec3 p = ViewPointOf(x, y);
    // The first move has no predecessor; taking its own position as the previous one makes its pan
    // distance zero instead of a jump.
    if (!hasPreviousMouse_) {
        previousMouseX_ = x;
        previousMouseY_ = y;
        hasPreviousMouse_ = true;
    }
    // The mode is worked out afresh from the buttons and keys on every move, replacing what a
    // button handler had set.
    const GViewMode mode = ModeFor(buttons, modifiers);
    interactionMode = static_cast<int>(mode);
    if (buttons == 0)
        modeler->ClearHoverEmphasis();
    switch (mode) {
    case GViewMode::None:
        // After a left press, moves of less than 2 pixels are held back, so a shaky click is not
        // reported as a drag. Once one passes, ResetLastMouse lets the following ones through.
        if (MovedBeyondThreshold(x, y)) {
            if (modeler->IsOverlayDrawn())
                modeler->OnViewMouseMove(p, modifiers, (buttons & kButtonLeft) != 0);
            ResetLastMouse();
        }
        break;
    case GViewMode::Pan:
        Pan(x - previousMouseX_, y - previousMouseY_);
        break;
    case GViewMode::ZoomDrag: {
        int ax = 0;
        int ay = 0;
        ModelToPixel(zoomAnchor_.x, zoomAnchor_.y, ax, ay);
        ZoomAt(ax, ay, y - previousMouseY_ <= 0 ? 1.02 : 1.0 / 1.02);
        break;
    }
    default:
        break;
    }
    // Leaving rotation ends the trackball drag, so the next rotating move starts from a new sphere
    // point instead of turning the view by the distance moved in between.
    if (mode == GViewMode::None || mode == GViewMode::Pan || mode == GViewMode::ZoomDrag)
        rotationStarted_ = false;
    if (mode == GViewMode::Rotate) {
        // The first rotating move only records where the pointer lies on the sphere; turning
        // begins with the second.
        if (!rotationStarted_) {
            double vx = 0.0;
            double vy = 0.0;
            PixelToModel(x, y, vx, vy);
            StartTrackball(ViewPointAt(x, y).x, ViewPointAt(x, y).y);
        } else {
            const GeoVec3 s = MapToSphere(p);
            const GeoVec3 axis = GeoVec3Cross(lastSpherePoint_, s);
            const double angle = GeoVec3AngleBetween(lastSpherePoint_, s);
            // The cross product vanishes when the sphere point has not moved, and then there is no
            // axis to turn about.
            if (GeoVec3Length(axis) > 0.0) {
                GeoAxes frame = GetModelFrame();
                GeoAxesRotateAboutAxis(frame, angle, GeoGrd(cursorPoint, axis));
                SetViewFrame(frame);
            }
            // Each move turns only by the step since the one before, as the frame already holds
            // the earlier steps.
            lastSpherePoint_ = s;
        }
    }
    // Stored after the switch, since panning needs the position of the move before.
    previousMouseX_ = x;
    previousMouseY_ = y;
    RedrawHostView();
}

void GRasterDevice::StartTrackball(double x, double y) {
    // A drag already under way keeps its sphere point; OnMouseMove clears the flag once the mode
    // is no longer Rotate.
    if (rotationStarted_)
        return;
    interactionMode = static_cast<int>(GViewMode::Rotate);
    lastSpherePoint_ = MapToSphere(GeoVec3{x, y, 0.0});
    RedrawHostView();
    rotationStarted_ = true;
}

// Returns a vector from the trackball centre. Inside the radius the point is lifted onto the front
// half of the sphere: radius 5 and offset (3, 0) give (3, 0, 4). Outside it is pulled back to the
// rim: (10, 0) gives (5, 0, 0). The callers pass points with z = 0, so the root is taken of a
// positive number.
GeoVec3 GRasterDevice::MapToSphere(const GeoVec3& viewPoint) const {
    GeoVec3 v = viewPoint - GeoVec3{cursorPoint.x, cursorPoint.y, 0.0};
    const double r = trackballRadius_;
    const double length = std::sqrt(GeoVec3Dot(v, v));
    if (length < r)
        v.z = std::sqrt(r * r - v.x * v.x - v.y * v.y);
    else if (length > 0.0)
        v = v * (r / length);
    return v;
}

bool GRasterDevice::MovedBeyondThreshold(int x, int y) const {
    return std::abs(x - lastMouseX_) >= kClickPixels || std::abs(y - lastMouseY_) >= kClickPixels;
}

void GRasterDevice::ResetLastMouse() {
    // Two pixels outside the view, so that any position from (0, 0) on passes
    // MovedBeyondThreshold: at x = 0 the distance is already 2.
    lastMouseX_ = -2;
    lastMouseY_ = -2;
}

void GRasterDevice::SetLastMouse(int x, int y) {
    lastMouseX_ = x;
    lastMouseY_ = y;
}

void GRasterDevice::OnLeftButtonDown(int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    SetLastMouse(x, y);
    SetPickSwitchFrom(modifiers);
    const GViewMode mode = Mode();
    const GeoVec3 point = ViewPointAt(x, y);
    // A left press while panning turns the pan into a rotation and does not reach the modeler.
    if (mode == GViewMode::Pan || mode == GViewMode::ZoomDrag)
        StartTrackball(point.x, point.y);
    else
        modeler->OnViewLeftDown(point, modifiers);
    // The press position serves the Ctrl+Alt click in OnLeftButtonUp, so a plain left press leaves
    // the stored one alone.
    if ((modifiers & (kModifierCtrl | kModifierAlt)) != 0) {
        pressX_ = x;
        pressY_ = y;
    }
}

void GRasterDevice::OnLeftButtonUp(int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    ResetLastMouse();
    SetPickSwitchFrom(modifiers);
    switch (Mode()) {
    // A release that ends a rotation stops here: the modeler gets no left-up for it, only a new
    // model box and a redraw.
    case GViewMode::Rotate:
        interactionMode = static_cast<int>(GViewMode::Pan);
        RefreshAfterRotation();
        return;
    case GViewMode::RotationEnded:
        interactionMode = static_cast<int>(GViewMode::None);
        RefreshAfterRotation();
        return;
    default:
        break;
    }
    // Exactly Ctrl+Alt, without Shift. A click places the cursor, a longer drag does nothing, and
    // neither is passed on as an ordinary release.
    if ((modifiers & 7) == (kModifierCtrl | kModifierAlt)) {
        if (IsClickAt(x, y))
            modeler->PlaceCursorAtInput();
        return;
    }
    modeler->OnViewLeftUp(ViewPointAt(x, y), modifiers);
}

void GRasterDevice::OnLeftDoubleClick(int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    modeler->OnViewDoubleClick(ViewPointAt(x, y), modifiers);
}

void GRasterDevice::OnMiddleButtonDown(int x, int y, int buttons, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    // The middle button alone picks a rotation centre, whatever the modifiers; together with
    // another button it pans. The centre is stored before the redraw because the overlay draws its
    // symbol in this mode.
    if (buttons == kButtonMiddle) {
        rotationCentre_ = modeler->ViewInputPoint();
        interactionMode = static_cast<int>(GViewMode::RotationCentreChosen);
        Redraw(false);
    } else {
        interactionMode = static_cast<int>(GViewMode::Pan);
    }
    pressX_ = x;
    pressY_ = y;
}

void GRasterDevice::OnMiddleButtonUp(int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    if (Mode() == GViewMode::Rotate) {
        // RotationEnded lets a left release that follows finish the rotation: OnLeftButtonUp turns
        // it into None and refreshes.
        interactionMode = static_cast<int>(GViewMode::RotationEnded);
    } else if (Mode() == GViewMode::RotationCentreChosen && IsClickAt(x, y)) {
        modeler->PlaceCursorAtInput();
        interactionMode = static_cast<int>(GViewMode::RotationEnded);
    }
    // Reports the pointer position again, without modifiers or left button, so the modeler's hover
    // matches where the button was released.
    if (modeler->IsOverlayDrawn())
        modeler->OnViewMouseMove(ViewPointAt(x, y), 0, false);
    RedrawHostView();
}

void GRasterDevice::OnRightButtonDown(int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    modeler->OnViewRightDown(ViewPointAt(x, y), modifiers);
}

void GRasterDevice::OnRightButtonUp(int modifiers) {
    SetModifierKeys(modifiers);
    interactionMode = static_cast<int>(GViewMode::None);
}

void GRasterDevice::OnMouseWheel(int x, int y, int delta) {
    // Each notch is a factor of 1.1: two notches give 1.21 one way and 1 / 1.21 the other. Without
    // invert_zoom a positive delta makes the drawing smaller.
    const double notches = (gProgramOptions.invert_zoom ? delta : -delta) / static_cast<double>(kWheelNotch);
    ZoomAt(x, y, std::pow(1.1, notches));
    RedrawHostView();
}

void GRasterDevice::OnKeyDown(int keyCode, int x, int y, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    // Arrow keys move by one grid step, or by one unit when the spacing is 0.001 or less.
    const double step = gridSpacing > 0.001 ? gridSpacing : 1.0;
    SetPickSwitchFrom(modifiers);
    const GeoVec3 input = modeler->ViewInputPoint();
    const int key = keyCode & 0xFF;
    switch (key) {
    case kKeyEnter: {
        modeler->PromptCoordinatesAt(ViewPointAt(x, y));
        return;
    }
    case kKeyEscape:
        modeler->CancelToView();
        return;
    case kKeySpace:
        modeler->AddViewGuide(GViewGuideKey::SnappedCurve, input);
        OverlayRefresh();
        return;
    case kKeyPlus:
        modeler->CollectHoverLines();
        RedrawHostView();
        return;
    case 'B':
    case 'W':
    case 'b':
    case 'w':
        modeler->AddViewGuide(GViewGuideKey::Bisectors, input);
        return;
    case 'C':
    case 'M':
    case 'c':
    case 'm': {
        // A centre guide needs a snapped segment whose piece nearest to the input point is a
        // circle; otherwise the key only refreshes the overlay.
        const GeoSeg snapped = modeler->ViewInputSegment();
        if (snapped.IsValid()) {
            const GeoSeg piece = snapped.PieceNearPoint(input);
            if (piece.CurveType() == CURVE_CIRCLE)
                modeler->AddViewGuide(GViewGuideKey::CentrePoint, piece.Center());
        }
        OverlayRefresh();
        return;
    }
    case 'D':
    case 'd':
        modeler->AddViewGuide(GViewGuideKey::Diagonal, input);
        return;
    case 'H':
    case 'X':
    case 'h':
    case 'x':
        modeler->AddViewGuide(GViewGuideKey::Horizontal, input);
        OverlayRefresh();
        return;
    case 'N':
    case 'P':
    case 'S':
    case 'n':
    case 'p':
    case 's':
        modeler->AddViewGuide(GViewGuideKey::Normal, input);
        return;
    case 'T':
    case 't':
        modeler->AddViewGuide(GViewGuideKey::Tangent, input);
        return;
    case 'V':
    case 'Y':
    case 'v':
    case 'y':
        modeler->AddViewGuide(GViewGuideKey::Vertical, input);
        OverlayRefresh();
        return;
    default:
        break;
    }
    // The keys above are handled even while a tool runs; the remaining ones, arrows and Delete
    // included, go to the tool first, with the full key code instead of the masked one.
    if (modeler->IsToolRunning()) {
        modeler->DispatchToolKey(keyCode);
        return;
    }
    GeoVec3 move;
    switch (key) {
    case kKeyLeft:
        move = GeoVec3{-step, 0.0, 0.0};
        break;
    case kKeyUp:
        move = GeoVec3{0.0, step, 0.0};
        break;
    case kKeyRight:
        move = GeoVec3{step, 0.0, 0.0};
        break;
    case kKeyDown:
        move = GeoVec3{0.0, -step, 0.0};
        break;
    case kKeyDelete:
        modeler->DeleteSelectionOrAtCursor();
        return;
    default:
        return;
    }
    // Opens the move before the first step; repeated key presses then add to the same move until
    // OnKeyUp closes it.
    BeginKeyMove();
    modeler->MoveSelectionBy(move);
}

void GRasterDevice::OnKeyUp(int keyCode, int modifiers) {
    SetModifierKeys(modifiers);
    if (!modeler)
        return;
    SetPickSwitchFrom(modifiers);
    const int key = keyCode & 0xFF;
    // Takes in all four arrows, provided their codes lie together between kKeyLeft and kKeyDown.
    // Without a pending move the call does nothing.
    if (key >= kKeyLeft && key <= kKeyDown)
        FinishPendingEdit();
}

void GRasterDevice::BeginKeyMove() {
    // The flag lets only the first of a run of key presses begin the move; the repeats pass
    // straight through.
    if (!keyMovePending_ && modeler && modeler->HasSelection())
        modeler->BeginSelectionMove();
    keyMovePending_ = true;
}

void GRasterDevice::FinishPendingEdit() {
    if (!keyMovePending_)
        return;
    if (modeler && modeler->HasSelection())
        modeler->FinishSelectionMove();
    // Cleared even when the selection has gone in the meantime, so the next arrow key begins a new
    // move.
    keyMovePending_ = false;
}

void GRasterDevice::StartZoomDrag(const GeoVec3& anchor) {
    zoomAnchor_ = anchor;
    interactionMode = static_cast<int>(GViewMode::ZoomDrag);
}

// ---- Saved views ------------------------------------------------------------------------------

GViewState GRasterDevice::SaveViewState() const {
    GViewState state;
    state.viewport = viewport_;
    state.fitBox = fitBox_;
    // Computed from the current mapping, since this box is what RestoreViewState fits again.
    state.visibleBox = GetVisibleBox();
    state.originX = originX_;
    state.originY = originY_;
    state.scale = scale_;
    state.frame = GetModelFrame();
    state.lineWidthPixels = lineWidthPixels_;
    return state;
}

void GRasterDevice::RestoreViewState(const GViewState& state) {
    viewport_ = state.viewport;
    fitBox_ = state.fitBox;
    visibleBox_ = state.visibleBox;
    lineWidthPixels_ = state.lineWidthPixels;
    stateFrame_ = state.frame;
    originX_ = state.originX;
    originY_ = state.originY;
    scale_ = state.scale;
    SetViewFrame(state.frame);
    // Runs last because it needs the restored viewport. It derives units per pixel, trackball
    // radius and tolerances, which the state does not hold, and the final scale and origin are the
    // ones it computes.
    FitBox(state.visibleBox);
}

void GRasterDevice::SetPickPixels(float pixels) {
    // A size of one pixel or less is ignored and the earlier one stays.
    if (pixels <= 1.0f)
        return;
    pickPixels_ = pixels;
    ApplyPickRadius();
}

void GRasterDevice::SetLineWidthPixels(int index, int32_t pixels) {
    if (index >= 0 && index < kLineWidthSlots)
        lineWidthPixels_[static_cast<size_t>(index)] = pixels;
}

int32_t GRasterDevice::LineWidthPixels(int index) const {
    // An index outside the slots reads as 0, just as SetLineWidthPixels ignores it.
    return index >= 0 && index < kLineWidthSlots ? lineWidthPixels_[static_cast<size_t>(index)] : 0;
}

// ---- Drawing the view -------------------------------------------------------------------------

void GRasterDevice::DrawModelPlain() {
    if (!modeler)
        return;
    modeler->ClearOverlayDrawn();
    if (GDevice* device = modeler->CurrentDevice()) {
        // Images first, so the model is drawn over them; grid, hover and overlay are left out.
        modeler->DrawViewImages(*device);
        modeler->DrawViewModel(*device, true);
    }
}

void GRasterDevice::DrawView(GViewLayers layers) {
    if (modeler)
        modeler->DrawInDocument([this, layers] { DrawViewInDocument(layers); });
    else
        DrawViewInDocument(layers);
}

void GRasterDevice::DrawViewInDocument(GViewLayers layers) {
    // Stays null without a modeler or a current device; the grid and this view's own rotation
    // symbols are still drawn then.
    GDevice* hostDevice = modeler ? modeler->CurrentDevice() : nullptr;
    if ((static_cast<uint8_t>(layers) & static_cast<uint8_t>(GViewLayers::Model)) != 0) {
        if (hostDevice)
            modeler->DrawViewImages(*hostDevice);
        // The grid goes between the images and the model, covering the first and covered by the
        // second.
        if (gridType != 0) {
            SetColour(CurrentDrawStyle().gridColour);
            DrawGrid(GetVisibleBox(), gridSpacing, gridBudget_);
        }
        if (hostDevice)
            modeler->DrawViewModel(*hostDevice, false);
    }
    if ((static_cast<uint8_t>(layers) & static_cast<uint8_t>(GViewLayers::Overlay)) == 0)
        return;
    if (hostDevice) {
        // The hover lies on the model: the overlay goes on from the pen the model left.
        const GPen modelEnd = hostDevice->GetPen();
        modeler->DrawViewHover(*hostDevice);
        hostDevice->SwapPen(modelEnd);
        modeler->DrawViewOverlay(*hostDevice);
    }
    if (Mode() == GViewMode::RotationCentreChosen)
        DrawPointSymbol(rotationCentre_);
    if (Mode() == GViewMode::Rotate) {
        SwapPen(CurrentDrawStyle().Pen(DrawStyleKind::Trackball));
        // The same centre and radius as in MapToSphere, so the circle shows where the pointer
        // passes from the sphere to its rim.
        const GeoSeg circle = GeoSegMakeCircleRadius(cursorPoint, trackballRadius_);
        std::array<GeoVec3, kTrackballPoints> points{};
        const int count =
            circle.Polygonize(kTrackballPoints, kTrackballPoints, points.data(), gChordTolerance);
        // Only the points Polygonize reports are drawn; the array's 64 are the upper limit passed
        // to it.
        DrawScreenPolyline(count, points.data());
        DrawPointSymbol(GeoVec3ToLocal(cursorPoint, GetModelFrame()));
    }
}
