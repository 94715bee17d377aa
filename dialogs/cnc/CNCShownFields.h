// The fields of a CNC dialog or page that remember what they showed (each through a ShownField):
// a field the user left as it was shown gives back exactly the value it got (not the value of its
// rounded text), a field the user changed is read as typed.
#pragma once

#include <map>
#include <string>

#include "app/DialogBinder.h"

class ControlDialog;
class QWidget;

class CNCShownFields {
public:
    // Forgets every shown text (a new window).
    void Clear() { shown_.clear(); }
    // Forgets what the field of the id showed: it is read as typed from now on.
    void Forget(int id) { shown_.erase(id); }

    // Remembers what the control now shows as standing for `value` (a number field, a check, a
    // list: whatever its state).
    void Remember(int id, const QWidget& control, ControlValue value = {});
    // Whether the control still shows what was remembered for the id; false when nothing was.
    bool IsShown(int id, const QWidget& control) const;
    // The number remembered for the id while the control still shows it, else `read`.
    double KeepShown(int id, const QWidget& control, double read) const;

    // Shows the value with the decimals ("- ? -" for none, and in a disabled field) and remembers
    // the text.
    void Show(ControlDialog& window, int id, int precision, double value);
    // The same without the "- ? -": the value as it is.
    void ShowPlain(ControlDialog& window, int id, int precision, double value);
    // The value shown while the field still shows its text, else the magnitude of the text's value
    // (the marker for an empty field or "- ? -").
    double Read(ControlDialog& window, int id);
    // The same with the sign kept and the field not marked.
    double ReadSigned(ControlDialog& window, int id);
    // The field's text as it stands.
    static std::string Text(const ControlDialog& window, int id);
    // The field still shows the text it was shown with.
    bool Untouched(const ControlDialog& window, int id) const;

private:
    std::map<int, ShownField> shown_;
};
