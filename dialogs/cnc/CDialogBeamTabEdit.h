// The "Beam Tab Properties" and "Beam Tab Group Properties" dialogs: width, overhang and radius of
// a beam tab or of a group of them. A tab in a group shows and edits the group's values: its OK
// writes the tab, whose group takes the values in the same undo step when the tab is placed in the
// model, and an OK that leaves the shown values as they were writes nothing.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCBeamMTab;
class GCNCBeamTab;

enum BeamTabControl : int {
    kBeamTabWidth = 1587,
    kBeamTabOverhang = 2157,
    kBeamTabRadius = 1341,
};

struct BeamTabValues {
    double width = 0.0;
    double overhang = 0.0;
    double radius = 0.0;

    // Exact comparison.
    bool operator==(const BeamTabValues&) const = default;
};

// What both dialogs share: the three fields, shown and read back (the width as a magnitude, an
// empty width as the marker; overhang and radius as typed). OK refuses a changed field whose text
// reads as no number, with a message.
class CDialogBeamTabFields : public CDialogObjectEdit {
public:
    CDialogBeamTabFields(GCNCKernova& model, std::unique_ptr<GObject> object,
                         const ObjectDialogLayout& layout);

    void accept() override;

protected:
    void ShowValues(const BeamTabValues& values) { fields_.Show(values); }
    // The values shown, with what the user changed.
    BeamTabValues ReadValues() const { return fields_.Read(); }
    const BeamTabValues& ShownValues() const { return fields_.Shown(); }

private:
    OwnFields<BeamTabValues> fields_;
};

class CDialogBeamTabEdit : public CDialogBeamTabFields {
public:
    CDialogBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamTab> tab);

    // Shows the values of the model's tab with the edited tab's id: its group's when it lies in
    // one, else its own (the edited copy's own without such a tab).
    void InitDialog() override;

protected:
    // With changed values or attributes: the copy takes the values; its group takes them when
    // the opener has placed the copy in the model.
    void OnOk() override;

private:
    GCNCBeamTab& Tab() const;
    // The model's beam tab with the edited tab's id; null without one.
    GCNCBeamTab* LiveTab() const;
};

class CDialogMBeamTabEdit : public CDialogBeamTabFields {
public:
    CDialogMBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamMTab> group);

    void InitDialog() override;

protected:
    // Writes the group's own values; its tabs take them from the group.
    void OnOk() override;

private:
    GCNCBeamMTab& Group() const;
};

// The dialogs over the object; null when the object is of another kind.
std::unique_ptr<ObjectEditDialog> MakeBeamTabDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeBeamTabGroupDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
