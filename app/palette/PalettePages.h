// The pages of the tool-palette panes, one of which shows under the pane's tabs: Design (the
// drawing and editing tools of the compact pane), Form Objects, CAM (tools, machine, material,
// preview switch, G-code update) and Drawing (the dimension-style values of the options).
// Only buttons whose command is built are made; their places stay empty otherwise.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <QWidget>

#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "app/frame/CommandRegistry.h"
#include "app/palette/OwnControls.h"
#include "tools/ToolIds.h"

class CNCMaterialList;
class GObject;
class QCheckBox;
class QPainter;
class QComboBox;
class QuillmarDoc;

// A button of a pane's or page's table, named by its row: a tool of the tools' list or another
// command of the registry; an empty place without either.
struct PaletteButton {
    constexpr PaletteButton() = default;
    constexpr PaletteButton(ToolId tool) : id(static_cast<int>(tool)) {}
    constexpr PaletteButton(CommandId command) : id(static_cast<int>(command)) {}

    int id = 0; // the command number; 0 for an empty place
};

// A button place in dialog units: the command and the top-left corner of its 18 x 18 button.
struct PaletteSlot {
    constexpr PaletteSlot() = default;
    constexpr PaletteSlot(PaletteButton button, int left, int top) : id(button.id), x(left), y(top) {}

    int id = 0;
    int x = 0;
    int y = 0;
};

// What a page needs from the frame: which commands are built (their registry rows), where a
// click goes with the control's value (a list's position, a box's state, a number, a colour;
// nothing for a plain button), where a refused entry is reported, and the document the page's
// values act on (null with none).
struct PaletteServices {
    std::function<bool(int commandId)> offered;
    std::function<void(int commandId, const CommandValue& value)> command;
    FieldMessageSink messages;
    std::function<QuillmarDoc*()> activeDocument;
};

// A sunken rule between groups of controls, drawn by the widget it lies on: a widget of its own
// for each would cost the start its making, polishing and painting.
struct PaletteRule {
    QRect place; // in pixels, in the widget that draws it
    bool vertical = true;
    bool shown = true;
};

// Draws the shown rules as the style draws a sunken line frame of their place.
void DrawRules(QPainter& painter, const QWidget& owner, const std::vector<PaletteRule>& rules);

// The pages' base: the tool buttons of its slot table that are offered, the tooltips and the
// face colour of the look.
class CPageSketcher : public QWidget {
public:
    CPageSketcher(QWidget* parent, const PaletteServices& services);

    // Shows and hides the controls the user-interface level does not offer.
    virtual void ApplyUiLevel() {}
    // Called at every update of the pane from a document.
    virtual void Refresh() {}
    // Whether a page of these tool buttons holds a control that works (a page without one gets no
    // tab), told before the page is built: one of its buttons is offered.
    static bool OffersAny(const std::vector<PaletteSlot>& slots, const PaletteServices& services);
    // Whether the table holds a button of the command.
    static bool Lists(const std::vector<PaletteSlot>& slots, int id);
    // The tool button of the command, null when the page has none (not built).
    CIconRadioBtn* ToolButton(int id) const;
    QRect ToPixels(const QRect& dialogUnits) const;

protected:
    // Makes the buttons of the offered commands of the table.
    void AddToolButtons(const std::vector<PaletteSlot>& slots);
    void AddSeparator(int x);
    // The active drawing, null with none.
    QuillmarDoc* ActiveDocument() const;
    void paintEvent(QPaintEvent* event) override;

    PaletteServices services_;

private:
    std::map<int, CIconRadioBtn*> buttons_;
    std::vector<PaletteRule> rules_;
};

class CPageDesign2 : public CPageSketcher {
public:
    CPageDesign2(QWidget* parent, const PaletteServices& services);
    void ApplyUiLevel() override;
    static std::vector<PaletteSlot> ToolSlots();
    static bool Works(const PaletteServices& services) { return OffersAny(ToolSlots(), services); }
};

class CPageForms : public CPageSketcher {
public:
    CPageForms(QWidget* parent, const PaletteServices& services);
    static std::vector<PaletteSlot> ToolSlots();
    static bool Works(const PaletteServices& services) { return OffersAny(ToolSlots(), services); }
};

