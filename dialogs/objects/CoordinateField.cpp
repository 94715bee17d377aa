// Number fields that keep their exact value until edited.
#include "dialogs/objects/CoordinateField.h"

#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "dialogs/objects/ObjectDialogFields.h"

namespace {

constexpr int kDecimals = 4;

} // namespace

void CoordinateField::Show(double exact) {
    exact_ = exact;
    shownText_ = QString::fromStdString(FormatNumber(kDecimals, exact));
    if (edit_->text() != shownText_)
        edit_->setText(shownText_);
}

bool CoordinateField::Read(double& value, const FieldMessageSink& sink) const {
    if (edit_->text() == shownText_) {
        value = exact_;
        return true;
    }
    if (!AcceptTypedNumber(*edit_, kDecimals, exact_, sink))
        return false;
    LineEditField view(*edit_);
    value = ReadDoubleFromWindow(&view);
    return true;
}
