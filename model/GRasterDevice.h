// The raster device: an output device whose output is a rectangle of pixels. It maps view
// coordinates to pixels (an origin and a scale, y growing downwards), fits, pans and zooms,
// keeps a saved view, and carries the interaction of a drawing view: it turns the model layer's
// own mouse, wheel and key codes into panning, zooming, trackball rotation, arrow-key moves and
// keyboard guides, and passes everything else, in view coordinates, to the model container that
// shows the model on it. The window system's device derives from it and draws the primitives.
#pragma once

#include <array>
#include <cstdint>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "model/GDevice.h"

// The input codes of the view (the application translates its toolkit's events into them).
inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonMiddle = 2;
inline constexpr int kButtonRight = 4;
inline constexpr int kModifierShift = 1;
inline constexpr int kModifierCtrl = 2;
inline constexpr int kModifierAlt = 4;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPlus = 43;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;
// One notch of the wheel.
inline constexpr int kWheelNotch = 120;

// The interaction modes of a raster view.
enum class GViewMode : int {
    None = 0,
    Pan = 1,
    ZoomDrag = 2,
    Rotate = 3,
    RotationCentreChosen = 4,
    RotationEnded = 5,
};

// The parts of the full view: the model (images, grid, the objects) and what is drawn over it
// afresh on every frame (the preview, the tool's overlay, the input point, the interaction
// marks).
enum class GViewLayers : uint8_t {
    Model = 1,
    Overlay = 2,
    Both = 3,
};

// The pixel rectangle of a view: corners ordered, width and height.
struct GViewport {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline constexpr int kLineWidthSlots = 16;

// A saved view: viewport, fit box, visible box, origin, scale, model frame and the pixel line
// widths.
struct GViewState {
    GViewport viewport;
    GBox2 fitBox;
    GBox2 visibleBox;
    double originX = 0.0;
    double originY = 0.0;
    double scale = 1.0;
    GeoAxes frame;
    std::array<int32_t, kLineWidthSlots> lineWidthPixels{};
};

// Pixel (px, py) is the view point (px / scale + originX, originY - py / scale); a view point
// maps back with each coordinate truncated toward zero. Every change of the scale also sets the
// chord tolerance (one pixel), the pick radius (pickPixels pixels, copied into gPickSize) and the
// mark unit (ten pixels).
//
// The state of the interaction (the previous mouse pixel, the press pixel of click detection,
// the trackball) is kept per device, so two views never disturb each other.
class GRasterDevice : public GDevice {
public:
    GRasterDevice();

    // ---- Mapping, fitting, panning and zooming ----------------------------------------------
    double GetScale() const override { return scale_; }
    // The part of the line inside the visible box.
    void DrawInfiniteLine(const GeoGrd& line) override;
    virtual void SetViewport(int x0, int y0, int x1, int y1);
    // Fits the view box into the viewport with its left and top edges at the viewport's, each
    // side counted at least 1 unit.
    virtual void FitBox(const GBox2& box);
    // The view box the viewport shows.
    virtual GBox2 GetVisibleBox() const;
    virtual void SaveView();
    // Moves the view by pixels (the drawing follows the mouse).
    virtual void Pan(int dx, int dy);
    // Zooms by the factor about the pixel, which keeps its view point; the scale stays within
    // 1e-4 .. 1e4 pixels per unit. A factor of magnitude 1e-10 or less is ignored.
    virtual void ZoomAt(int px, int py, double factor);
    virtual void PixelToModelF(int px, int py, float& x, float& y) const;
    virtual void PixelToModel(int px, int py, double& x, double& y) const;
    virtual void ModelToPixel(double x, double y, int& px, int& py) const;
    virtual void SetRotationStarted(bool started) { rotationStarted_ = started; }

