// The operand list of an operator: a plain list named "Op", embedded in its operator (the
// operator is its owner, not a parent list), that owns the operands in order.
#pragma once

#include "model/GList.h"

// An object that enters the list while its outermost operator is on is switched off: an
// operator shows either its result or its operands, never both. An object moved here from
// another list leaves that list first (GList::MoveChildAfter), so no object is in two lists.
class GOpList : public GList {
public:
    GOpList();

    std::unique_ptr<GObject> Clone() const override;
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::OperandList); }

protected:
    GOpList(const GOpList& other) = default;
    void PlaceAfter(GObject* object, GObject* reference) override;
    void PlaceBefore(GObject* object, GObject* reference) override;

private:
    void SwitchOffUnderShownOperator(GObject* object);
};
