// Refusing typed numbers that do not read whole in the object dialogs.
#include "dialogs/objects/ObjectDialogFields.h"

#include <string>

#include <QLineEdit>

#include "app/WidgetFields.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/QuillmarDoc.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

bool AcceptTypedNumber(QLineEdit& edit, int decimals, double kept, const FieldMessageSink& sink) {
    LineEditField view(edit);
    const std::string typed = view.Text();
    DimensionField field(view, decimals, FieldValueRule::Required, FieldSign::Signed, sink);
    // The field learns the value it keeps, then gets the typed text back to judge it.
    field.Show(kept);
    view.SetText(typed);
    if (field.Read())
        return true;
    edit.setFocus();
    edit.selectAll();
    return false;
}

FieldMessageSink ObjectDialogMessageSink(GCNCKernova& model, DialogRunner* runner) {
    if (auto* document = dynamic_cast<QuillmarDoc*>(&model))
        return WarningMessageSink(document->Messages());
    return [runner](int32_t id, const std::string& text) {
        QtDialogRunner ownRunner;
        QtMessageService boxes(runner != nullptr ? *runner : ownRunner);
        boxes.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
}
