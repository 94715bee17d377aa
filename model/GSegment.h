// The curve object: a model object that owns one kernel segment and draws, boxes, picks,
// selects and transforms it; the base of lines, arcs and the other curve objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kernel/GeoSeg.h"
#include "model/GObject.h"
#include "model/GRenderTemplate.h"

// The arc parameters of a circle or ellipse curve: centre, rotation of the major axis in the XY
// plane (radians), semi-axes a and b, offset of the parallel curve, start and end angle
// (radians).
struct ArcParams {
    double centreX = 0.0;
    double centreY = 0.0;
    double rotation = 0.0;
    double semiAxisA = 0.0;
    double semiAxisB = 0.0;
    double offset = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Pick-mark codes of curve objects: the handle hit by the last Pick. Derived classes add their
// own (arcs 4 the middle point, Bezier curves and splines 4 + i, polylines 2 + i).
inline constexpr int32_t kPickNone = 0;
inline constexpr int32_t kPickStart = 1;
inline constexpr int32_t kPickEnd = 2;
inline constexpr int32_t kPickCurve = 3;

// The segment always holds a curve (the empty segment is [0, 0] on a GeoKVoid). Segments made by
// the kernel's factories run from 0 to their length; Reverse relies on t0 = 0. A plain
// GSegment carries curves without a class of their own (NURBS, compounds, helices) and writes
// no record. Every geometric change goes through SetModified, which drops the render cache so
// that the next DrawCached flattens the curve again.
class GSegment : public GObject {
public:
    GSegment(const GeoSeg& segment, std::string_view name);
    // Takes the segment's curve over instead of copying it (the segment is left without one).
    GSegment(GeoSeg&& segment, std::string_view name);
    ~GSegment() override;

    // ---- Plain queries ---------------------------------------------------------------------
    GeoVec3 StartPoint() const { return segment.StartPoint(); }
    GeoVec3 EndPoint() const { return segment.EndPoint(); }
    // Unit tangents at t0 and t1.
    GeoVec3 StartTangent() const { return segment.TangentAt(segment.t0); }
    GeoVec3 EndTangent() const { return segment.TangentAt(segment.t1); }
    bool IsClosed() const { return segment.IsClosed(); }
    int32_t PickMark() const { return pickMark; }
    void SetPickMark(int32_t mark) { pickMark = mark; }
    bool HasRenderCache() const { return renderCache != nullptr; }

    // The box of the segment mapped through the frame, estimated from at most 50 points at a
    // chord of 2 % of the parameter length and grown by that much; stored as the cached box
    // (through StoreBox as well). The empty box for an invalid segment.
    GBox2 SampledBoxIn(const GeoAxes& frame);
    // The box of the segment mapped through the frame from the curve's extreme points, with no
    // margin: exact for lines, circles and ellipses; stored as the cached box (through StoreBox
    // as well). The empty box for an invalid segment.
    GBox2 ExactBoxIn(const GeoAxes& frame);
    // The box of the two end points mapped through the frame, grown by 100 gTolerance; stored
    // as the cached box.
    GBox2 EndPointsBoxIn(const GeoAxes& frame);
    // Fills the record from a circle (returns 8) or an ellipse curve (returns 8); any other
    // curve leaves it as it is and returns 0.
    int GetCircleParams(ArcParams& params) const;
    // Replaces the segment by the elliptical arc of the record (angles times the mean radius
    // as parameters). Does not mark the object modified.
    void SetEllipseParams(const ArcParams& params);
    // Draws the curve in the effective pen, filled when the pen fills and the curve is closed.
    // The previous pen of the device is not restored.
    void OutputCurve(GDevice& device);

    // ---- Overrides of the object interface -------------------------------------------------
    bool IsDeletable() const override;
    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // Marks the object modified whatever the argument, and drops the render cache.
    void SetModified(bool modified) override;
    const GPen& GetDefaultPen() const override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GBox2 GetBox2D() override;
    // Any kind bit of 0x1FFFF, or the closed-curve bit 0x200000 for a closed segment.
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    void Draw(GDevice& device) override;
    // Markers at the start and end point, filled with the background colour.
    void DrawPoints(GDevice& device) override;
    void Output(GDevice& device) override { OutputCurve(device); }
    // Replays the render template (built on the first call through the store device) in the
    // effective pen, then the end marks as Draw does.
    void DrawCached(GDevice& device) override;
    void ReleaseRenderCache() override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    void TransformByFrame(const GeoAxes& frame) override;
    // Runs the curve the other way over the same interval [t0, t1].
    void Reverse() override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;
    uint64_t FilterBits() const override { return 0; }
    bool HasContour() const override { return true; }
    const GeoSeg& GetContour() const override { return segment; }
    // A differing segment marks the object modified and tells the nearest group; the own
    // segment given back changes nothing.
    void SetContour(const GeoSeg& contour) override;
    // A curve without a record of its own is written as a "PATH" of lines and arcs fitted
    // within the arc-fit tolerance, so that no geometry is left out of a file.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Segment); }

protected:
    GSegment(const GSegment& other);

    // The start and end marks of Draw and DrawCached: for a markable, emphasised, open curve.
    void DrawEndMarks(GDevice& device);
    // Clears the pick mark and tells whether a window may select the object: markable,
    // displayed and not lying in a foreign plane.
    bool PrepareWindowSelection();
    // Whether the window holds the start and the end point, the segment mapped through the
    // object's frame (the frame of its plane).
    struct EndsInWindow {
        bool start = false;
        bool end = false;
    };
    EndsInWindow EndPointsIn(const SelectionBox& box) const;
    // The handle bits a drag moves: SelectableMask AND (the pick mark OR the marked bits).
    uint32_t DraggedHandles() const;
    // One point moved by the request: shifted, turned about the axis or scaled about the
    // centre.
    static GeoVec3 DraggedPoint(const TransformRequest& request, GeoVec3 point);
    // The whole-object transform of a drag: moves the reference positions with the object and
    // returns the transformed copy of the segment (the segment itself is not changed).
    GeoSeg WholeObjectDragged(const TransformRequest& request);
    // Replaces the segment by a copy of the given one (a GeoKVoid curve when it has none).
    void AssignSegment(const GeoSeg& source);
    // The snap search of a pick: the pick mark becomes the snap point found (0 for none).
    GObject* PickSnap(const GeoGrd& pickLine, double tolerance, PickHit& record);
    // The drag of an object edited by its two end points (handle bits 1 and 2): the dragged end
    // moves and the other stays, both move the whole object; nothing, not even the modified
    // mark, when neither is dragged or the object is frozen.
    void DragEndHandles(const TransformRequest& request);
    // The window selection of such an object: marks the end points inside the window.
    void SelectEndsInRect(SelectionBox& box);
    // The two-point record body of lines, straight guides and centre lines: the start and end
    // point (x and y; a z read defaults to 0); reading makes the segment the line between them.
    void WriteTwoPointBody(std::FILE* file, int32_t version) const;
    void ReadTwoPointBody(std::FILE* file);

    int32_t pickMark = kPickNone;
    GeoSeg segment;
    std::unique_ptr<GRenderTemplate> renderCache;
};

// The background colour of the drawing style, which fills the markers of curve objects.
GColour GSegmentMarkerFill();
