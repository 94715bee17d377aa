// The own values of the group dialog (its fill, Rigid and Form Finder) and the contour counts it
// shows (member chains left open, closed contours), read from a group and written back.
#pragma once

#include "model/GColour.h"

class GGroup;
class GModelContainer;

// What the group dialog edits besides the common attributes. Read from a group, the record holds
// the group's own values exactly, so a dialog that changes nothing gives back a record that does
// not differ from the group.
struct GroupEditValues {
    GColour fill;       // the group's own fill word (flag byte 0: no fill of its own)
    bool rigid = false; // GOF_RIGID: the group is selected, edited and moved as a whole
    bool form = false;  // GOF_UNIT: the group chains its members into closed regions
    // False for a generated group (a path): what generates it fixes both flags, so the dialog
    // neither shows nor writes them.
    bool flagsEditable = true;
};

GroupEditValues GroupEditValuesOf(const GGroup& group);

// True when the fill word differs in any byte, or, for a group that is not generated, Rigid or
// the form bit differs.
bool GroupEditValuesDiffer(const GGroup& group, const GroupEditValues& values);

// Writes the fill word and, unless the group is generated, Rigid and the form bit. A form bit
// that comes on marks the group and its members modified and regenerates the group, so that its
// region is built from the members; one that goes off regenerates nothing.
void ApplyGroupEditValues(GGroup& group, const GroupEditValues& values, GModelContainer* container);

// The contour statistics of a form group.
struct GroupChainCounts {
    int openChains = 0;     // contours of the group's region that do not close
    int closedContours = 0; // contours of the group's region that close
};

// Builds the group's region as the group stands (a group whose stored form bit is clear gets the
// empty region, whatever the dialog's box shows) and counts it.
GroupChainCounts GroupChainCountsOf(GGroup& group);
