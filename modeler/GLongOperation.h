// The start of a long operation of the modeler (generating a program, healing, regenerating
// operators, importing a file): the one place the abort flag is cleared for it.
#pragma once

// A long operation for the length of the scope. The outermost scope clears gAbortRequested as
// the operation starts, so only an Escape pressed while it runs stops it: one pressed before, in
// a dialog, a drop-down list or a file dialog, is past. Scopes nest; an inner one (an operator
// regenerated while a program is generated) leaves the flag alone, so that an Escape during the
// whole operation stops its parts too. The flag stays set after the scope: the caller asks
// GeoAbortRequested whether its operation was stopped. User-interface thread only.
class GLongOperation {
public:
    GLongOperation();
    ~GLongOperation();
    GLongOperation(const GLongOperation&) = delete;
    GLongOperation& operator=(const GLongOperation&) = delete;

    // A long operation runs.
    static bool IsRunning();
};
