// The base of every object property dialog: the attribute controls (name 1300, layer 1260,
// Visible 1305, Fixed 1306, Snap 1307, line style 1250, width 1251, the hidden colour mode 1252
// and the colour 1253), the placement beside the pointer, the attribute frame, and the OK that
// writes what the user changed into the dialog's copy of the object.
//
// A derived dialog declares its layout (title, size, where the attribute block and the buttons
// go) and its own controls as a table, fills them in InitDialog after the base, and on OK reads
// them in WriteOwnValues. Controls the user left untouched write nothing, so an untouched OK
// reports no change.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QSize>

#include "app/DialogTable.h"
#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/ObjectAttributes.h"
#include "model/GColour.h"

class GCNCKernova;
class GObject;

// Control ids of the base.
enum ObjectControl : int {
    kObjectName = 1300,
    kObjectLayer = 1260,
    kObjectVisible = 1305,
    kObjectFixed = 1306,
    kObjectSnap = 1307,
    kObjectLineStyle = 1250,
    kObjectLineWidth = 1251,
    kObjectColourMode = 1252,
    kObjectColour = 1253,
    kObjectFrame = 1602, // the "Geometry" or "Position" box of a derived dialog
};

// The longest name the name field takes, in characters (not bytes).
inline constexpr int kObjectNameLimit = 256;

// What the attribute controls show; the record of their table.
struct AttributeValues {
    std::string name;
    int layer = 0;
    bool visible = true;
    bool fixed = false;
    bool snap = true;
    int lineType = 0;
    int lineWidth = 0;
    int colourMode = 0; // 0 no own colour, 1 own colour
    std::optional<QColor> colour;
};

// The attribute controls with their labels, placed with the block's top-left corner at (0, 0);
// the block is 196 x 80 dialog units.
std::span<const DialogRow<AttributeValues>> AttributeRows();
inline constexpr QSize kAttributeBlockSize{196, 80};

// Where a dialog's parts go, in dialog units.
struct ObjectDialogLayout {
    int templateId = 0;
    AppStringRef title{};
    int width = 0;
    int height = 0;
    QPoint attributes;    // top-left corner of the attribute block
    QPoint buttons;       // top-left corner of OK and Cancel (side by side, 110 x 14)
    int okId = kDialogOk; // the OK button's control id (the default button)
};

// The top-left corner for a dialog of `size` (frame included) asked for at `wanted`: moved left
// so that its right edge stays on a screen `screenWidth` wide, and, when there is a main window
// `mainWindowHeight` high, moved up so that its bottom stays 30 pixels above that height, never
// above 0.
QPoint PlaceObjectDialog(QPoint wanted, QSize size, int screenWidth, std::optional<int> mainWindowHeight);

// A colour word as a colour button shows it: its r, g, b when its flag byte is not 0, else none
// (automatic); and a button's colour as the word it writes: r, g, b and 0xFF, or all 0 for none.
std::optional<QColor> ShownColour(const GColour& word);
GColour ColourWord(const std::optional<QColor>& colour);

// The five line types' pictures (32 x 8, transparent) for the style box, index = line type.
QIcon LineStylePicture(int lineType);

class CDialogObjectEdit : public ControlDialog, public ObjectEditDialog {
public:
    CDialogObjectEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout);
    ~CDialogObjectEdit() override;

    // ---- ObjectEditDialog ----
    void SetTopLeft(QPoint screenPoint) override { topLeft_ = screenPoint; }
    void SetGeometryFrameEnabled(bool enabled) override { geometryFrame_ = enabled; }
    bool GeometryFrameEnabled() const { return geometryFrame_; }
    bool Run(DialogRunner& runner) override;
    bool Changed() const override { return changed_; }
    std::unique_ptr<GObject> TakeObject() override { return std::move(object_); }

    int TemplateId() const { return templateId_; }
    GObject* Object() const { return object_.get(); }
    GCNCKernova& Model() const { return model_; }

    // Fills the lists, shows the object's attributes, places the dialog and enables the frame;
    // Run calls it before the dialog shows. Derived dialogs call the base first.
    virtual void InitDialog();
    // The attributes the controls show, over the object's own: a control the user did not touch
    // leaves its attribute as the object has it (its fill, a layer without a name, a colour word
    // the controls cannot show, Fixed of a frozen object).
    virtual ObjectAttributes GetAttributes() const;

    // Shows the object's attributes in the controls; nothing for a null object.
    void ShowAttributes(const GObject* object);
    // With a frame box (control 1602): enables or disables it and every control whose top-left
    // corner lies inside it; without one nothing happens.
    void EnableAttributeFrame(bool enable);
    // Holds a copy of `source` with a new id instead of the object (the opener receives it).
    void ReplaceEditedObject(GObject& source);
    // The colour mode changed: the colour button is enabled for an own colour only.
    void OnColourComboChange();

    // OK: ends the dialog; then, with an object, writes what changed (OnOk).
    void accept() override;

protected:
    // Writes the attributes when they differ from the object's and the dialog's own values;
    // sets the changed flag when it wrote anything. Derived dialogs with values of their own
    // override it (and call WriteAttributesIfChanged themselves).
    virtual void OnOk();
    // Whether `after` differs from the object's own attributes.
    bool AttributesChanged(const ObjectAttributes& after) const;
    // Writes `after` when it differs from the object's own attributes; true when it wrote.
    bool WriteAttributesIfChanged(const ObjectAttributes& after);
    void SetChanged() { changed_ = true; }
    // The runner the dialog runs on (for the messages it shows); null before Run.
    DialogRunner* Runner() const { return runner_; }
    // The runner for a dialog this one opens. The dialog is run by Run, which gives it one; a
    // dialog driven without (a test that forgot it) stops here instead of opening a real modal
    // dialog that nobody answers.
    DialogRunner& RequiredRunner() const;

private:
    GCNCKernova& model_;
    std::unique_ptr<GObject> object_;
    int templateId_;
    QPoint topLeft_;
    bool geometryFrame_ = true;
    bool changed_ = false;
    DialogRunner* runner_ = nullptr;
    AttributeValues shown_;
    std::unique_ptr<DialogBinder<AttributeValues>> attributes_;
};
