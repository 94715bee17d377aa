// The abstract output device on which every model object draws, prints and exports itself:
// the shared device state (pen, frames, mark unit, chord tolerance, grid, prompt texts) and the
// composite drawing services (polylines, curves, regions, markers, end marks, symbols, grid)
// built on four primitives that a concrete device implements.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "model/GPen.h"

class GDevice;
class GObject;
class GModelContainer;
class GeoBer;
class GeoGrd;
class GeoSeg;

// A copy of the pick size last set on a view device (1.0 at start), for code that has no
// device at hand.
extern double gPickSize;
// Whether the running tool's prompt heads the information label (set by the modeler from the
// program options), and the form of tool texts: 0 readable, 1 key/value.
extern bool gShowCommandPrompt;
extern int gInfoTextForm;

// The construction guides that the keys of a raster view place at the input point: the guides
// along the snapped curve (Space), the angle bisectors (B, W), a guide point at the centre of a
// snapped circle (C, M), a diagonal (D), the horizontal (H, X), a normal (N, P, S), a tangent
// (T) and the vertical (V, Y).
enum class GViewGuideKey : uint8_t {
    SnappedCurve,
    Bisectors,
    CentrePoint,
    Diagonal,
    Horizontal,
    Normal,
    Tangent,
    Vertical,
};

// The drawn box of a hovered object, and whether the object draws beyond it its pen and point
// markers alone.
struct GHoveredBox {
    GBox2 box;
    bool penAndMarkersAlone = false;
};

// What a drawing of the model depends on besides the view: the model root and its change stamp
// (renewed by every change in the tree), the objects' drawn states that take no stamp
// (GObjectDrawnStateChanges), the objects the pointer hovers over with their draw modes, and
// the objects the container hides while a tool runs.
struct GViewModelKey {
    const void* root = nullptr;
    uint64_t rootStamp = 0;
    uint64_t drawnStates = 0;
    uint64_t hovered = 0;
    std::array<const void*, 2> hidden{};
    bool operator==(const GViewModelKey&) const = default;
};

// What a device asks of the model container it shows. The modeler's container implements it;
// GDevice::AttachModeler links the two both ways.
class GDeviceHost {
public:
    virtual ~GDeviceHost() = default;
    // The model container the host shows, null when none.
    virtual const GModelContainer* Container() const { return nullptr; }
    // The container's current device, null when none.
    virtual GDevice* CurrentDevice() const = 0;
    virtual void SetCurrentDevice(GDevice* device) = 0;
    // True while an interactive tool runs.
    virtual bool IsToolRunning() const = 0;
    // Recomputes the model box in the view coordinates of the current device (after the view
    // frame changed).
    virtual void ComputeModelBox() = 0;

    // ---- What a raster view asks (GRasterDevice) -------------------------------------------
    // Points are view points of the pixel, modifiers the bit set Shift 1, Ctrl 2, Alt 4. A host
    // without a handler ignores the call; the defaults below are those of a host without tools.

