// The placed forms that repeat one element num times round their origin (the hole circle and the
// spokes): what they share besides their outline.
#pragma once

#include <cstdint>
#include <string_view>

#include "shapes/GPosForm.h"

// Both answer num to ElementCount, draw their construction lines (a circle per radius and a
// radial line per element) while the handles are shown, and name their two radius handles,
// 1 and 2, ".Radius1" / ".radius1" and ".Radius2" / ".radius2".
class GRadialPattern : public GPosForm {
public:
    int ElementCount() const override { return static_cast<int>(num); }
    // The form, then its construction lines while the handles are shown.
    void Draw(GDevice& device) override;
    // The circles and a radial line per element, in the construction pen (FormConstructionPen).
    virtual void ConstructionLines(GDevice& device) = 0;

protected:
    // num 0; no outline.
    explicit GRadialPattern(std::string_view name) : GPosForm(name) {}
    // num gFormDefaultCount (FormStartCount); no outline.
    GRadialPattern(const GeoAxes& frame, std::string_view name);
    GRadialPattern(const GRadialPattern& other) = default;

    std::string_view HandleSuffix(int index) const override;

    uint32_t num = 0;
};
