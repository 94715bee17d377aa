// What the objects draw beyond their change stamps, as one process-wide value: a view that keeps
// its drawing of the model as an image compares it, with the model root's change stamp, to learn
// whether the image is still current.
#pragma once

#include <cstdint>

// Grows with every change of an object's display bits (the emphasis), draw mode or selection
// mark made through their setters: what an object draws by, which takes no change stamp.
uint64_t GObjectDrawnStateChanges();
// Counts such a change.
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