    // Whether objects are picked under the cursor (off while Alt is held).
    virtual void SetPickSwitch(bool) {}
    // The highlighted plane and the selection lose their emphasis; the plane is forgotten.
    virtual void ClearHoverEmphasis() {}
    // Set when the host has drawn its overlay since the last event: mouse moves reach the host
    // at most once per drawn frame.
    virtual bool IsOverlayDrawn() const { return true; }
    virtual void ClearOverlayDrawn() {}
    // The mouse handlers of the running tool: move (dragging while the left button is held),
    // presses, releases and the double click.
    virtual void OnViewMouseMove(const GeoVec3&, int, bool) {}
    virtual void OnViewLeftDown(const GeoVec3&, int) {}
    virtual void OnViewLeftUp(const GeoVec3&, int) {}
    virtual void OnViewDoubleClick(const GeoVec3&, int) {}
    virtual void OnViewRightDown(const GeoVec3&, int) {}
    // The current input point in the working frame; gUndefinedPoint when there is none.
    virtual GeoVec3 ViewInputPoint() const { return gUndefinedPoint; }
    // The snapped segment under the input point; the empty segment when none.
    virtual GeoSeg ViewInputSegment() const;
    // Makes the input point in the working plane the view's cursor.
    virtual void PlaceCursorAtInput() {}
    // The keyboard commands of the view: the coordinate prompt at the view point, Escape (the
    // select tool and a refresh), the hover lines collected again, and the guides the keys
    // place (GViewGuideKey).
    virtual void PromptCoordinatesAt(const GeoVec3&) {}
    virtual void CancelToView() {}
    virtual void CollectHoverLines() {}
    virtual void AddViewGuide(GViewGuideKey, const GeoVec3&) {}
    // Keys while a tool runs go to the tool's value-change hook or its value callback; false
    // when neither exists.
    virtual bool DispatchToolKey(int) { return false; }
    // Arrow-key moves of the selection: whether there is a selection, the undo snapshot taken
    // once per key series, the move, the refresh when the series ends, and the Delete key.
    virtual bool HasSelection() const { return false; }
    virtual void BeginSelectionMove() {}
    virtual void MoveSelectionBy(const GeoVec3&) {}
    virtual void FinishSelectionMove() {}
    virtual void DeleteSelectionOrAtCursor() {}
    // The guide list's box is opened again (after guides were added by a key).
    virtual void InvalidateGuideBox() {}
    // The model drawn by the view: its raster images first, then the model (plain: its output
    // alone; otherwise as the view shows it, without the objects a running tool hides).
    virtual void DrawViewImages(GDevice&) {}
    virtual void DrawViewModel(GDevice&, bool) {}
    // What the full view draws over the model, each time afresh: the preview, the running
    // tool's overlay and the input point. The model drawn (not plain) leaves these out.
    virtual void DrawViewOverlay(GDevice&) {}
    // The hovered objects a host draws over the model rather than in it: drawn by the full view
    // over the model (before the overlay), each in its hover mode, while DrawViewModel draws
    // them in their own modes and ViewModelKey leaves them out, so that a view keeping its
    // model as an image draws no model when only such a hover changes.
    virtual void DrawViewHover(GDevice&) {}
    // What the model drawn by DrawViewModel depends on besides the objects' own state: a view
    // that keeps its drawing of the model as an image draws it again when the key changes.
    virtual GViewModelKey ViewModelKey() const { return {}; }
    // The drawn boxes (GObject::DrawnBox, view coordinates) of the objects the pointer hovers
    // over, so that a view can draw again only where the hover changed, each with whether its
    // object draws beyond it its pen and point markers alone (GObject::DrawsPenAndMarkersAlone);
    // false when one of them may draw beyond any box it knows.
    virtual bool HoveredDrawnBoxes(std::vector<GHoveredBox>& boxes) {
        boxes.clear();
        return false;
    }
    // The drawn boxes (view coordinates), before and after, of the model's objects that changed
    // since the model's change stamp (GViewModelKey::rootStamp) was `since`, so that a view that
    // kept its drawing of the model then draws again only there, and beside each box the object
    // it is of (the child of the list that noted the change); false when they are not all known.
    virtual bool ChangedDrawnBoxes(uint64_t since, std::vector<GBox2>& boxes,
                                   std::vector<GObject*>& objects) {
        static_cast<void>(since);
        boxes.clear();
        objects.clear();
        return false;
    }
    // Runs the view's own drawing (grid, marks) with the host's document active, so that it
    // reads that document's drawing style; a host without documents just runs it.
    virtual void DrawInDocument(const std::function<void()>& draw) { draw(); }
};

// The points the loops of a filled region were flattened to, kept by the object that fills the
// region (GDevice::FillRegionKept), so that drawing it again takes them instead of flattening
// every loop again. The owner names each loop by a stamp that changes whenever the loop's
// contour does (the change stamp of the loop object); an entry also remembers the curve and the
// interval it was flattened from, so a contour replaced under an unchanged stamp is flattened
// again. Everything is dropped when the tolerance (a zoom) changes; the pen does not count, the
// points do not depend on it. The memo keeps only the loops of its last drawing, so it never
// holds more than the region has. What a device draws from it is exactly what flattening gives.
class GFlattenMemo {
public:
    // The loops kept and their points in all.
    size_t LoopCount() const { return loops_.size(); }
    size_t PointCount() const;
    void Clear() { loops_.clear(); }

private:
    friend class GDevice;
    struct Loop {
        const void* curve = nullptr;
        double t0 = 0.0;
        double t1 = 0.0;
        std::vector<GeoVec3> points;
        uint64_t drawing = 0; // the drawing that last used the loop
    };
    std::unordered_map<uint64_t, Loop> loops_; // by the owner's stamp
    double tolerance_ = -1.0;
    int nStart_ = 0;
    uint64_t drawing_ = 0;
};

