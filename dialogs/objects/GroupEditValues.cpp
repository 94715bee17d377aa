// The group dialog's own values and counts.
#include "dialogs/objects/GroupEditValues.h"

#include "kernel/GeoBer.h"
#include "model/GGroup.h"
#include "model/GObject.h"

GroupEditValues GroupEditValuesOf(const GGroup& group) {
    GroupEditValues values;
    values.fill = group.Pen().fill;
    values.rigid = group.HasFlag(GOF_RIGID);
    values.form = group.HasFlag(GOF_UNIT);
    values.flagsEditable = !group.IsGenerated();
    return values;
}

bool GroupEditValuesDiffer(const GGroup& group, const GroupEditValues& values) {
    if (values.fill != group.Pen().fill)
        return true;
    if (group.IsGenerated())
        return false;
    return values.rigid != group.HasFlag(GOF_RIGID) || values.form != group.HasFlag(GOF_UNIT);
}

void ApplyGroupEditValues(GGroup& group, const GroupEditValues& values, GModelContainer* container) {
    group.SetFillColour(values.fill);
    if (group.IsGenerated())
        return;
    const bool formBefore = group.HasFlag(GOF_UNIT);
    group.SetFlags(GOF_RIGID, values.rigid);
    group.SetFlags(GOF_UNIT, values.form);
    if (values.form && !formBefore)
        GObjectMarkAllAndRegenerate(group, container);
}

GroupChainCounts GroupChainCountsOf(GGroup& group) {
    group.BuildShape();
    // A form group's region keeps a member chain that did not close as a contour of its own, so
    // the contours are told apart by whether they close.
    GroupChainCounts counts;
    for (const GeoSeg& contour : group.GetRegion().segments) {
        if (contour.IsClosed())
            ++counts.closedContours;
        else
            ++counts.openChains;
    }
    return counts;
}
