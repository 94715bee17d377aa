// The tool table: the program's library of cutting tools with the material list and the tool
// changer, its "#TOOLLIST" block, and the technology file that holds all three.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCMaterial.h"
#include "cncconfig/CNCTool.h"
#include "model/GFileWrite.h"

class CNCToolTable {
public:
    std::vector<CNCTool> tools;
    int32_t current = -1; // index of the current tool, -1 none
    CNCTool editTool;     // what AddTool and InsertTool insert, where DeleteTool leaves a tool
    CNCToolChanger changer;
    CNCMaterialList materials;

    // No tools, an empty changer and three default materials.
    CNCToolTable();
    // Copies are whole: every tool keeps its position and its export tick (a copied CNCTool
    // alone starts without them).
    CNCToolTable(const CNCToolTable& other);
    CNCToolTable& operator=(const CNCToolTable& other);
    CNCToolTable(CNCToolTable&&) noexcept = default;
    CNCToolTable& operator=(CNCToolTable&&) noexcept = default;
    ~CNCToolTable() = default;
    void Assign(const CNCToolTable& source) { *this = source; }

    // ---- Access ------------------------------------------------------------------------------

    int32_t Count() const { return static_cast<int32_t>(tools.size()); }
    // An index outside the table gives -1.
    void SetCurrent(int32_t index);
    // The tool at the index, or a default tool for an index outside the table.
    const CNCTool& At(int32_t index) const;
    // The first tool of exactly that name / number, or null.
    const CNCTool* FindByName(std::string_view name) const;
    CNCTool* FindByName(std::string_view name);
    const CNCTool* FindByNumber(int32_t number) const;
    // Copies the current tool into editTool, when there is one.
    void LoadCurrent();
    // More than one tool carries the number.
    bool HasDuplicateNumber(int32_t number) const;
    // Some number occurs twice / some number is below 1.
    bool HasAnyDuplicateNumber() const;
    bool HasNumberBelowOne() const;

    // ---- Editing -----------------------------------------------------------------------------

    // Puts a copy of editTool, its name and number made unique, after the current tool (at the
    // end with none current); a current tool moves to the new one. Returns the new tool's index.
    int32_t AddTool();
    // The same in front of the current tool (at the start with none current); `current` then
    // denotes the new tool.
    int32_t InsertTool();
    // Moves the current tool into editTool (the only tool is dropped, editTool unchanged);
    // afterwards none is current.
    void DeleteTool();
    // A name no tool has stays exactly as it is. A name taken gets "(n)" appended, n past every
    // tool named the same with such a number: "Mill" to {Mill} gives "Mill(1)", to {Mill,
    // Mill(3)} "Mill(4)", "Mill (6 mm)" to {Mill (6 mm)} "Mill (6 mm)(1)". A name that would
    // then be longer than the files take (kCNCNameMaxLength) loses the end of its text instead.
    void MakeUniqueName();
    // 0 becomes 1; numbers above 999 stay; others rise while taken, up to 1000.
    void MakeUniqueNumber();

    // Stable order by ascending number.
    void SortByNumber();
    // Numbers 1, 2, 3 ... in list order.
    void RenumberNumbers();
    // Every number not above its predecessor's becomes the predecessor's + 1.
    void MakeNumbersAscending();
    void MoveUp();
    void MoveDown();

    // ---- File block ("#TOOLLIST") ------------------------------------------------------------

