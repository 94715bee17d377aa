// A number field of a point list dialog that keeps the exact value it was given: it shows the
// value with four decimals and gives the exact value back while its text is still the one it
// showed, so that a value the user did not edit is never rounded.
#pragma once

#include <QLineEdit>
#include <QString>

#include "app/DialogBinder.h"
#include "app/DimensionField.h"

class CoordinateField {
public:
    CoordinateField() = default;
    explicit CoordinateField(QLineEdit* edit) : edit_(edit) {}

    // Shows the value with four decimals (the text is replaced only when it differs).
    void Show(double exact);
    // The exact value while the text is the one shown; else the typed number, or, when the text
    // does not read whole as a number, nothing: the message goes to the sink and the field shows
    // the kept value again.
    bool Read(double& value, const FieldMessageSink& sink) const;
    QLineEdit* Edit() const { return edit_; }

private:
    QLineEdit* edit_ = nullptr;
    ShownField shown_;
};
