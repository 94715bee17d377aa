// The number fields of a CNC page that remember what they showed: a field the user left as it was
// shown gives back exactly the value it got (not the value of its rounded text), a field the user
// changed is read as typed.
#pragma once

#include <map>
#include <string>
#include <utility>

class ControlDialog;

class CNCShownFields {
public:
    // Forgets every shown text (a new window).
    void Clear() { shown_.clear(); }

    // Shows the value with the decimals ("- ? -" for none, and in a disabled field) and remembers
    // the text.
    void Show(ControlDialog& window, int id, int precision, double value);
    // The same without the "- ? -": the value as it is.
    void ShowPlain(ControlDialog& window, int id, int precision, double value);
    // The same for a feed in mm/s, shown in the feed unit.
    void ShowFeed(ControlDialog& window, int id, double feedMmPerS);
    // The value shown while the field still shows its text, else the magnitude of the text's value
    // (the marker for an empty field or "- ? -").
    double Read(ControlDialog& window, int id);
    // The same for a feed field.
    double ReadFeed(ControlDialog& window, int id);
    // The same with the sign kept and the field not marked.
    double ReadSigned(ControlDialog& window, int id);
    // The field's text as it stands.
    static std::string Text(const ControlDialog& window, int id);
    // The field still shows the text it was shown with.
    bool Untouched(const ControlDialog& window, int id) const;

private:
    double KeepShown(const ControlDialog& window, int id, double read) const;

    std::map<int, std::pair<std::string, double>> shown_;
};
