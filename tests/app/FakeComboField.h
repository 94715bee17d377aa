// A combo box in memory for the combo helpers' tests, with or without an edit part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ComboField.h"
#include "tests/app/FakeTextField.h"

// Keeps the entries as pairs of text and data, next to a selected index and an optional edit part.
// Whether the edit part exists is fixed at construction, and helpers find out by EditPart()
// returning null. Entries get their index in the order they are added, and selecting one copies
// its text into the edit part if there is one. Writing to the edit part does not touch the
// selection.
class FakeComboField : public ComboField {
public:
    explicit FakeComboField(bool editable)
        : edit_(editable ? std::optional<FakeTextField>(FakeTextField()) : std::nullopt) {}

    TextField* EditPart() override { return edit_ ? &*edit_ : nullptr; }
    const TextField* EditPart() const override { return edit_ ? &*edit_ : nullptr; }

    int Count() const override { return static_cast<int>(entries_.size()); }
    // An index without an entry throws std::out_of_range through at(), so a wrong index fails the
    // test visibly.
    std::string EntryText(int index) const override { return entries_.at(index).first; }
    int EntryData(int index) const override { return entries_.at(index).second; }
    // Resets the selection with the entries, as the old index would point to nothing. The edit
    // part keeps its text.
    void Clear() override {
        entries_.clear();
        selected_ = -1;
    }
    int AddEntry(std::string_view text) override {
        // A new entry has the data 0 until SetEntryData is called.
        entries_.emplace_back(std::string(text), 0);
        return Count() - 1;
    }
    void SetEntryData(int index, int data) override { entries_.at(index).second = data; }

    int SelectedIndex() const override { return selected_; }
    // With an edit part the index must name an entry, because its text is fetched.
    void Select(int index) override {
        selected_ = index;
        if (edit_)
            edit_->SetText(EntryText(index));
    }

private:
    std::optional<FakeTextField> edit_;
    std::vector<std::pair<std::string, int>> entries_;
    int selected_ = -1;
};
