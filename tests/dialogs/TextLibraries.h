// The text tables of every library of the program, for the checks that read all of its texts.
#pragma once

#include <vector>

#include "app/AppTexts.h"
#include "cnc/CncTexts.h"
#include "cncconfig/CNCTexts.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "drafting/DraftingTexts.h"
#include "model/AppString.h"
#include "shapes/ShapeTexts.h"
#include "tools/ToolsLibraryTexts.h"

inline std::vector<AppStringLibrary> EveryTextLibrary() {
    return {ModelStrings(), CncConfigStrings(), CncStrings(),          ShapeStrings(),    DraftingStrings(),
            ToolsStrings(), AppStrings(),       ObjectDialogStrings(), CncDialogStrings()};
}

// Every text a library declares, whether looked up by id or named by its code.
inline std::vector<const AppString*> TextsOf(const AppStringLibrary& library) {
    std::vector<const AppString*> texts;
    for (const AppString& entry : library.table)
        texts.push_back(&entry);
    texts.insert(texts.end(), library.named.begin(), library.named.end());
    return texts;
}
