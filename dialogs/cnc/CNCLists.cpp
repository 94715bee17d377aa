// The material list box and the tool text marker.
#include "dialogs/cnc/CNCLists.h"

#include <QString>

#include "app/ComboField.h"
#include "app/NumericFields.h"
#include "cncconfig/CNCMaterial.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are passed along because a string_view need not end in a zero. Decoding to QString
    // first lets letters outside ASCII match too.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) ==
           0;
}

} // namespace

void FillMaterialCombo(ComboField* combo, const CNCMaterialList& materials, std::string_view name) {
    if (combo == nullptr)
        return;
    combo->Clear();
    combo->AddEntry(kNoValueText);
    for (const CNCMaterial& material : materials.materials)
        combo->AddEntry(material.name);
    // Entry 0 is the no-material text added above, so it remains selected when the search finds
    // nothing. Of several equal names the first wins.
    int selected = 0;
    for (int index = 0; index < combo->Count(); ++index) {
        if (SameIgnoringCase(combo->EntryText(index), name)) {
            selected = index;
            break;
        }
    }
    combo->Select(selected);
}

std::string StripToolTextMarker(std::string_view text) {
    // Tested once, not in a loop: "... ... Drill" becomes "... Drill".
    if (text.starts_with(kToolTextMarker))
        text.remove_prefix(kToolTextMarker.size());
    return std::string(text);
}
