// "Tab Properties" (668) of a milling tab and "Tab Group Properties" (1598) of a milling tab group:
// the attributes, the width, the height and the form (rectangular or triangular).
//
// A tab in a group stands for its group's values: the tab dialog shows the group's values (found
// through the tab of the live model with the copy's id, the copy having no parent) and on OK writes
// them, edited, into the copy only. When the document puts the copy back in its place, the copy's
// values go to the group in the same undo step (GCNCKernova::EditedObjectPlaced).
#pragma once

#include <memory>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCMillMTab;
class GCNCMillTab;

enum TabControl : int {
    kTabWidth = 1587,
    kTabHeight = 1588,
    kTabRectangular = 2058,
    kTabTriangular = 2059,
};

// What the value controls show: width (-9999 unset), height, and the form (0 rectangular,
// 1 triangular).
struct TabFields {
    double width = 1.0;
    double height = 1.0;
    int form = 0;

    bool operator==(const TabFields&) const = default;
};

// The values a milling tab's dialog shows: its group's when `live` (the model's tab standing for
// the copy, or null) lies in a milling tab group, else the tab's own.
TabFields MillTabShownFields(const GCNCMillTab& tab, const GCNCMillTab* live);

// The controls and the OK shared by both dialogs.
class CDialogTabValuesEdit : public CDialogObjectEdit {
public:
    CDialogTabValuesEdit(GCNCKernova& model, std::unique_ptr<GObject> object,
                         const ObjectDialogLayout& layout);
    ~CDialogTabValuesEdit() override;

    void InitDialog() override;
    // A typed width or height that does not read whole, or that is negative, is refused with a
    // message; the field shows its kept value again and the dialog stays open. The width may be
    // left empty (unset), the height may not.
    void accept() override;

protected:
    // What the fields show when the dialog opens.
    virtual TabFields ShownFields() const = 0;
    // Writes the edited values into the copy.
    virtual void WriteFields(const TabFields& fields) = 0;
    // Writes the attributes and the values when the attributes or any value differ from what was
    // shown (exactly); an untouched OK writes nothing.
    void OnOk() override;

private:
    // Refuses a negative number typed into the field `id` with its own message.
    void RefuseNegative(int id, const FieldMessageSink& sink);

    OwnFields<TabFields> fields_;
};

class CDialogMillTabEdit : public CDialogTabValuesEdit {
public:
    CDialogMillTabEdit(GCNCKernova& model, std::unique_ptr<GCNCMillTab> tab);

protected:
    TabFields ShownFields() const override;
    // The tab's own width, height and form, all three: in a group they are the group's new values.
    void WriteFields(const TabFields& fields) override;

private:
    GCNCMillTab& Tab() const;
};

class CDialogMMillTabEdit : public CDialogTabValuesEdit {
public:
    CDialogMMillTabEdit(GCNCKernova& model, std::unique_ptr<GCNCMillMTab> group);

protected:
    TabFields ShownFields() const override;
    // The group's own values; its tabs take them from the group.
    void WriteFields(const TabFields& fields) override;

private:
    GCNCMillMTab& Group() const;
};

std::unique_ptr<ObjectEditDialog> MakeMillTabDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeMillTabGroupDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