// Coordinates. Objects pass points in model coordinates; a device maps them through its view
// frame into view coordinates (a raster device then maps view x and y to pixels). Operations
// whose names contain `Screen` take view coordinates; here they forward to the model-coordinate
// operations unchanged. Marks and symbols are sized in mark units (`markUnit`, the model
// length of ten pixels on a raster device) so that they keep their size at every zoom.
//
// Polylines are passed as a count and a pointer to that many consecutive points; a null
// pointer or a count below 1 draws nothing.
//
// Pens. Every pen change goes through SwapPen, so that a device that keeps drawing resources
// sees each change and can rebuild them only when the pen really changes. Composite
// operations change the pen through the setters below and, unless a comment says otherwise,
// leave the changed pen installed.
//
// Failures are silent by design: an open segment given to be filled, an unknown mark type, an
// invalid point or a grid spacing below 0.01 draws nothing. A device is used by one drawing at
// a time on the user-interface thread; its flattening buffer is shared by its own operations.
class GDevice {
public:
    GDevice();
    virtual ~GDevice();
    GDevice(const GDevice&) = delete;
    GDevice& operator=(const GDevice&) = delete;

    // ---- Pen (each returns the previous value of the part it replaces) ---------------------
    virtual GColour SetColour(const GColour& colour);
    virtual uint8_t SetColourFlag(uint8_t flag);
    // Stores the low 4 bits of the index in bits 3-6 of the style word.
    virtual int SetLineWidth(int widthIndex);
    // Stores the low 3 bits of the type in bits 0-2 of the style word.
    virtual int SetLineType(int lineType);
    virtual GColour SetFillColour(const GColour& colour);
    // Installs the drawing style's pen of the kind (0..18); another index leaves the pen.
    virtual GPen SetKindPen(int kind);
    // Makes the new pen current and returns the old one.
    virtual GPen SwapPen(const GPen& newPen);

    // ---- Primitives ------------------------------------------------------------------------
    // Start a line at the point.
    virtual void MoveTo(const GeoVec3& point) = 0;
    // A line from the current position to the point.
    virtual void LineTo(const GeoVec3& point) = 0;
    // A small point mark (the screen draws a circle of 4 pixels radius).
    virtual void DrawPointMark(const GeoVec3& point) = 0;
    // One dot.
    virtual void DrawPixel(const GeoVec3& point) = 0;
    // A cross of the half size in pixels; devices without pixels draw none.
    virtual void DrawCross(const GeoVec3& point, int halfSizePixels);
    // Repaints the whole view (only the plain model when the flag is set); devices that show
    // no view have nothing to repaint.
    virtual void Redraw(bool plainModelOnly);

    // ---- Fills -----------------------------------------------------------------------------
    // Here the outline (DrawPolygon); devices that can fill override it.
    virtual void FillPolygon(int count, const GeoVec3* points);
    // Flattens a closed segment and fills it; an empty interval or a segment whose ends are
    // farther apart than gTolerance in any coordinate draws nothing.
    virtual void FillClosedSegment(const GeoSeg& segment);
    // Here every loop flattened as a closed polygon; devices that can fill override it.
    virtual void FillRegion(const GeoBer& region);

    // ---- Labels and texts ------------------------------------------------------------------
    // The running tool's information text beside the input point (model coordinates); nothing
    // without a position. Lines are split at line feeds (a leading one dropped), at most 16,
    // the last keeping any further line feeds.
    virtual void DrawInputInfo(const GeoVec3* inputPosition);
    // The hover lines at the model point; returns the index of the line under the mouse, -1
    // when none (any answer of DrawLabel outside -1 .. count - 1 counts as none).
    virtual int DrawPromptList(const std::vector<std::string>& lines, const GeoVec3& where);
    // Lines in a box at the view position; returns the index of the line under the mouse. A
    // device without a view draws nothing and returns 0.
    virtual int DrawLabel(double viewX, double viewY, const std::string& title,
                          const std::vector<std::string>& lines, bool interactive);
    // The unbounded line drawn from parameter -14560 to 14560 (the practical range of
    // unbounded curves); the raster device clips to its visible box instead.
    virtual void DrawInfiniteLine(const GeoGrd& line);

