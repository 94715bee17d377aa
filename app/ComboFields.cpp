// The combo helpers over the combo view.
#include "app/ComboFields.h"

#include <cmath>
#include <vector>

#include "app/ExpressionEvaluator.h"
#include "app/NumberFormat.h"
#include "app/NumericFields.h"
#include "drafting/fonts/GVFont.h"
#include "kernel/GeoVec3.h"
#include "model/GTextFormat.h"
#include "model/LayerTable.h"

// Reads and writes numbers and texts through a combo box view, and fills the combos for layers,
// stroke fonts and percentages. An entry's number is not kept beside its text: reading and
// matching by value both evaluate the text again. For a number a selected entry goes before the
// edit part, while for a text the edit part goes first. FillLayerCombo and FillVectorFontCombo
// attach an integer to their entries, and SelectComboByItemData finds an entry by such an integer.
double ReadDoubleFromCombo(const ComboField* combo) {
    if (combo == nullptr)
        return kNoValue;
    const int selected = combo->SelectedIndex();
    if (combo->EditPart() != nullptr && selected < 0)
        return ReadDoubleFromWindow(combo->EditPart());
    return selected >= 0 ? EvaluateExpressionText(combo->EntryText(selected)) : kNoValue;
}

std::string ReadTextFromCombo(const ComboField* combo) {
    if (combo == nullptr)
        return {};
    if (combo->EditPart() != nullptr)
        return combo->EditPart()->Text();
    const int selected = combo->SelectedIndex();
    return selected >= 0 ? combo->EntryText(selected) : std::string();
}

void SelectComboByValue(ComboField* combo, int precision, double value) {
    if (combo == nullptr)
        return;
    WriteDoubleToWindow(combo->EditPart(), precision, value);
    // The match is by value, so the text "0.50" matches 0.5. Because selecting follows the write
    // above, an editable combo then shows the entry's own spelling.
    for (int index = 0; index < combo->Count(); ++index) {
        if (std::fabs(EvaluateExpressionText(combo->EntryText(index)) - value) < 0.01 * gTolerance) {
            combo->Select(index);
            return;
        }
    }
}

void WriteTextToCombo(ComboField* combo, std::string_view text) {
    if (combo == nullptr)
        return;
    if (TextField* edit = combo->EditPart())
        edit->SetText(text);
    for (int index = 0; index < combo->Count(); ++index) {
        if (combo->EntryText(index) == text) {
            combo->Select(index);
            return;
        }
    }
}

void FillLayerCombo(ComboField* combo, const LayerTable* table) {
    if (combo == nullptr)
        return;
    combo->Clear();
    if (const int index = combo->AddEntry("L--"); index >= 0)
        combo->SetEntryData(index, 0);
    for (int layer = LayerTable::kFirstLayer; layer <= LayerTable::kLastLayer; ++layer) {
        const LayerEntry entry = LayerEntryCopy(table, layer);
        // Skipped layers make position and layer number drift apart, so the data carries the
        // number: layer 7 named Walls becomes "L07: Walls" with data 7.
        if (entry.name.empty())
            continue;
        if (const int index = combo->AddEntry(FormatText("L%02d: %s", layer, entry.name.c_str())); index >= 0)
            combo->SetEntryData(index, layer);
    }
}

void FillVectorFontCombo(ComboField* combo, std::string_view selected) {
    if (combo == nullptr)
        return;
    combo->Clear();
    int chosen = -1;
    const std::vector<std::string> names = VectorFontListNames();
    for (size_t position = 0; position < names.size(); ++position) {
        const int index = combo->AddEntry(names[position]);
        if (index < 0)
            continue;
        combo->SetEntryData(index, static_cast<int>(position));
        // Keeps the combo's index, not the list position, since a failed add shifts later entries.
        // The first of equal names wins.
        if (chosen < 0 && names[position] == selected)
            chosen = index;
    }
    if (chosen >= 0)
        combo->Select(chosen);
}

void SelectComboByItemData(ComboField* combo, int value) {
    if (combo == nullptr)
        return;
    for (int index = combo->Count() - 1; index >= 0; --index) {
        if (combo->EntryData(index) == value) {
            combo->Select(index);
            return;
        }
    }
}

void PercentComboFill(ComboField* combo) {
    if (combo == nullptr)
        return;
    // Nothing is cleared first, so a second call appends the list again.
    combo->AddEntry("--%");
    for (int percent = 10; percent <= 100; percent += 10)
        combo->AddEntry(FormatText("%d%%", percent));
}
