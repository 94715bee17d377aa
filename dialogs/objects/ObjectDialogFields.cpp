// Refusing typed numbers that do not read whole in the object dialogs.
#include "dialogs/objects/ObjectDialogFields.h"

#include <string>

#include <QLineEdit>

#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "app/WidgetFields.h"
#include "app/document/CDialogGetValue.h"
#include "app/document/QuillmarDoc.h"
#include "kernel/GeoAssert.h"
#include "platform/DialogRunner.h"
#include "platform/MessageService.h"

bool TakeTypedNumberOrRestore(TextField& field, const std::string& keptText, const FieldMessageSink& sink) {
    const std::string typed = field.Text();
    if (ReadFieldTextStrict(typed).status == FieldTextStatus::Value)
        return true;
    ReportRefusedEntry(sink, typed, keptText);
    field.SetText(keptText);
    MarkUndefinedField(&field);
    return false;
}

bool AcceptTypedNumber(QLineEdit& edit, int decimals, double kept, const FieldMessageSink& sink) {
    LineEditField view(edit);
    const std::string keptText = IsValueSet(kept) ? FormatNumber(decimals, kept) : std::string(kNoValueText);
    if (TakeTypedNumberOrRestore(view, keptText, sink))
        return true;
    edit.setFocus();
    edit.selectAll();
    return false;
}

FieldMessageSink ObjectDialogMessageSink(GCNCKernova& model, DialogRunner* runner) {
    if (auto* document = dynamic_cast<QuillmarDoc*>(&model))
        return WarningMessageSink(document->Messages());
    return [runner](int32_t id, const std::string& text) {
        // A dialog driven without a runner has nowhere to show a box: a program fault (a test
        // that forgot to give one), never a box opened behind its back.
        GEO_ASSERT(runner != nullptr,
                   "an object dialog over a bare model shows its messages through its runner");
        QtMessageService boxes(*runner);
        boxes.Show(id, text, MessageButtons::Ok, MessageIcon::Warning);
    };
}
