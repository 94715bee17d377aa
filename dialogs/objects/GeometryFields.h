// The number fields of an object dialog's geometry frame, which show values that the dialog keeps
// exactly: a field shows its value with four decimals and remembers it as the binder does
// (ShownField), so a field the user left as shown never reads back (the exact value stays), and a
// typed text that does not read whole as a number is refused with a message while the field gets
// its shown text back.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <QPoint>

#include "app/DialogBinder.h"
#include "app/DimensionField.h"
#include "platform/ControlNotifications.h"

class ControlDialog;
class QLineEdit;
struct ControlSpec;

// Builds the controls of a frame declared with its own top-left corner at 0, 0, moved to `origin`
// (dialog units) on the dialog.
void BuildControlsAt(ControlDialog& dialog, std::span<const ControlSpec> frame, QPoint origin);

class GeometryFields {
public:
    // The fields are the dialog's edit controls, found by id; `sink` shows the refusals.
    GeometryFields(ControlDialog& dialog, FieldMessageSink sink);

    // Shows the value with four decimals (or `decimals`: 0 for a count), unless the field's text
    // already stands for exactly that value; a field whose value did not change keeps its text and
    // caret and sends no change notice.
    void Show(int id, double value, int decimals = 4);
    void SetEnabled(int id, bool enabled);

    // The value the field stands for: the exact value shown while it shows that text, else the
    // value of the user's text when it reads whole as a number; nothing for a text that is blank
    // or not (yet) a number.
    std::optional<double> Reading(int id) const;

    // The user's text was taken as the value: the field now stands for it (a text refused later
    // gives this one back).
    void Took(int id, double value);

    // For OK and for leaving a field: true when the field shows what it was given or reads whole
    // as a number; otherwise one message naming the text, the shown text back, and false.
    bool Accept(int id);

private:
    QLineEdit& Edit(int id) const;

    ControlDialog& dialog_;
    FieldMessageSink sink_;
    std::map<int, ShownField> shown_;
};

// The fields of a frame bound to the values behind them, one field per value. `Values` offers
// Value(ValueId), IsEditable(ValueId) and Type(ValueId, double).
template <class Values, class ValueId> class BoundGeometryFields {
public:
    struct Binding {
        int id;
        ValueId value;
    };

    // `values` outlives the fields; `bindings` is a constant table.
    BoundGeometryFields(ControlDialog& dialog, std::span<const Binding> bindings, Values& values,
                        FieldMessageSink sink)
        : fields_(dialog, std::move(sink)), bindings_(bindings), values_(values) {}

    // A value typed into field `id` that differs from its value goes to the values; `followed`
    // then shows the frame again, passing the field that keeps its text as typed (0 when the
    // values took another value than typed: then that field shows it at once).
    void Typed(int id, const std::function<void(int typing)>& followed) {
        for (const Binding& binding : bindings_) {
            if (binding.id != id)
                continue;
            const std::optional<double> reading = fields_.Reading(id);
            if (!reading || *reading == values_.Value(binding.value))
                return;
            values_.Type(binding.value, *reading);
            fields_.Took(id, *reading);
            followed(values_.Value(binding.value) == *reading ? id : 0);
        }
    }

    // Every field's change notice goes to Typed, with `followed` showing the frame again.
    void FollowTyping(ControlNotifications& notifications, std::function<void(int typing)> followed) {
        for (const Binding& binding : bindings_) {
            notifications.On(binding.id, ControlNotice::Change,
                             [this, id = binding.id, followed] { Typed(id, followed); });
        }
    }

    // Shows every value, enabled exactly when it takes typing, except in the field `typing`.
    void ShowAll(int typing) {
        for (const Binding& binding : bindings_) {
            fields_.SetEnabled(binding.id, values_.IsEditable(binding.value));
            if (binding.id != typing)
                fields_.Show(binding.id, values_.Value(binding.value));
        }
    }

    // GeometryFields::Accept for every field in turn; false at the first refused one.
    bool AcceptAll() {
        for (const Binding& binding : bindings_) {
            if (!fields_.Accept(binding.id))
                return false;
        }
        return true;
    }

    std::span<const Binding> Bindings() const { return bindings_; }

private:
    GeometryFields fields_;
    std::span<const Binding> bindings_;
    Values& values_;
};