    // ---- Frames ----------------------------------------------------------------------------
    virtual const GeoAxes& GetModelFrame() const;
    // Sets the view frame and the model frame; an attached modeler then recomputes its model
    // box in view coordinates.
    virtual void SetViewFrame(const GeoAxes& frame);
    virtual const GeoAxes& GetViewFrame() const;
    virtual void SetViewFrameOnly(const GeoAxes& frame);
    virtual const GeoAxes& GetAuxFrame() const;
    virtual void SetAuxFrame(const GeoAxes& frame);
    // Device units per model unit; 0 for a device without a scale.
    virtual double GetScale() const;

    // ---- Lines and curves ------------------------------------------------------------------
    virtual void DrawLine(const GeoVec3& p, const GeoVec3& q);
    // MoveTo the first point, LineTo each further one (one point only moves).
    virtual void DrawPolyline(int count, const GeoVec3* points);
    // DrawPolyline, then back to the first point when anything was drawn.
    virtual void DrawPolygon(int count, const GeoVec3* points);
    // The segment flattened within max(chordTolerance, gTolerance), as one polyline.
    virtual void DrawSegment(const GeoSeg& segment);
    // With the fill flag of the pen's fill colour: FillRegion. Otherwise each loop as a curve,
    // outer loops in the current pen and holes (clockwise about the region's normal) in a
    // lightened copy of it; the pen of the last loop stays installed.
    virtual void DrawRegion(const GeoBer& region);

    // ---- Marks and symbols (sized in mark units) -------------------------------------------
    virtual void DrawVertex(const GeoVec3& point);
    // A point mark in the marker colour (kept when the pen shows the selected colour), width
    // index at most 5.
    virtual void DrawMarker(const GeoVec3& point);
    // The end mark at tip P; `back` runs from the tip back along the line and its length is
    // the size of the mark. Types: 1 filled arrowhead, 2 open arrowhead, 3 oblique tick,
    // 4 dot, 5 datum triangle; any other draws nothing. Line type 1 is installed in every case.
    virtual void DrawEndMark(const GeoVec3& tip, const GeoVec3& back, int type, const GeoAxes& frame);
    // A coordinate-axes symbol; type > 0 adds markers, 2..4 a quarter arc in the YZ, XZ or XY
    // plane.
    virtual void DrawSymbolMark(const GeoAxes& frame, int type);
    // The gauge symbol of the measuring tool (view coordinates).
    virtual void DrawGaugeSymbol(GeoAxes frame);
    // A ruler from p to q (view coordinates); invalid points draw nothing.
    virtual void DrawScaledMark(GeoVec3 p, GeoVec3 q);
    virtual void DrawPointSymbol(const GeoVec3& point);
    // The quadrant symbol of a machining origin, in the caller's pen.
    virtual void DrawOriginMark(const GeoVec3& point);
    // A hole: circles of the diameters d1 and d3, the thread arc of d2 and a centre cross; a
    // diameter of 0 leaves its circle out. The caller's pen is restored at the end.
    virtual void DrawHoleSymbol(const GeoVec3& centre, double d1, double d2, double d3);
    // A bent double arrow at the position, pointing along the direction (given in the frame).
    virtual void DrawDirectionArrow(const GeoVec3& position, const GeoVec3& direction, const GeoAxes& frame);
    // A straight double arrow.
    virtual void DrawDirectionSymbol(const GeoVec3& position, const GeoVec3& direction, const GeoAxes& frame);
    // The background grid over the view box (view coordinates) in the plane of the aux frame:
    // dots (grid type 1) or lines in three shades (grid type 2). The spacing doubles (dots) or
    // steps 5x, 2x (lines) until the line count fits the budget.
    virtual void DrawGrid(const GBox2& viewBox, double spacing, int lineBudget);
    virtual void DrawBox(const GBox2& box);

    // ---- View-coordinate forms -------------------------------------------------------------
    virtual void DrawScreenLine(const GeoVec3& p, const GeoVec3& q);
    virtual void DrawScreenPolyline(int count, const GeoVec3* points);
    virtual void DrawScreenMarker(const GeoVec3& point);
    virtual void FillScreenPolygon(int count, const GeoVec3* points);

