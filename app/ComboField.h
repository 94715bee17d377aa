// The view of a combo box that the field helpers work on: an optional edit part, a list of
// entries with a text and an integer each, and at most one selected entry.
#pragma once

#include <string>
#include <string_view>

#include "app/TextField.h"

class ComboField {
public:
    virtual ~ComboField() = default;

    // ---- Edit part ----
    // The edit part of an editable combo, owned by the combo; null for a drop-down list.
    virtual TextField* EditPart() = 0;
    virtual const TextField* EditPart() const = 0;

    // ---- Entries (index 0 .. Count() - 1) ----
    virtual int Count() const = 0;
    virtual std::string EntryText(int index) const = 0;
    virtual int EntryData(int index) const = 0;
    // Removes every entry; nothing is selected afterwards.
    virtual void Clear() = 0;
    // Appends an entry with data 0; its index, or -1 when the control could not add it.
    virtual int AddEntry(std::string_view text) = 0;
    virtual void SetEntryData(int index, int data) = 0;

    // ---- Selection ----
    // The selected entry, -1 for none.
    virtual int SelectedIndex() const = 0;
    // Selects the entry; an editable combo shows its text in the edit part.
    virtual void Select(int index) = 0;
};
