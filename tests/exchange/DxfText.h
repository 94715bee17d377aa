// DXF text built from groups in a test, so that each test shows the few groups it is about.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

using DxfGroups = std::initializer_list<std::pair<int, std::string>>;

inline std::string DxfGroupsText(DxfGroups groups) {
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A file of the entity groups alone (no header, no tables), closed by ENDSEC and EOF.
inline std::string DxfEntitiesFile(DxfGroups entities) {
    return DxfGroupsText({{0, "SECTION"}, {2, "ENTITIES"}}) + DxfGroupsText(entities) +
           DxfGroupsText({{0, "ENDSEC"}, {0, "EOF"}});
}

// A file with the blocks and then the entities.
inline std::string DxfBlocksFile(DxfGroups blocks, DxfGroups entities) {
    return DxfGroupsText({{0, "SECTION"}, {2, "BLOCKS"}}) + DxfGroupsText(blocks) +
           DxfGroupsText({{0, "ENDSEC"}}) + DxfEntitiesFile(entities);
}

// A file whose header gives the $INSUNITS code, then the entities.
inline std::string DxfUnitsFile(int units, DxfGroups entities) {
    return DxfGroupsText({{0, "SECTION"},
                          {2, "HEADER"},
                          {9, "$INSUNITS"},
                          {70, std::to_string(units)},
                          {0, "ENDSEC"}}) +
           DxfEntitiesFile(entities);
}
