// The grouping command of holding tabs.
#include "cnc/GCNCTabGrouping.h"

#include <algorithm>
#include <vector>

#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "model/GSelection.h"
#include "modeler/GKernova.h"

namespace {

// The tabs of the object: itself, or those of a list's subtree in order.
void GatherTabs(GObject* object, std::vector<GCNCTab*>& tabs) {
    if (auto* tab = GObjectAs<GCNCTab>(object)) {
        tabs.push_back(tab);
        return;
    }
    for (GObject* child = object->FirstChild(); child; child = child->Next())
        GatherTabs(child, tabs);
}

// The first tab group of the subtree of the class, depth first.
template <class Group> Group* FirstGroupOf(GObject* list) {
    for (GObject* child = list->FirstChild(); child; child = child->Next()) {
        if (auto* group = GObjectAs<Group>(child))
            return group;
        if (GObjectAs<GList>(child) && !GObjectAs<GCNCMTab>(child)) {
            if (Group* found = FirstGroupOf<Group>(child))
                return found;
        }
    }
    return nullptr;
}

// The group of the tab's kind in the set, made (with its own id, after the set's other
// children) when the set has none: beam tabs share a beam tab group, every other tab a milling
// tab group.
GCNCMTab* GroupForTab(GCNCSet& set, const GCNCTab& tab, bool& created) {
    const bool beam = GObjectAs<GCNCBeamTab>(&tab) != nullptr;
    GCNCMTab* group = beam ? static_cast<GCNCMTab*>(FirstGroupOf<GCNCBeamMTab>(&set))
                           : static_cast<GCNCMTab*>(FirstGroupOf<GCNCMillMTab>(&set));
    if (group)
        return group;
    std::unique_ptr<GCNCMTab> made;
    if (beam)
        made = std::make_unique<GCNCBeamMTab>();
    else
        made = std::make_unique<GCNCMillMTab>();
    made->NewId(false);
    created = true;
    return static_cast<GCNCMTab*>(set.InsertOwnedAfter(std::move(made)));
}

void GatherEmptyGroups(GObject* object, std::vector<GObject*>& empty) {
    if (auto* group = GObjectAs<GCNCMTab>(object)) {
        // A group both selected and inside a selected list is deleted once.
        if (group->IsEmpty() && std::find(empty.begin(), empty.end(), group) == empty.end())
            empty.push_back(group);
        return;
    }
    if (GObjectAs<GList>(object)) {
        for (GObject* child = object->FirstChild(); child; child = child->Next())
            GatherEmptyGroups(child, empty);
    }
}

std::vector<GObject*> SelectedObjects(GKernova& modeler) {
    std::vector<GObject*> selected;
    for (GObject* entry = modeler.Selection().FirstChild(); entry; entry = entry->Next()) {
        if (auto* selection = GObjectAs<GSelection>(entry); selection && selection->Target())
            selected.push_back(selection->Target());
    }
    return selected;
}

} // namespace

void GroupSelectedTabs(GKernova& modeler) {
    modeler.BeginChange();
    bool changed = false;
    // Gathered first: moving a tab into a group changes the lists being walked.
    std::vector<GCNCTab*> tabs;
    for (GObject* object : SelectedObjects(modeler))
        GatherTabs(object, tabs);
    for (GCNCTab* tab : tabs) {
        GCNCSet* set = GCNCSetOwning(tab);
        if (!set)
            continue;
        GCNCMTab* group = GroupForTab(*set, *tab, changed);
        if (group && tab->Parent() != group) {
            group->MoveChildAfter(tab);
            changed = true;
        }
    }
    std::vector<GObject*> empty;
    for (GObject* object : SelectedObjects(modeler))
        GatherEmptyGroups(object, empty);
    for (GObject* group : empty)
        changed = modeler.DiscardObject(group) || changed;
    if (changed)
        modeler.SetModified(true);
}
