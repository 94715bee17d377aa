// The stock blank: the outer contours of another object's outline, extracted and united. The
// shown blank gives the machining of areas its stock boundary.
#pragma once

#include <string_view>

#include "shapes/GOpExtract.h"

inline constexpr AppString kCNCBlankTypeName{13650, "Rohteil", "blank"};
inline constexpr GObjectKind kCNCBlankKind{"#CNCBLANK", &kCNCBlankTypeName};

// At every code generation the CNC container clears its stock region and, before any set is
// cut, asks the objects to publish their stock (NOTIFY_PREPARE_CODE): a displayed blank hands
// over its outline, wherever it stands in the tree. A hidden or deleted blank bounds nothing.
class GCNCBlank : public GOperatorClass<GCNCBlank, GOpExtract, kCNCBlankKind> {
public:
    explicit GCNCBlank(std::string_view name);
    // The source id and reference point as for the extract; the whole region, not one loop.
    GCNCBlank(uint64_t sourceId, GObject* referencePoint, std::string_view name);

    const GPen& GetDefaultPen() const override;
    // The extract's evaluation, then its region reduced to the blank outline.
    void Regenerate(GModelContainer* container) override;
    void Notify(const GNotification& notification) override;

protected:
    // "CNCBLANK": the source id only; the operator's record frame adds the operand block.
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GCNCBlank(const GCNCBlank& other);

private:
    friend class GOperator;
};

// The outer contours of the region (counter-clockwise closed pieces, in order), those that lie
// inside an earlier kept one dropped, united; holes and open pieces are dropped.
GeoBer GCNCBlankOutline(const GeoBer& region);
