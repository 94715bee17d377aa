// The base of the drawing symbols (roughness, edge, form tolerance and datum symbols): a
// placement frame, an own text height, a layout cache behind a valid bit and the handle that the
// last pick hit. Symbols keep no geometry: every drawing strokes them anew from their values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoSeg.h"
#include "model/GObject.h"

class GAFont;

// The category bit of dimensions and symbols in pick filters and hits.
inline constexpr uint64_t kSymbolCategory = 0x2000000;

// The alignment codes of annotation texts.
inline constexpr int32_t kTextLeft = 0;
inline constexpr int32_t kTextCentre = 1;
inline constexpr int32_t kTextRight = 2;
inline constexpr int32_t kTextTop = 4;
inline constexpr int32_t kTextMiddle = 8;
inline constexpr int32_t kTextBaseline = 16;
inline constexpr int32_t kTextBottom = 32;

class GSymbol : public GObject {
public:
    // Unit axes at the origin, height 3.5, layout invalid, not local, no handle.
    explicit GSymbol(std::string_view name = {});
    GSymbol(const GeoAxes& frame, std::string_view name);

    // The effective text height H: `height` while the symbol is local, else the drafting
    // default of the program options. Every length of a symbol follows it.
    float TextHeight() const;
    float OwnHeight() const { return height_; }
    void SetTextHeight(float height);
    bool IsLocal() const { return (symbolFlags_ & kLocal) != 0; }
    void SetLocal(bool local);
    const GeoAxes& Frame() const { return frame_; }
    void SetFrame(const GeoAxes& frame);
    int32_t ActiveHandle() const { return activeHandle_; }
    void SetActiveHandle(int32_t handle) { activeHandle_ = handle; }
    bool IsLayoutValid() const { return (symbolFlags_ & kLayoutValid) != 0; }
    // The box of the drawn symbol in frame coordinates, filled while drawing.
    const GBox2& LocalBox() const { return localBox_; }

    // ---- Model protocol ----------------------------------------------------------------------
    // Id replacement as every object; a changed drafting style invalidates the layout.
    void Notify(const GNotification& notification) override;
    const GPen& GetDefaultPen() const override;
    bool MatchesFilter(uint64_t filter) const override { return (filter & 0x2000FFF) != 0; }
    uint64_t FilterBits() const override { return kSymbolCategory; }
    // The origin lies in the plane and the symbol's normal is parallel to the plane's.
    bool IsFlatIn(const GeoPlane& plane) const override;
    uint32_t SelectableMask() const override { return 1; }
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }
    // Selects the symbol when its origin lies in the window.
    void SelectInRect(SelectionBox& box) override;
    void BuildGuides(GEditGuideContext& context) override;
    // The origin follows the drag; on a curve (not a guide) the frame turns along it, else the
    // axes become the model's.
    void TrackHandle(const GHandleDrag& drag) override;

    // ---- Drawing -----------------------------------------------------------------------------
    // The pen, the strokes and texts (UpdateGeometry), and the handle marks of a selected or
    // highlighted symbol, filled with the background.
    void Draw(GDevice& device) override;
    // The strokes and texts alone, without handle marks (print and export).
    void Output(GDevice& device) override;
    // Strokes and texts of the symbol; refreshes the layout cache when it is invalid.
    virtual void UpdateGeometry(GDevice& device) = 0;

    // ---- Transforms (nothing while the transform guard holds) ---------------------------------
    void Move(const GeoVec3& vector) override;
    // Mirrors the place, never the drawing: the X axis is turned back after the mirror.
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    // Moves the origin; scales the own height (it matters only while the symbol is local).
    void Scale(const GeoVec3& centre, double factor) override;
    // Applies the request to the whole symbol when it is selected as a whole.
    void TransformSelected(const TransformRequest& request) override;

protected:
    GSymbol(const GSymbol& other);

    // Clears the layout and renews the change stamp: every change of a symbol's values.
    void Changed();
    void InvalidateLayout() { symbolFlags_ &= static_cast<uint8_t>(~kLayoutValid); }
    void SetLayoutValid() { symbolFlags_ |= kLayoutValid; }
    void SetLocalBox(const GBox2& box) { localBox_ = box; }
    GeoAxes& MutableFrame() { return frame_; }
    // The request applied to the whole symbol by its kind.
    void ApplyRequest(const TransformRequest& request);
    // The first test of every symbol pick: a symbol filter, displayed, shown, not emphasised and
    // the pick box meets the cached box.
    bool PassesPickTests(const PickHit& record) const;
    // Where the pick line meets the symbol's plane, in model and in frame coordinates.
    GeoVec3 PickPointInPlane(const GeoGrd& pickLine) const;
    // An annotation font of the index at height H with the style defaults and the alignment.
    GAFont SymbolFont(int32_t fontIndex, float height, int32_t alignH, int32_t alignV) const;
    // The box of the corners of a frame-local box mapped through the frame and then `frame`.
    static void ExtendByLocalBox(GBox2& box, const GBox2& local, const GeoAxes& symbolFrame,
                                 const GeoAxes& frame);

    // The pick filter of a handle drag, set on the modeler of the context (none without one).
    static void SetGuidePickFilter(GEditGuideContext& context, uint32_t mask);

    // The record keys "local" and "height" of every symbol, written when the symbol is local.
    void WriteLocalHeight(std::FILE* file) const;
    // The values every symbol record gives: the origin, the direction angle of the X axis, the
    // local flag and the own height (its value when the record has none is the caller's).
    struct RecordValues {
        GeoVec3 origin;
        double angle = 0.0;
        float height = 3.5f;
        bool local = false;
    };
    // Reads the value of a key that every symbol record may hold ("cx", "cy", "angle", "local",
    // "height" and the reference positions "refpos"); false for any other key (nothing read).
    bool ReadCommonKey(const std::string& key, std::FILE* file, RecordValues& values);
    // Height, local flag and the frame from the angle about the origin.
    void ApplyRecordValues(const RecordValues& values);

private:
    static constexpr uint8_t kLayoutValid = 0x01;
    static constexpr uint8_t kLocal = 0x02;

    GeoAxes frame_;
    float height_ = 3.5f;
    uint8_t symbolFlags_ = 0;
    GBox2 localBox_;
    int32_t activeHandle_ = 0;
};

// The frame moved onto the segment at the point nearest its origin and turned along it: the
// reading direction points to +x, and upward on a vertical curve; Z stays.
GeoAxes GSymbolAlignToCurve(const GeoAxes& frame, const GeoSeg& segment);
// The direction angle read from a record that wrote it with three decimals: a value beyond
// +-pi by less than the rounding is pi (or -pi), so that a frame turned by a half turn writes
// the same digits again instead of wrapping to the other sign.
double GSymbolRecordAngle(double angle);
// The text of a symbol's two lines: both joined by a line feed, or the one that is not empty.
std::string GSymbolJoinLines(const std::string& first, const std::string& second);