    // ---- State -----------------------------------------------------------------------------
    // Links the modeler and this device both ways; returns the modeler. A modeler this device
    // leaves for another no longer points at it.
    GDeviceHost* AttachModeler(GDeviceHost* newModeler);
    GDeviceHost* GetModeler() const { return modeler; }
    // The attached modeler's tool-running flag; true when no modeler is attached.
    bool IsToolActive() const;
    const GPen& GetPen() const { return pen; }

    int GetModifierKeys() const { return modifierKeys; }
    // Keeps bits 0-2 (Shift, Ctrl, Alt).
    void SetModifierKeys(int keys) { modifierKeys = keys & 7; }
    int GetInteractionMode() const { return interactionMode; }
    void SetMouseMode(int mode) { interactionMode = mode; }
    GeoVec3 GetCursorPosition() const { return cursorPoint; }
    void SetCursorPoint(const GeoVec3& point) { cursorPoint = point; }
    double GetPickRadius() const { return pickRadius; }
    // Also copies the size into gPickSize.
    void SetPickSize(double size);
    double GetMarkUnit() const { return markUnit; }
    void SetMarkUnit(double unit) { markUnit = unit; }
    double GetChordTolerance() const { return chordTolerance; }
    void SetChordTolerance(double tolerance) { chordTolerance = tolerance; }
    double GetScreenScale() const { return screenScale; }
    void SetScreenScale(double scale) { screenScale = scale; }
    std::string GetPromptText() const { return promptText; }
    void SetPromptText(const std::string& text) { promptText = text; }
    std::string GetInfoText() const { return infoText; }
    double GetInfoTextX() const { return infoTextX; }
    double GetInfoTextY() const { return infoTextY; }
    // Places the information block; the text may be the device's own.
    void SetInfoText(double x, double y, const std::string& text);
    double GetGridSpacing() const { return gridSpacing; }
    int GetGridType() const { return gridType; }
    uint8_t GetGridSnap() const { return gridSnap; }
    void SetGrid(double spacing, int type, uint8_t snap);
    // While set, only what reaches this box (view coordinates, grown by the reach of marks and
    // pens) needs drawing: a list may leave out the children that draw within boxes apart from
    // it (GObject::DrawnBox). Unset, everything is drawn.
    // The marker area, when given, is the same part grown only by the reach of pens and point
    // markers: an object that draws nothing else beyond its drawn box (GObject::
    // DrawsPenAndMarkersAlone) is left out when its box lies apart from that. The pen area,
    // when given, is the part grown by the reach of pens alone, for objects that draw their pen
    // alone (GObject::DrawsPenAlone).
    const std::optional<GBox2>& DrawArea() const { return drawArea_; }
    const std::optional<GBox2>& MarkerDrawArea() const { return markerDrawArea_; }
    const std::optional<GBox2>& PenDrawArea() const { return penDrawArea_; }
    void SetDrawArea(const std::optional<GBox2>& area, const std::optional<GBox2>& markerArea = std::nullopt,
                     const std::optional<GBox2>& penArea = std::nullopt) {
        drawArea_ = area;
        markerDrawArea_ = area ? markerArea : std::nullopt;
        penDrawArea_ = area ? penArea : std::nullopt;
    }

    // ---- Drawing split around one object ---------------------------------------------------
    // While an object is set, a drawing of the model is split around it: the list holding it
    // tells the device as its drawing begins and ends (EnterSplitObject, LeaveSplitObject), so
    // that a device may keep what is drawn before it and after it apart (SplitObjectBegins,
    // SplitObjectEnds). With `objectAlone` the lists above the object draw only the child on
    // the way down to it, leaving out every other child. Null: no split.
    GObject* SplitObject() const { return splitObject_; }
    bool SplitObjectAlone() const { return splitObjectAlone_; }
    bool InsideSplitObject() const { return insideSplitObject_; }
    void SetSplitObject(GObject* object, bool objectAlone) {
        splitObject_ = object;
        splitObjectAlone_ = object && objectAlone;
        insideSplitObject_ = false;
    }
    void EnterSplitObject() {
        insideSplitObject_ = true;
        SplitObjectBegins();
    }
    void LeaveSplitObject() {
        insideSplitObject_ = false;
        SplitObjectEnds();
    }

protected:
    // What a device does as the drawing of the object split around begins and ends.
    virtual void SplitObjectBegins() {}
    virtual void SplitObjectEnds() {}