class CPageCAM : public CPageSketcher {
public:
    CPageCAM(QWidget* parent, const PaletteServices& services);
    void ApplyUiLevel() override;
    void Refresh() override;
    static std::vector<PaletteSlot> ToolSlots();
    // The machine and the material always work: they act on the settings and the document.
    static bool Works(const PaletteServices&) { return true; }
    // What the level asks of the options whether the page is built or not: Lite draws no
    // tool-offset contours.
    static void ApplyUiLevelToOptions();
    // The entry of the machine box that shows the machine of that exact name (the first of equal
    // names), -1 when the list lacks it; 0 without a machine list (the box's one entry).
    static int MachineEntryOfName(std::string_view name);
    // The machine of the box's entry becomes the only active one and the current configuration;
    // nothing without a machine list or for no entry.
    static void SelectMachineEntry(int entry);

    // The machine list: "- ? -" in a disabled box without machines, else every machine's name
    // with the first active one selected.
    void FillMachineCombo();
    // The material list: "- ? -", then every material; the document's material selected (no
    // selection when the list lacks it), entry 0 without a document.
    void FillMaterialCombo(const QuillmarDoc* document, const CNCMaterialList& materials);
    // The chosen machine becomes the only active one and the current configuration; the tool
    // changer's button follows its configuration.
    void OnMachineChanged();
    void OnMaterialChanged();
    void OnPreview();

    QComboBox* MachineCombo() const { return machines_; }
    QComboBox* MaterialCombo() const { return materials_; }
    QCheckBox* PreviewCheck() const { return preview_; }
    CTextButton* GcodeButton() const { return gcode_; }
    // The tool changer's button: the dialog Technology > Tool Changer opens; hidden at Lite,
    // enabled while the configuration in use has a changer.
    CIconButton* ToolChangerButton() const { return toolChanger_; }

private:
    // Enables the tool changer's button while the configuration in use has a changer.
    void EnableToolChanger();

    QComboBox* machines_ = nullptr;
    QComboBox* materials_ = nullptr;
    QCheckBox* preview_ = nullptr;
    CTextButton* gcode_ = nullptr;
    CIconButton* toolChanger_ = nullptr;
};

// The Drawing page: text height (editable list), tolerance scale, arrow type, arrow length,
// extension overshoot and gap. A value is taken when its field is confirmed (Enter, focus loss
// or a choice from the list); a text that is no number, or no value, is refused with a message
// and the field keeps its value. A taken value goes into the options and, with a selection, to
// the selected objects as one undo step.
class CPageDraft : public CPageSketcher {
public:
    CPageDraft(QWidget* parent, const PaletteServices& services);
    static std::vector<PaletteSlot> ToolSlots();
    // The style values always work: they set the options of new dimensions.
    static bool Works(const PaletteServices&) { return true; }

    void OnTextHeight();
    void OnToleranceScale();
    void OnArrowType();
    void OnArrowLength();
    void OnDimExtension();
    void OnDimGap();

    QComboBox* TextHeightCombo() const { return textHeight_; }
    QComboBox* ToleranceCombo() const { return tolerance_; }
    QComboBox* ArrowTypeCombo() const { return arrowType_; }
    CBkEdit* ArrowLengthEdit() const { return arrowLength_; }
    CBkEdit* ExtensionEdit() const { return extension_; }
    CBkEdit* GapEdit() const { return gap_; }

private:
    QComboBox* textHeight_ = nullptr;
    QComboBox* tolerance_ = nullptr;
    QComboBox* arrowType_ = nullptr;
    CBkEdit* arrowLength_ = nullptr;
    CBkEdit* extension_ = nullptr;
    CBkEdit* gap_ = nullptr;
    std::unique_ptr<LineEditField> textHeightView_, arrowLengthView_, extensionView_, gapView_;
    std::unique_ptr<DimensionField> textHeightField_, arrowLengthField_, extensionField_, gapField_;
};

// Gives a palette button the picture of its command and its tooltip, which the status bar shows
// too while the pointer is on the button.
void ShowPictureAndTip(CIconButton& button, int commandId);

// Widens a label or check box whose text needs more room than its place gives it: a label keeps
// its right edge (the control it names follows it), a check box its left edge.
void FitText(QWidget& control, bool keepRightEdge);

// Applies one style change to every selected object of the document as one undo step (nothing,
// and no step, without a selection); the document is marked modified and drawn again.
void ApplyToSelection(QuillmarDoc& document, const std::function<void(GObject&)>& change);
