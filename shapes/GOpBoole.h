// The base of the three boolean operators: union, difference and intersection of the operand
// outlines.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

class GOpBoole : public GOperator {
public:
    // Operands by TakeOutlineOperand, first then second (those without a region stay where they
    // are); the pen of the first object; then switched on (the operands go off).
    GOpBoole(GObject* first, GObject* second, std::string_view name);
    // Every selected object whose region is not empty, in selection order, moved to the end of
    // the operand list, switched off and marked modified, its selection ended; the others stay.
    // The pen of the first one taken. Neither switched on nor evaluated.
    GOpBoole(GSelectListBase& selection, std::string_view name);

protected:
    explicit GOpBoole(std::string_view name) : GOperator(name) {}
    GOpBoole(const GOpBoole& other) = default;

    // The first operand with a region is the base; every later operand region is applied to it
    // by `apply` (the region so far and the operand's, giving the new region). A base that
    // nothing was applied to is the result as it stands, borrowed. Without any operand region
    // nothing is stored at all.
    template <class Apply> GOpResult CombineOnBase(GModelContainer* container, Apply apply) {
        GeoBer result(gUnitZ);
        const GeoBer* base = nullptr;
        bool haveBase = false;
        // A base the operand builds rather than keeps is built into its own buffer, which the
        // later operands leave alone.
        GeoBer baseBuffer;
        GeoBer buffer;
        ForEachOperand([&](GObject& operand) {
            const GeoBer& region = OperandRegion(operand, container, haveBase ? buffer : baseBuffer);
            if (!GOpRegionIsUsable(region))
                return;
            if (!haveBase) {
                base = &region;
                haveBase = true;
                return;
            }
            result = apply(base ? *base : result, region);
            base = nullptr;
        });
        if (!haveBase)
            storeNothing = true;
        if (base)
            return GOpResult::OfRead(*base, baseBuffer);
        return result;
    }
};
