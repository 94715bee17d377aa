// The "Group Properties" dialog: the attributes and fill of a group (and of every group class no
// other dialog claims: paths, imported groups), Rigid, Form Finder, and the counts of its direct
// members and of its region's contours.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GGroup;

enum GroupControl : int {
    kGroupRigid = 1309,
    kGroupFormFinder = 1310,
    kGroupMemberCount = 2126,
    kGroupPathHeading = 2196,
    kGroupOpenLabel = 2192,
    kGroupOpenCount = 2193,
    kGroupClosedLabel = 2194,
    kGroupClosedCount = 2195,
};

// What the group's own check boxes show.
struct GroupFields {
    bool rigid = false;
    bool form = false;
};

class CDialogGroupEdit : public CDialogLoopEdit {
public:
    CDialogGroupEdit(GCNCKernova& model, std::unique_ptr<GGroup> group);
    ~CDialogGroupEdit() override;

    void InitDialog() override;
    // Form Finder clicked: the five statistics labels follow the box; while it is checked they show
    // the open and closed contours of the group's region as the group stands.
    void OnFormFinderClicked();

protected:
    // Writes the attributes, the fill and, unless the group is generated, Rigid and the form bit
    // when any of them changed.
    void OnOk() override;

private:
    GGroup& Group() const;

    OwnFields<GroupFields> fields_;
};

// The group dialog over the object; null when the object is no group.
std::unique_ptr<ObjectEditDialog> MakeGroupDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
