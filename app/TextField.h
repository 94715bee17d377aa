// The view of an edit control that the field helpers work on, so that they run the same against a
// dialog's widget and against a test's stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The background of a field that marks whether it holds a value.
enum class FieldBackground {
    Value = 0,   // white, RGB(255, 255, 255)
    NoValue = 1, // light red, RGB(255, 192, 192): the field is empty or shows "- ? -"
};

// The colour of a field background as 0xRRGGBB.
constexpr uint32_t FieldBackgroundRgb(FieldBackground background) {
    return background == FieldBackground::Value ? 0xFFFFFFu : 0xFFC0C0u;
}

class TextField {
public:
    virtual ~TextField() = default;

    // ---- Text (UTF-8) ----
    virtual std::string Text() const = 0;
    // Replaces the whole text; the caret and selection of the control follow the control's rules.
    virtual void SetText(std::string_view text) = 0;

    // ---- State ----
    // False while the control is disabled: the writers then show "- ? -" and the optional readers
    // leave their target alone.
    virtual bool IsEnabled() const = 0;
    // The colour shows at the next repaint of the control.
    virtual void SetBackground(FieldBackground background) = 0;
};
