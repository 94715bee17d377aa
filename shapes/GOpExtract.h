// The extract: a copy of the region of another object of the model, found by its id (or only
// the loop of it next to a reference point), put at a placement of its own once it is moved.
// Also the base of the stock blank.
#pragma once

#include <string_view>

#include "kernel/GeoAxes.h"
#include "shapes/GOperator.h"

class GPoint;

inline constexpr AppString kOpExtractTypeName{13663, "Extrakt", "extract"};
inline constexpr GObjectKind kOpExtractKind{"#EXTRACT", &kOpExtractTypeName};

// Its operand is the reference point: a point on the source's outline that anchors the copy.
// The reference point stays on the source (the extract's own transforms do not move it);
// dragging it onto another object re-binds the extract to that object.
class GOpExtract : public GOperatorClass<GOpExtract, GOperator, kOpExtractKind> {
public:
    // No source, identity placement, both flags clear, no operands.
    explicit GOpExtract(std::string_view name) : GOperatorClass(name) {}
    // The source id; with a point (a child of a list) that point becomes the reference point
    // and the placement's origin. Loop flag set. Neither switched on nor evaluated.
    GOpExtract(uint64_t sourceId, GObject* referencePoint, std::string_view name);

    uint64_t SourceId() const { return refID; }
    void SetSourceId(uint64_t id);
    const GeoAxes& Placement() const { return placement; }
    void SetPlacement(const GeoAxes& frame);
    bool IsPlaced() const { return (flags & kPlaced) != 0; }
    void SetPlaced(bool placed);
    bool LoopOnly() const { return (flags & kLoopOnly) != 0; }
    void SetLoopOnly(bool loopOnly);

    // The source: the area with the source id in the root, else the object nearest to the
    // reference point (which becomes the source; a name beginning with "->" follows it).
    GObject* FindSource(GList& root, const GPoint* reference);
    // The first point among the operands, or null.
    GPoint* ReferencePoint() const;

    // Needs the model's root; nothing without a source, or when the source contains the
    // extract. The source is brought up to date and its region (or loop) copied, snapped to the
    // reference point and placed; an empty copy is stored as well.
    void Regenerate(GModelContainer* container) override;
    // Marked modified when the source is.
    void PropagateModified() override;
    // A report of the reference point re-binds the extract to the object it now lies on.
    void ChildChanged(GObject* child) override;
    // Also replaces the source id when ids are replaced.
    void Notify(const GNotification& notification) override;
    // Moving, turning and mapping carry the copy and the placement (the operands stay) and set
    // the placed flag; mirroring and scaling do nothing.
    void Move(const GeoVec3& vector) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void TransformByFrame(const GeoAxes& frame) override;
    void Mirror(const GeoGrd&) override {}
    void Scale(const GeoVec3&, double) override {}

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpExtract(const GOpExtract& other) = default;
    // Not used: the extract evaluates in Regenerate.
    GOpResult Combine(GModelContainer*) override { return GeoBer(gUnitZ); }
    // The root of the extract's model: its top root, else the container's live root.
    GList* RootFor(GModelContainer* container) const;
    // The source found afresh and taken (the "->" naming rule).
    void BindTo(GObject& source);

    static constexpr uint8_t kPlaced = 1;
    static constexpr uint8_t kLoopOnly = 2;

    uint64_t refID = 0;
    GeoAxes placement = GeoAxesInitIdentity();
    uint8_t flags = 0;

private:
    friend class GOperator;
};