    // Flattens [t0, t1] of the segment into pointBuffer within the tolerance and returns the
    // count. The buffer grows until the curve's own tolerance is met, so fine curves are never
    // silently drawn coarser. nStart and the tolerance as GeoKrv::SamplePolyline takes them.
    int Flatten(const GeoSeg& segment, int nStart, double tolerance);

    std::string promptText;
    std::string infoText;
    double infoTextX = 0.0;
    double infoTextY = 0.0;
    GeoAxes modelFrame;
    GeoAxes auxFrame;
    GeoAxes viewFrame;
    GeoVec3 cursorPoint;
    double markUnit = 10.0;
    double screenScale = 1.0;
    double pickRadius = 10.0;
    double chordTolerance = 0.5;
    double gridSpacing = 1.0;
    int gridType = 0;
    uint8_t gridSnap = 0;
    int interactionMode = 0;
    int modifierKeys = 0;
    GPen pen{};
    GDeviceHost* modeler = nullptr; // not owned
    // Flattened curves; grows on demand and keeps its size for the next curve.
    std::vector<GeoVec3> pointBuffer;

private:
    // Maps the table points, scaled, through the frame.
    static std::vector<GeoVec3> MapTable(const GeoVec3* table, int count, double scale, const GeoAxes& frame);
    // The direction arrows: the table scaled by 2 mark units in the arrow's frame, one polyline
    // in the marker colour, line type 1, width index 3.
    void DrawArrowTable(const GeoVec3* table, int count, const GeoVec3& position, const GeoVec3& direction,
                        const GeoAxes& frame);

    std::optional<GBox2> drawArea_;
    std::optional<GBox2> markerDrawArea_;
    std::optional<GBox2> penDrawArea_;
    GObject* splitObject_ = nullptr; // not owned
    bool splitObjectAlone_ = false;
    bool insideSplitObject_ = false;

    // ---- Flattened loops kept between drawings ---------------------------------------------
public:
    // FillRegion with each loop's points taken from the memo where it holds them for the loop's
    // stamp (stamps[i] names loop i) at the current tolerance, flattened and kept there
    // otherwise; loops the drawing did not flatten are dropped from the memo. Stamps that do not
    // name every loop leave the memo out.
    void FillRegionKept(const GeoBer& region, std::span<const uint64_t> stamps, GFlattenMemo& memo);

private:
    // The region being filled through FillRegionKept, for Flatten to find its loops.
    struct KeptFill {
        const GeoBer* region = nullptr;
        const uint64_t* stamps = nullptr;
        GFlattenMemo* memo = nullptr;
    };
    // What the flattening buffer was used for since a curve last filled a quarter of its room:
    // the most points of one curve and the points flattened in all.
    struct FlattenRoomUse {
        size_t largestCurve = 0;
        size_t pointsFlattened = 0;
    };
    // Keeps the room of the flattening buffer after `needed` points were put there.
    void NoteFlattenRoom(size_t needed);
    // The memo's points of the segment when it is a loop of the region being kept, else null.
    GFlattenMemo::Loop* KeptLoop(const GeoSeg& segment, int nStart, double tolerance);

    KeptFill keptFill_;
    FlattenRoomUse roomUse_;
};

// The 41 points of the axes symbol of DrawSymbolMark in units of the symbol's size: 2 the
// origin, 3, 1 and 19 the X, Y and Z tips, 20-26, 27-33 and 34-40 the quarter arcs of radius
// 0.7 in the XY, YZ and XZ planes.
std::span<const GeoVec3, 41> GDeviceAxesSymbolPoints();

// Installs the drawing style's pen of the kind (0..18) on the device, in the user's current
// drawing colour when one is picked (its flag byte not 0); the style word and the fill stay
// the kind's. The previous pen is not kept.
void GDeviceSwapKindPen(GDevice& device, int kind);

// Installs the rubber-band pen of interactive tools: the kind's pen, in the preview colour when
// that is switched on, with the width index raised by 2 (modulo 16) and held within 5..9. The
// previous pen is not kept.
void GDeviceSetPreviewPen(GDevice& device, int kind);
