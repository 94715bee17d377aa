// The circular cap form: the region between an arc and its chord (a circle segment).
#pragma once

#include <span>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GArcForm.h"

inline constexpr GObjectKind kCirCapKind{"#CIRCAP", &gTextNameCircap};

// The outline is the arc followed by the chord back to its start, counter-clockwise seen from
// +Z for an arc stored about either sense. Three collinear points are made into a very flat
// arc (the middle moved 2 gTolerance sideways, GeoSegMakeFlatArc3P) rather than a failure.
//
// Handles (code 100 + index, model points): 0 the start, 1 the arc's middle, 2 the end,
// 3 the centre.
class GCirCap : public GObjectClass<GCirCap, GArcForm, kCirCapKind> {
public:
    static constexpr int kHandleCount = 4;

    // An empty arc; no outline.
    explicit GCirCap(std::string_view name);
    // The arc from the first point through the middle to the end; built.
    GCirCap(const GeoVec3& first, const GeoVec3& middle, const GeoVec3& end, std::string_view name);

    struct Points {
        GeoVec3 start;
        GeoVec3 middle;
        GeoVec3 end;
    };
    // The arc's points at its start, middle and end parameter.
    Points GetPoints() const;
    // The arc through the three points (a collinear middle nudged first); rebuilds.
    void SetPoints(const Points& points);
    void SetArc(const GeoSeg& segment) { arc = segment; }

    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    void BuildGuides(GEditGuideContext& context) override;
    void Draw(GDevice& device) override;

protected:
    // An end turns about and slides along the other end; the middle slides across the chord.
    void DrawHandleFeedback(GDevice& device) override;
    GCirCap(const GCirCap& other);
    friend GObjectClass;

private:
    void SetArcThrough(const GeoVec3& start, GeoVec3 middle, const GeoVec3& end);
};
