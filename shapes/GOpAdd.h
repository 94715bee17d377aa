// The union operator.
#pragma once

#include <string_view>

#include "shapes/GOpBoole.h"

class GOpAdd : public GOpBoole {
public:
    explicit GOpAdd(std::string_view name) : GOpBoole(name) {}
    GOpAdd(GObject* first, GObject* second, std::string_view name) : GOpBoole(first, second, name) {}
    // Evaluated at once (the mirror and pattern tools build on the union).
    GOpAdd(GSelectListBase& selection, std::string_view name) : GOpBoole(selection, name) {
        Regenerate(nullptr);
    }

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    std::string_view RecordKeyword() const override { return "ADD"; }
    GOpAdd(const GOpAdd& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
};