    // Why the tools (only the ticked ones) cannot be written: "tool 3 (T7): the name ..." for the
    // first tool whose names break the rule for stored names; empty when they can.
    std::string StoreProblem(bool markedOnly = false) const;
    // Every tool, feeds in mm/s ("feed_unit 0"). Writes nothing and answers false when
    // StoreProblem finds one.
    [[nodiscard]] bool Write(FILE* stream) const;
    // Only the ticked tools.
    [[nodiscard]] bool WriteMarked(FILE* stream) const;
    // Replaces the tools with the block at the stream, feeds converted to mm/s. The block has no
    // closing keyword: it ends at the end of the stream or at a keyword that is no tool. The
    // tools change only when the block was read whole: no "#TOOLLIST" ahead (stream restored), a
    // value that is no value of its key, a quoted text or a tool block cut by the end of the
    // file is a problem, and the table stays as it was. A tool whose name an earlier tool of the
    // block has is added with "(n)" appended, as AddTool makes it unique, with a note.
    GSettingsRead Read(FILE* stream);
    // Adds the tools of the block whose names are not yet in the table, after the current tool,
    // on the same terms.
    GSettingsRead Merge(FILE* stream);
    // The same within a read in progress; false on a problem, which the reader keeps.
    [[nodiscard]] bool Read(GSettingsReader& reader);
    [[nodiscard]] bool Merge(GSettingsReader& reader);

private:
    int32_t InsertCopyAt(int32_t position);
    void RenumberIndexes();
    [[nodiscard]] bool WriteTools(FILE* stream, bool markedOnly) const;
    [[nodiscard]] bool ReadBlock(GSettingsReader& reader, bool merge);
};

// The technology data in use.
extern CNCToolTable gToolTable;

// The number by which programs and tool lists name a tool: with the configuration's changer in
// use and tools taken from it, the 1-based pocket holding a tool of that (positive) number, -1
// when none; otherwise the tool's own number. -1 for no tool.
int32_t CNCToolChangerPosition(const CNCTool* tool);
// The 1-based pocket holding a tool of that number when the configuration uses a changer, else
// 0; 0 when no pocket holds one.
int32_t CNCToolChangerSlotOfNumber(int32_t number);
// The same for the pockets and tools of another table.
int32_t CNCToolChangerSlotOfNumber(const CNCToolTable& table, int32_t number);
// The number of selectable tool positions: the changer size with the changer in use, else the
// tool count.
int32_t CNCToolPositionCount();
// The tool at such a position (0-based): through the changer's pocket with the changer in use,
// null for an empty pocket or a position outside.
const CNCTool* CNCToolAtPosition(int32_t position);

// ---- The technology file ("*.ctcl") ----------------------------------------------------------

inline constexpr std::string_view kCNCTechnologyFileName = "Quillmar.ctcl";

// "#TOOLLIST", "#TOOLCHANGER" and "#MATLIST" of gToolTable. Writes nothing and answers false
// when CNCTechnologyStoreProblem finds a problem.
[[nodiscard]] bool CNCTechnologyWrite(FILE* stream);
// Why the table cannot be written as a technology file: the first tool or material whose name
// breaks the rule for stored names; empty when it can.
std::string CNCTechnologyStoreProblem(const CNCToolTable& table);
// Replaces gToolTable with the three blocks, which must be the whole file ("#TOOLLIST" its first
// word, nothing but white space after the material list's "#END"). gToolTable changes only
// when the file was read whole; otherwise it stays as it was and the outcome names the problem.
GSettingsRead CNCTechnologyRead(FILE* stream);
// The same into another table, which changes only when the file was read whole.
GSettingsRead CNCTechnologyReadInto(CNCToolTable& target, FILE* stream);
// Adds the tools and materials of a technology file whose names are new; the changer is read
// but not taken. gToolTable changes only when the file was read whole, as for reading.
GSettingsRead CNCTechnologyMerge(FILE* stream);

// The caller chooses the folder: the technology folder of the program options or the user
// data folder, never a path read from a machine list. Writes gToolTable to "Quillmar.ctcl" in the folder.
// A file that cannot be written whole is a problem with its reason (a name that cannot be stored
// among them); the old file stays.
GFileWrite CNCTechnologySaveToFolder(std::string_view folder);
// Reads "Quillmar.ctcl" from the first folder that has one (user data folder first, then the
// install folder). A problem when none has one or the file found is damaged (the outcome names
// the file).
GSettingsRead CNCTechnologyLoadFromFolders(const std::vector<std::string>& folders);
