// The small list functions the CNC operation editors share: the material list box and the marker
// that a tool list puts before the name of a tool without cutting data.
#pragma once

#include <string>
#include <string_view>

class CNCMaterialList;
class ComboField;

// The four characters a tool list puts before a tool's name when the tool has no cutting data
// for the chosen material.
inline constexpr std::string_view kToolTextMarker = "... ";

// Refills the combo with "- ? -" (no material) and the names of the list's materials in their
// order, then selects the entry whose text equals `name` with letter case ignored (Unicode case
// folding, so "STAHL" finds "Stahl" and "MESSING" "Messing"); entry 0 when none does, so an empty
// name, "- ? -" and a name missing from the list all select "- ? -". A null combo does nothing.
void FillMaterialCombo(ComboField* combo, const CNCMaterialList& materials, std::string_view name);

// The text without one leading marker; a text that does not start with the whole marker comes
// back unchanged.
std::string StripToolTextMarker(std::string_view text);
