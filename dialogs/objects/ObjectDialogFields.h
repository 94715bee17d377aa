// The own controls of an object dialog bound to their record, and its number fields that need a
// value (coordinates, angles, radii): a text the user typed is taken only when it reads whole as a
// number; anything else, "- ? -" and an empty field included, is refused with a message that
// names it, and the field shows the value it keeps again.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <variant>

#include <QLineEdit>

#include "app/DialogTable.h"
#include "app/DimensionField.h"

class DialogRunner;
class GCNCKernova;
class MessageService;
class TextField;

// The one way an object dialog refuses a typed number: true when the field's text reads whole as
// a number; otherwise one message naming the text and `keptText`, the field gets `keptText` back,
// and false.
bool TakeTypedNumberOrRestore(TextField& field, const std::string& keptText, const FieldMessageSink& sink);

// Checks the text of one edit against the value it keeps. True when the text reads whole as a
// number; otherwise the message, the kept value written back (with `decimals`) and the focus on
// the field, and false.
bool AcceptTypedNumber(QLineEdit& edit, int decimals, double kept, const FieldMessageSink& sink);

// A dialog's own controls bound to their record V, with the values they were shown. On OK the
// number rows the user changed are checked by the binder against their rule; rows left alone keep
// their exact value and are not read.
template <class V> class OwnFields {
public:
    OwnFields(ControlDialog& dialog, std::span<const DialogRow<V>> rows)
        : rows_(rows), binder_(rows, BuildControls(dialog, ControlSpecs(rows))) {}

    void Show(const V& values) {
        shown_ = values;
        binder_.Show(shown_);
    }
    const V& Shown() const { return shown_; }
    // The values shown, with what the user changed.
    V Read() const { return binder_.Read(shown_); }

    const DialogBinder<V>& Binder() const { return binder_; }

    // False at the first typed number that is refused (DialogBinder::Accept).
    bool AcceptTypedNumbers(const FieldMessageSink& sink) const { return binder_.Accept(sink); }

private:
    std::span<const DialogRow<V>> rows_;
    DialogBinder<V> binder_;
    V shown_{};
};

// Where an object dialog shows a refused entry: through the document's message service when the
// model is a document, else (a bare model) in a message box run through the dialog's runner; a
// bare-model dialog that has a message to show and no runner stops.
FieldMessageSink ObjectDialogMessageSink(GCNCKernova& model, DialogRunner* runner);
