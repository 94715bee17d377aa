// Diameter and radius dimensions of circles and arcs (and of the circle-like pieces of other
// curves: ellipses and helices give a mean radius): the annotated arc, the dimension line through
// the centre towards the text, and the records "DIMDIA" and "DIMRAD".
#pragma once

#include <memory>

#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoSeg.h"

// The part both kinds share: a copy of the annotated arc, kept counter-clockwise about +Z and
// starting at parameter 0 (so its end parameter is its length).
class GDimArc : public GDimen {
public:
    const GeoSeg& ArcSegment() const { return arcSegment_; }

    // Takes the segment as the annotated arc (counter-clockwise), refreshes the value from its
    // radius and places the dimension on it.
    void Rebuild(const GeoSeg& segment);
    // The ends of the diameter towards the text: both on the arc, or the nearer arc end where
    // one falls off a partial arc; then the radial layout.
    void PlaceOnArc(const GeoSeg& segment);

    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;
    // Bit 0 with extension line 1, bit 1 with extension line 2, bit 2 with a centre.
    uint32_t SelectableMask() const override;
    void UpdateGeometry() override;

protected:
    // `align` 0x40 (diameter) or 0x20 (radius).
    explicit GDimArc(uint32_t kind);
    GDimArc(const GDimArc& other) = default;
    // The arc and the text position of a new dimension on the picked circle or arc.
    void StartOn(const GeoSeg& segment, const GeoVec3& textPosition);
    // The arc fields of the records, then the text block.
    void WriteArcRecord(std::FILE* file, const char* keyword, int32_t version);

    GeoSeg arcSegment_;

private:
    // Reverses a clockwise arc so that it runs counter-clockwise about +Z from parameter 0.
    void KeepCounterClockwise();
};

// The diameter with the prefix "ø" (the byte 0xF8).
class GDimDia : public GDimArc {
public:
    GDimDia();
    GDimDia(const GDimDia& other) = default;
    // On the circle or arc, with the text at the position.
    static std::unique_ptr<GDimDia> FromCircle(const GeoSeg& circle, const GeoVec3& textPosition);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
};

// The radius with the prefix "R".
class GDimRad : public GDimArc {
public:
    GDimRad();
    GDimRad(const GDimRad& other) = default;
    static std::unique_ptr<GDimRad> FromCircle(const GeoSeg& circle, const GeoVec3& textPosition);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
};
