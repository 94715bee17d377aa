// What the objects draw beyond their change stamps, as a count: a view that keeps its drawing of
// the model as an image compares it, with the model root's change stamp, to learn whether the
// image is still current. The changes are counted by the active document's account, so that a
// change in one document leaves the images of another's views current; a change made while no
// document is active goes to a process-wide count that every view reads as well.
#pragma once

#include <cstdint>

// Who counts the drawn changes while it is the active account (a document counts them for each
// of its views).
class GDrawnStateAccount {
public:
    virtual void NoteDrawnChange() = 0;

protected:
    ~GDrawnStateAccount() = default;
};

// The active account; null while no document is active. Set by the document's activation scope.
extern GDrawnStateAccount* gDrawnStateAccount;

// Grows with every change of an object's display bits (the emphasis), draw mode or selection
// mark made through their setters while no account is active: what an object draws by, which
// takes no change stamp.
uint64_t GObjectDrawnStateChanges();
// Counts such a change: on the active account, else on the process-wide count.
void GObjectNoteDrawnChange();

// While one lives, such changes are not counted: for a caller that gives its own account of the
// states it changes (the pick's hover modes, set again on every move).
class GDrawnChangesUncounted {
public:
    GDrawnChangesUncounted();
    ~GDrawnChangesUncounted();
    GDrawnChangesUncounted(const GDrawnChangesUncounted&) = delete;
    GDrawnChangesUncounted& operator=(const GDrawnChangesUncounted&) = delete;
};
