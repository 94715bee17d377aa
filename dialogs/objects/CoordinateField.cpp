// Number fields that keep their exact value until edited.
#include "dialogs/objects/CoordinateField.h"

#include <variant>

#include "app/NumericFields.h"
#include "app/WidgetFields.h"

namespace {

constexpr int kDecimals = 4;

} // namespace

void CoordinateField::Show(double exact) {
    // Every value as a number, a negative one too (never the marker a magnitude field shows).
    LineEditField field(*edit_);
    WriteDoubleToWindow(&field, kDecimals, exact);
    shown_.Remember(*edit_, exact);
}

bool CoordinateField::Read(double& value, const FieldMessageSink& sink) const {
    if (shown_.IsShown(*edit_)) {
        value = std::get<double>(shown_.Stored());
        return true;
    }
    const TypedNumber typed =
        ReadTypedNumber(edit_->text().toStdString(), MemberKind::Double, FieldRule{}, FieldUnit::None);
    if (typed.status != TypedNumber::Status::Taken) {
        AcceptTypedControl(*edit_, MemberKind::Double, FieldRule{}, FieldUnit::None, shown_.State(), sink);
        return false;
    }
    value = std::get<double>(typed.value);
    return true;
}
