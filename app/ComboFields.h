// Moving numbers and texts between combo boxes and the model: an editable combo is read and
// written through its edit part, a list through its selected entry. A null combo pointer stands
// for a missing control: the readers give kNoValue or an empty text, the others do nothing.
#pragma once

#include <string>
#include <string_view>

#include "app/ComboField.h"

struct LayerTable;

// The edit part's value (as ReadDoubleFromWindow) when the combo has one and no entry is selected;
// else the value of the selected entry's text; else kNoValue.
double ReadDoubleFromCombo(const ComboField* combo);
// The edit part's text when the combo has one; else the selected entry's text; else empty.
std::string ReadTextFromCombo(const ComboField* combo);
// Writes the value into the edit part (WriteDoubleToWindow) when the combo has one; then selects
// the first entry whose text evaluates to within 0.01 x gTolerance of the value. The selection
// stays as it was when no entry matches.
void SelectComboByValue(ComboField* combo, int precision, double value);
// Sets the edit part's text when the combo has one; then selects the first entry whose text equals
// the text byte for byte (the selection stays as it was when none does).
void WriteTextToCombo(ComboField* combo, std::string_view text);

// Refills the combo with "L--" (data 0) and one "L%02d: <name>" entry (data = the layer number)
// for each layer 1..30 of the table that has a name. A null table gives "L--" alone.
void FillLayerCombo(ComboField* combo, const LayerTable* table);
// Refills the combo with the names of the program's stroke fonts, as the text property dialog
// and the defaults dialog list them (VectorFontListNames, data = the position in the list), and
// selects the one named `selected` (none when no font has that name).
void FillVectorFontCombo(ComboField* combo, std::string_view selected);
// Selects the last entry whose data equals the value; the selection stays when none does.
void SelectComboByItemData(ComboField* combo, int value);
// Appends "--%", "10%", "20%" … "100%".
void PercentComboFill(ComboField* combo);
