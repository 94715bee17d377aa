// The base of the operator property dialogs: the attributes, the fill and the display choice
// ("Current State", "Result", "Operands") that the dispatcher adds to its result; the dialogs of
// the boolean operators and the mirror, which have nothing else; and the dialogs whose own values
// are one table of fields over the operator (`CDialogOperatorFields`).
//
// OK writes only when something differs from the operator: the attributes, the fill, or an own
// value (a dimension by more than 0.01 x gTolerance). A field the user left as shown keeps its exact
// value, so an untouched OK writes nothing and reports no change, only the display choice.
#pragma once

#include <memory>
#include <span>

#include <QPoint>

#include "app/DimensionField.h"
#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/OperatorEditValues.h"

enum OperatorControl : int {
    kOperatorCurrentState = 2086,
    kOperatorResult = 2087,
    kOperatorOperands = 2088,
};

// Where the parts of an operator dialog go, in dialog units: the attribute block, the fill row,
// the display choice below it, then the dialog's own controls from kOperatorOwnTop down, and OK
// and Cancel below those.
inline constexpr QPoint kOperatorFillAt{7, 91};
inline constexpr int kOperatorDisplayTop = 109;
inline constexpr int kOperatorOwnTop = 124;
// The layout of an operator dialog whose own controls take `ownHeight` dialog units.
constexpr ObjectDialogLayout OperatorDialogLayout(int templateId, AppStringRef title, int ownHeight) {
    const int buttonsTop = kOperatorOwnTop + ownHeight + (ownHeight > 0 ? 6 : 0);
    return {templateId, title, 210, buttonsTop + 21, QPoint(7, 7), QPoint(93, buttonsTop)};
}

class CDialogOperatorEdit : public CDialogLoopEdit {
public:
    // `showVisible` false hides the Visible box (its state still comes from the object and still
    // enables the display choice).
    CDialogOperatorEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout,
                        bool showVisible = true);
    ~CDialogOperatorEdit() override;

    // "Current State" chosen; the display choice enabled exactly while Visible is checked.
    void InitDialog() override;
    // A typed number the dialog's fields refuse keeps the dialog open.
    void accept() override;
    // The display choice OK took; 4 ("Current State") until then.
    int ResultFlags() const override { return static_cast<int>(display_); }

protected:
    // Takes the display choice, then writes the attributes, the fill and the own values when any
    // of them differs from the operator.
    void OnOk() override;

    // ---- The own values of a derived dialog ----
    // Checks the numbers the user typed; false (after a message) keeps the dialog open.
    virtual bool AcceptEntries() { return true; }
    // Whether the own values the fields show differ from the operator's.
    virtual bool OwnValuesDiffer() const { return false; }
    // Writes the own values into the operator.
    virtual void WriteOwnValues() {}

    // Where a refused entry is shown (the document's messages, or a message box of the runner).
    FieldMessageSink Messages();

private:
    void EnableDisplayChoice();

    OperatorDisplay display_ = OperatorDisplay::CurrentState;
};

// A dialog whose own values are one record V of fields over the operator Op: what the fields show,
// whether what they read differs from the operator, and how it is written.
template <class Op, class V> struct OperatorFieldsForm {
    ObjectDialogLayout layout;
    std::span<const DialogRow<V>> rows;
    V (*valuesOf)(const Op&);
    bool (*differ)(const Op&, const V&);
    void (*apply)(Op&, const V&);
};

template <class Op, class V> class CDialogOperatorFields : public CDialogOperatorEdit {
public:
    // `form` outlives the dialog (a constant table).
    CDialogOperatorFields(GCNCKernova& model, std::unique_ptr<Op> op, const OperatorFieldsForm<Op, V>& form)
        : CDialogOperatorEdit(model, std::move(op), form.layout), form_(form), fields_(*this, form.rows) {}

    void InitDialog() override {
        CDialogOperatorEdit::InitDialog();
        if (Object() != nullptr)
            fields_.Show(form_.valuesOf(Operator()));
    }

protected:
    bool AcceptEntries() override { return fields_.AcceptTypedNumbers(Messages()); }
    bool OwnValuesDiffer() const override { return form_.differ(Operator(), fields_.Read()); }
    void WriteOwnValues() override { form_.apply(Operator(), fields_.Read()); }

private:
    Op& Operator() const { return static_cast<Op&>(*Object()); }

    const OperatorFieldsForm<Op, V>& form_;
    OwnFields<V> fields_;
};

// The dialog of the form over the object; null when the object is no Op.
template <class Op, class V>
std::unique_ptr<ObjectEditDialog> MakeOperatorFieldsDialog(GCNCKernova& model,
                                                           std::unique_ptr<GObject> object,
                                                           const OperatorFieldsForm<Op, V>& form) {
    if (dynamic_cast<Op*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogOperatorFields<Op, V>>(
        model, std::unique_ptr<Op>(static_cast<Op*>(object.release())), form);
}

// "Boolean Operator Properties" (656) and "Mirror Properties" (1579): the attributes, the fill and
// the display choice of any object, with the Visible box hidden.
std::unique_ptr<ObjectEditDialog> MakeBooleDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeMirrorDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
