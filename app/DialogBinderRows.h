// Binding rows over controls that a dialog's layout table built: a dialog shows some of its
// controls in another form than its record keeps them, or shows groups of them again on their
// own, and binds each such group to a small record of its own over the same controls.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "app/DialogTable.h"
#include "platform/ControlDialog.h"

// The control of the row with the id in a layout table, an empty ControlSpec when the table has
// none: binding rows take their place and size from a layout kept as plain rows or as binding
// rows.
constexpr ControlSpec ControlSpecOf(std::span<const ControlSpec> table, int id) {
    for (const ControlSpec& spec : table) {
        if (spec.id == id)
            return spec;
    }
    return ControlSpec{};
}
template <class V, size_t N> constexpr ControlSpec ControlSpecOf(const DialogRow<V> (&rows)[N], int id) {
    for (const DialogRow<V>& row : rows) {
        if (row.control.id == id)
            return row.control;
    }
    return ControlSpec{};
}

// A binder of the rows over the dialog's controls of their ids, which must have been built.
template <class V>
DialogBinder<V> BinderOverControls(ControlDialog& dialog, std::span<const DialogRow<V>> rows) {
    std::vector<QWidget*> widgets;
    widgets.reserve(rows.size());
    for (const DialogRow<V>& row : rows)
        widgets.push_back(&dialog.Require<QWidget>(row.control.id));
    return DialogBinder<V>(rows, std::move(widgets));
}
template <class V, size_t N>
DialogBinder<V> BinderOverControls(ControlDialog& dialog, const DialogRow<V> (&rows)[N]) {
    return BinderOverControls(dialog, std::span<const DialogRow<V>>(rows));
}
