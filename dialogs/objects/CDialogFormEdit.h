// The base of the form dialogs (rectangle, trapezoid, polygon, circular cap, sector, polylobular
// profile): the attributes and the fill of every area, number fields that keep the exact value
// they show until the user types, the placement fields (X 1348, Y 1349, Angle 1329), the
// corner-shape combo (1977) with its parameter (label 1975, field 1976), and fields with a
// handler for leaving them: Enter in such a field leaves it first, so OK sees what leaving
// would have made of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QIcon>
#include <QPoint>

#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/FormEditValues.h"
#include "dialogs/objects/GeometryFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"

class QComboBox;

enum FormControl : int {
    kFormX = 1348,
    kFormY = 1349,
    kFormAngle = 1329,
    kFormCornerLabel = 1975,
    kFormCornerParam = 1976,
    kFormCorner = 1977,
};

// The corner modes of the rectangle, trapezoid and polygon: 0 sharp, 1 rounded, 2 chamfered,
// 3 a relief arc round the corner.
inline constexpr int kCornerModes = 4;

// The picture of a corner mode, drawn in a square of `edge` pixels.
QIcon CornerShapePicture(int mode, int edge);
// The icon edge for a combo `height` pixels high: 48 above 40, then 40, 36, 32, 28 in steps of
// four, 24 at most 24.
int CornerIconEdge(int height);
// Fills the combo with the four corner pictures (no texts).
void CornerShapeComboInit(QComboBox& combo);

class CDialogFormEdit : public CDialogLoopEdit {
public:
    CDialogFormEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout,
                    QPoint fillAt);
    ~CDialogFormEdit() override;

    // Leaves the focused field (its leave handler), then checks every number field: a text that
    // does not read whole is refused with a message and the dialog stays open.
    void accept() override;

protected:
    // Builds controls declared with their top-left corner at 0, 0 at `origin` (dialog units).
    void BuildAt(std::span<const ControlSpec> controls, QPoint origin);
    // The "Position" box with X, Y and Angle (196 x 46 dialog units), the angle's unit labelled
    // `angleUnit`.
    void BuildPlacement(QPoint origin, AppStringRef angleUnit = ObjectDialogStringId::DegreeSign);
    // The corner caption and combo and the parameter's label and field (a row 196 x 40).
    void BuildCorner(QPoint origin, AppStringRef caption);

    // Shows a number (4 decimals, 0 for a count); the field takes part in the checks at OK.
    void ShowNumber(int id, double value, int decimals = 4);
    // The value the field stands for: its exact value while it shows it, else the typed number;
    // nothing while the text is no number.
    std::optional<double> Reading(int id) const { return numbers_.Reading(id); }
    // After the checks at OK: the value of a checked field.
    double Number(int id) const { return numbers_.Reading(id).value_or(0.0); }
    // A count field's value: the number cut to a whole one.
    int Count(int id) const;
    // Writes "- ? -" into the field (its kept value stays the one shown last).
    void ShowNoValue(int id);
    // Where a refused entry is reported.
    FieldMessageSink MessageSink();
    // Refuses the field's value: the message (its text takes the kept value, written with
    // `decimals`), the kept value shown again and the focus on the field.
    void RefuseNumber(int id, AppStringRef message, double kept, int decimals = 4);

    void ShowPlacement(const GeoAxes& placement);
    const PlacementFields& ShownPlacement() const { return placement_; }
    PlacementFields EditedPlacementFields() const;

    // Shows the mode's item and its parameter: hidden for mode 0 (and a mode beyond the list),
    // labelled "Radius" or "Length" for the others; a selection change shows the new mode.
    void ShowCorner(int mode, double param);
    // The mode the combo shows; `stored` while it shows none.
    int EditedCornerMode(int stored) const;

    // Calls `handler` when the field loses the focus (and from accept, while it has it).
    void OnLeave(int id, std::function<void()> handler);

    // The common part of OK: when the attributes, the fill or (`valuesChanged`) the dialog's own
    // values changed, writes the attributes and the fill and sets the changed flag. True when the
    // own values are to be written.
    bool WriteCommon(bool valuesChanged);

private:
    void ShowCornerParam(int mode);

    GeometryFields numbers_;
    std::vector<int> numberIds_;
    std::vector<std::pair<int, std::function<void()>>> leave_;
    PlacementFields placement_;
};

// The dialog over the object when the object is a Shape; else null.
template <class Dialog, class Shape>
std::unique_ptr<ObjectEditDialog> MakeFormDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<Shape*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<Dialog>(model, std::unique_ptr<Shape>(static_cast<Shape*>(object.release())));
}
