// The difference operator.
#pragma once

#include <string_view>

#include "shapes/GOpBoole.h"

// Cuts the later operands from the first: Combine hands CombineOnBase a step that returns base
// minus region, while the constructors only forward to GOpBoole.
class GOpSub : public GOpBoole {
public:
    explicit GOpSub(std::string_view name) : GOpBoole(name) {}
    GOpSub(GObject* first, GObject* second, std::string_view name) : GOpBoole(first, second, name) {}
    GOpSub(GSelectListBase& selection, std::string_view name) : GOpBoole(selection, name) {}

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    // GOperator::WriteRecord puts this word in the record header, so changing it changes the saved
    // form.
    std::string_view RecordKeyword() const override { return "SUB"; }
    GOpSub(const GOpSub& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
};
