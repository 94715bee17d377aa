// The circuit operator: a drawn circuit layout (points for pads and holes, curve objects for
// tracks) turned into the conductor outline: tracks widened, round pads, holes cut out. Its
// path and bore variants make the outline without holes and the holes alone.
#pragma once

#include <string_view>
#include <unordered_set>

#include "shapes/GOperator.h"

inline constexpr AppString kOpCircuitTypeName{13659, "Leiterbahn", "circuit"};
inline constexpr GObjectKind kOpCircuitKind{"#CIRCUIT", &kOpCircuitTypeName};

// The operand is normally a link to the group or plane that holds the layout. The operators
// read no operand region: they walk the tree below the operand list (links followed, lists
// entered) and take every point and curve object they find, shown or not. A walk enters every
// object once and never the operator itself, so an operator inside the plane it links ends.
class GOpCircuit : public GOperatorClass<GOpCircuit, GOperator, kOpCircuitKind> {
public:
    // Track width 1.27, pad 2.0, drill 1.0, no operands.
    explicit GOpCircuit(std::string_view name) : GOperatorClass(name) {}
    // The object as operand; evaluated at once.
    GOpCircuit(double trackWidth, GObject* object, std::string_view name, double padDiameter,
               double drillDiameter);

    double TrackWidth() const { return w; }
    double PadDiameter() const { return od; }
    double DrillDiameter() const { return id; }
    void SetTrackWidth(double width);
    void SetPadDiameter(double diameter);
    void SetDrillDiameter(double diameter);

    // The tracks (bands of the width) and the pads (discs of the diameter) of the layout.
    GeoBer Copper() const;
    // The discs of the drill diameter at every point.
    GeoBer Holes() const;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpCircuit(const GOpCircuit& other) = default;
    // Copper minus holes.
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;

protected:
    double w = 1.27;
    double od = 2.0;
    double id = 1.0;
};

// The walks of the layout below an object (normally an operand list); `skip` (the operator) is
// never entered. Discs of the diameter about every point, bands of the width along every curve
// object (approximated by lines and arcs), united into the region.
void GOpCircuitAddPointCircles(GObject& object, GeoBer& region, double diameter, const GObject* skip);
void GOpCircuitAddSegmentBands(GObject& object, GeoBer& region, double width, const GObject* skip);
// The hole positions of a layout: a copy with new ids of every point below the object, appended
// to the target in the order of the layout. Links are not followed (a layout behind a link is not
// copied). The target and what lies below it are not walked, so a target inside the layout never
// gathers copies of its own copies.
void GOpCircuitCollectPoints(GObject& object, GList& target);