    // ---- Interaction ------------------------------------------------------------------------
    void OnMouseMove(int x, int y, int buttons, int modifiers);
    void OnLeftButtonDown(int x, int y, int modifiers);
    void OnLeftButtonUp(int x, int y, int modifiers);
    void OnLeftDoubleClick(int x, int y, int modifiers);
    void OnMiddleButtonDown(int x, int y, int buttons, int modifiers);
    void OnMiddleButtonUp(int x, int y, int modifiers);
    void OnRightButtonDown(int x, int y, int modifiers);
    void OnRightButtonUp(int modifiers);
    void OnKeyDown(int keyCode, int x, int y, int modifiers);
    void OnKeyUp(int keyCode, int modifiers);
    // Zooms about the cursor by 1.1 per notch (delta in units of 120); the direction follows
    // the program option invert_zoom.
    void OnMouseWheel(int x, int y, int delta);
    // Begins a rotation at the view point, unless one has begun.
    void StartTrackball(double x, double y);
    // The point of the trackball sphere about the cursor under the view point, relative to the
    // sphere's centre; points beyond the radius go to its rim.
    GeoVec3 MapToSphere(const GeoVec3& viewPoint) const;
    // True when x or y lies 2 pixels or more from the last left press.
    bool MovedBeyondThreshold(int x, int y) const;
    void ResetLastMouse();
    void SetLastMouse(int x, int y);
    // One undo snapshot per series of arrow-key moves, and the refresh when it ends.
    void BeginKeyMove();
    void FinishPendingEdit();
    GViewState SaveViewState() const;
    void RestoreViewState(const GViewState& state);
    // Sizes above 1 pixel only.
    void SetPickPixels(float pixels);
    // The model alone (printing, plain repaints): images, then the model's output.
    void DrawModelPlain();
    // The full view: images, grid, the model, then the overlay (the tool's overlay, the
    // interaction marks); the layers asked for only.
    void DrawView(GViewLayers layers = GViewLayers::Both);

    // ---- State ------------------------------------------------------------------------------
    const GViewport& Viewport() const { return viewport_; }
    GBox2 FitBoxValue() const { return fitBox_; }
    GBox2 StoredVisibleBox() const { return visibleBox_; }
    double OriginX() const { return originX_; }
    double OriginY() const { return originY_; }
    double UnitsPerPixel() const { return unitsPerPixel_; }
    double TrackballRadius() const { return trackballRadius_; }
    int GridBudget() const { return gridBudget_; }
    bool IsKeyMovePending() const { return keyMovePending_; }
    bool IsRotationStarted() const { return rotationStarted_; }
    GViewMode Mode() const { return static_cast<GViewMode>(interactionMode); }
    // Code outside the device enters the zoom drag: the mode and the view point zoomed about.
    void StartZoomDrag(const GeoVec3& anchor);
    GeoVec3 RotationCentre() const { return rotationCentre_; }
    void SetLineWidthPixels(int index, int32_t pixels);
    int32_t LineWidthPixels(int index) const;

private:
    // DrawView inside the host's document.
    void DrawViewInDocument(GViewLayers layers);
    // The dependent fields of a new scale.
    void ApplyScaleDependents();
    void ApplyPickRadius();
    // The interaction mode the buttons and modifiers of a mouse move ask for.
    static GViewMode ModeFor(int buttons, int modifiers);
    // The view point of the pixel, z = 0 (as floats, and exact).
    GeoVec3 ViewPointOf(int x, int y) const;
    GeoVec3 ViewPointAt(int x, int y) const;
    void SetPickSwitchFrom(int modifiers);
    // Clears the host's overlay flag and redraws the host's device.
    void RedrawHostView();
    // Refreshes after a rotation: the model box again, then a redraw.
    void RefreshAfterRotation();
    bool IsClickAt(int x, int y) const;
    // An overlay refresh: the guide list's box opened, the overlay flag cleared, a redraw.
    void OverlayRefresh();

    GViewport viewport_;
    GBox2 fitBox_;
    GBox2 visibleBox_;
    double savedOriginX_ = 0.0;
    double savedOriginY_ = 0.0;
    double savedScale_ = 0.0;
    GeoAxes stateFrame_;
    std::array<int32_t, kLineWidthSlots> lineWidthPixels_{};
    double originX_ = 0.0;
    double originY_ = 100.0;
    double scale_ = 1.0;
    double unitsPerPixel_ = 1.0;
    float pickPixels_ = 10.0f;
    int gridBudget_ = 100;
    bool keyMovePending_ = false;
    bool rotationStarted_ = false;
    GeoVec3 zoomAnchor_;
    GeoVec3 rotationCentre_;
    GeoVec3 lastSpherePoint_;
    double trackballRadius_ = 40.0;
    int lastMouseX_ = -2;
    int lastMouseY_ = -2;
    // The previous pixel of a mouse move (unset until the first move) and the press pixel of
    // click detection.
    bool hasPreviousMouse_ = false;
    int previousMouseX_ = 0;
    int previousMouseY_ = 0;
    int pressX_ = 0;
    int pressY_ = 0;
};
