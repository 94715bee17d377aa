// The intersection operator.
#pragma once

#include <string_view>

#include "shapes/GOpBoole.h"

// Intersects operand outlines on top of GOpBoole, whose constructors take the operands. This class
// supplies the combining step, the record keyword and the default names.
class GOpInt : public GOpBoole {
public:
    explicit GOpInt(std::string_view name) : GOpBoole(name) {}
    GOpInt(GObject* first, GObject* second, std::string_view name) : GOpBoole(first, second, name) {}
    GOpInt(GSelectListBase& selection, std::string_view name) : GOpBoole(selection, name) {}

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    std::string_view RecordKeyword() const override { return "INTER"; }
    GOpInt(const GOpInt& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    // Lets GOperator reach the protected copy constructor, which both clone methods depend on when
    // they hand over the object as a GOpInt.
    friend class GOperator;
};
