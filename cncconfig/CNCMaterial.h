// Workpiece materials with their cutting speed and feed per tooth, the list of them, and the
// tool changer's pockets. Both belong to the technology data of the tool table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCTool.h"
#include "model/GSettingsRead.h"

struct CNCMaterial {
    int32_t index = -1; // 0-based position in its list
    std::string name{kCNCNoName};
    double vc = 20.0;   // cutting speed
    double fz1 = 0.001; // feed per tooth of a 1 mm tool
    double fz3 = 0.003; // of a 3 mm tool
    double fz10 = 0.01; // of a 10 mm tool
    bool process1 = false;
    bool process2 = false;
    int32_t dir = 0; // preferred direction: 1 climb, -1 conventional, 0 not set

    void Init() { *this = CNCMaterial(); }
    // The feed per tooth of a tool of that diameter: 0 below 0, proportional up to 1 mm, then
    // straight lines through the 1, 3 and 10 mm values, constant from 10 mm on.
    double FeedPerTooth(double diameter) const;

    // Writes the "#MATERIAL" block with every key.
    [[nodiscard]] bool Write(FILE* stream) const;
    // Reads the next "#MATERIAL" block into this record, which starts from the defaults.
    // Missing "fz1" and "fz3" are taken on the straight line through 0 and the 10 mm value.
    // False when the keyword does not follow (stream restored) or on a problem of a value (the
    // reader keeps it); the record changes only when the block was read.
    [[nodiscard]] bool Read(GSettingsReader& reader);
    bool operator==(const CNCMaterial&) const = default;
};

class CNCMaterialList {
public:
    std::vector<CNCMaterial> materials;
    int32_t current = -1;
    CNCMaterial editMaterial;

    int32_t Count() const { return static_cast<int32_t>(materials.size()); }
    // An index outside the list gives -1.
    void SetCurrent(int32_t index);
    // Copies the current material into editMaterial, when there is one.
    void LoadCurrent();
    // The first material of exactly that name, or -1.
    int32_t IndexOfName(std::string_view name) const;
    // The material of that name, or a default material.
    const CNCMaterial& ByName(std::string_view name) const;

    // Puts a copy of editMaterial after the current material (at the start with none current);
    // it becomes current. Reading a list adds its materials in file order this way.
    void Add();
    // What a user's Append does: a copy of editMaterial after the current material, which the
    // copy becomes; with none current the copy goes to the end of the list and none is current
    // afterwards, except that the first material of an empty list becomes current.
    void Append();
    // Puts a copy of editMaterial in front of the current material (at the end of the list with
    // none current); `current` then denotes the new material.
    void Insert();
    // Moves the current material into editMaterial; afterwards none is current (-1). The only
    // material leaves an empty list.
    void Delete();
    void MoveUp();
    void MoveDown();

    // "#MATLIST" ... "#END".
    [[nodiscard]] bool Write(FILE* stream) const;
    // Replaces the list with the block at the stream, up to and including its "#END". The list
    // changes only when the whole block was read: no "#MATLIST" ahead, a value that is no value
    // of its key or a block without its "#END" is a problem and leaves the list as it was.
    GSettingsRead Read(FILE* stream);
    // Adds the materials of the block whose names are not yet in the list, on the same terms.
    GSettingsRead Merge(FILE* stream);
    // The same within a read in progress; false on a problem, which the reader keeps.
    [[nodiscard]] bool Read(GSettingsReader& reader);
    [[nodiscard]] bool Merge(GSettingsReader& reader);

private:
    [[nodiscard]] bool ReadBlock(GSettingsReader& reader, bool replace);
    void Renumber();
};

// The largest changer the file format and the controller configuration know.
inline constexpr int32_t kCNCChangerMaxSlots = 256;

// Pocket k (1-based) holds the 1-based position of a tool in the tool table, 0 for an empty
// pocket.
class CNCToolChanger {
public:
    std::vector<int32_t> slots;

    int32_t Size() const { return static_cast<int32_t>(slots.size()); }
    // Existing pockets kept, new ones empty; the size is clamped to 0..kCNCChangerMaxSlots.
    void Resize(int32_t size);
    // The tool position in pocket k (1-based), 0 outside.
    int32_t Slot(int32_t pocket) const;

    [[nodiscard]] bool Write(FILE* stream) const;
    // Replaces the pockets with the "#TOOLCHANGER" block at the stream. A size above
    // kCNCChangerMaxSlots is cut to it; "T" lines outside the size are dropped. No
    // "#TOOLCHANGER" ahead (stream restored) and a size or entry that is no unsigned integer are
    // problems, and the pockets stay as they were.
    GSettingsRead Read(FILE* stream);
    // The same within a read in progress; false on a problem, which the reader keeps.
    [[nodiscard]] bool Read(GSettingsReader& reader);
    bool operator==(const CNCToolChanger&) const = default;
};
