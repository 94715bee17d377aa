// The tool table: editing through the current tool and editTool, unique names and numbers,
// number maintenance, and the "#TOOLLIST" block.
#include "cncconfig/CNCToolTable.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCListEdit.h"
#include "cncconfig/CNCTexts.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/TextEncoding.h"

// Holds the ordered tool list and edits it through two pieces of shared state: `current`, a
// zero-based position or -1 for none, and `editTool`, a working copy. AddTool and InsertTool make
// the name and number in `editTool` unique and then insert a copy of it. ReadBlock sends every
// tool it takes from a file through AddTool, so loaded tools get the same treatment, and it
// restores the old state if the block fails. The changer functions at the end translate between
// tools and pockets, using this global table and the global configuration.
CNCToolTable gToolTable;

namespace {

// Undefined feeds keep their marker.
void ConvertFeed(double& feed, double factor) {
    if (CNCIsDefined(feed))
        feed /= factor;
}

void ConvertFeeds(CNCTool& tool, double factor) {
    for (CNCCuttingEntry& entry : tool.materials) {
        for (CNCCuttingData* data : {&entry.rough, &entry.finish}) {
            ConvertFeed(data->feed_xy, factor);
            ConvertFeed(data->feed_z, factor);
        }
    }
}

// The n of a name that is `base` followed by "(n)", n a positive decimal number; 0 for any
// other name.
int64_t ClashNumber(std::string_view name, std::string_view base) {
    // The shortest match is the base plus three characters, "(n)"; checking that length first
    // keeps the index at base.size() within the name.
    if (name.size() < base.size() + 3 || !name.starts_with(base) || name[base.size()] != '(' ||
        name.back() != ')')
        return 0;
    int64_t number = 0;
    // Only the text between the parentheses is visited: for "Drill(12)" with base "Drill" that is
    // substr(6, 2), "12".
    for (const char c : name.substr(base.size() + 1, name.size() - base.size() - 2)) {
        // The bound is tested before the multiplication, so the result stays below about 2.2e10
        // and cannot overflow int64_t. A longer digit sequence counts as no clash number.
        if (c < '0' || c > '9' || number > INT32_MAX)
            return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

const CNCTool& DefaultTool() {
    // One shared instance that lives until the program ends, so At can return a reference even for
    // an index outside the table.
    static const CNCTool tool;
    return tool;
}

} // namespace

CNCToolTable::CNCToolTable() {
    for (int i = 0; i < 3; ++i)
        materials.Add();
    // Set after the additions, so the table starts with its three materials and none of them
    // current.
    materials.current = -1;
}

// The members are copied by hand: one added to the class later must be added here too, or copies
// will hold its default value. Assignment goes through this constructor as well.
CNCToolTable::CNCToolTable(const CNCToolTable& other)
    : current(other.current), editTool(other.editTool), changer(other.changer), materials(other.materials) {
    tools.resize(other.tools.size());
    std::copy(other.tools.begin(), other.tools.end(), tools.begin());
}

CNCToolTable& CNCToolTable::operator=(const CNCToolTable& other) {
    if (this != &other)
        *this = CNCToolTable(other);
    return *this;
}

// ---- Access ------------------------------------------------------------------------------

void CNCToolTable::SetCurrent(int32_t index) {
    // An index outside the list becomes -1, the value the editing methods treat as no selection.
    current = CNCListHasIndex(tools, index) ? index : -1;
}

const CNCTool& CNCToolTable::At(int32_t index) const {
    return CNCListHasIndex(tools, index) ? tools[static_cast<size_t>(index)] : DefaultTool();
}

// Gives the first tool with exactly this name. The pointer refers into the vector, so adding,
// deleting or sorting tools makes it unusable.
const CNCTool* CNCToolTable::FindByName(std::string_view name) const {
    for (const CNCTool& tool : tools) {
        if (tool.name == name)
            return &tool;
    }
    return nullptr;
}

CNCTool* CNCToolTable::FindByName(std::string_view name) {
    // Casting the const away is allowed because this overload runs only on a table that is not
    // const itself.
    return const_cast<CNCTool*>(std::as_const(*this).FindByName(name));
}

const CNCTool* CNCToolTable::FindByNumber(int32_t number) const {
    for (const CNCTool& tool : tools) {
        if (tool.number == number)
            return &tool;
    }
    return nullptr;
}

void CNCToolTable::LoadCurrent() {
    if (CNCListHasIndex(tools, current))
        editTool = tools[static_cast<size_t>(current)];
}

bool CNCToolTable::HasDuplicateNumber(int32_t number) const {
    // The tool that carries the number is counted too, so only a count of two or more means a
    // duplicate.
    return std::count_if(tools.begin(), tools.end(),
                         [&](const CNCTool& tool) { return tool.number == number; }) > 1;
}

bool CNCToolTable::HasAnyDuplicateNumber() const {
    return std::any_of(tools.begin(), tools.end(),
                       [&](const CNCTool& tool) { return HasDuplicateNumber(tool.number); });
}

bool CNCToolTable::HasNumberBelowOne() const {
    return std::any_of(tools.begin(), tools.end(), [](const CNCTool& tool) { return tool.number < 1; });
}

// ---- Editing -----------------------------------------------------------------------------

void CNCToolTable::RenumberIndexes() {
    // `index` is the one-based position, so every change of order or length must be followed by
    // this call.
    for (int32_t i = 0; i < Count(); ++i)
        tools[static_cast<size_t>(i)].index = i + 1;
}

void CNCToolTable::MakeUniqueName() {
    if (FindByName(editTool.name) == nullptr)
        return;
    // The whole name is the base, even if it already ends in a number: a second "Drill(1)" becomes
    // "Drill(1)(1)".
    std::string base = editTool.name;
    for (;;) {
        int64_t next = 1;
        // Continues after the highest number in use instead of filling gaps: with "Drill",
        // "Drill(1)" and "Drill(4)" in the table, the new name is "Drill(5)".
        for (const CNCTool& tool : tools)
            next = std::max(next, ClashNumber(tool.name, base) + 1);
        std::string suffix = "(" + std::to_string(next) + ")";
        // Catches names whose number ClashNumber rejects as too large, which the maximum above
        // therefore misses.
        while (FindByName(base + suffix) != nullptr)
            suffix = "(" + std::to_string(++next) + ")";
        if (base.size() + suffix.size() <= kCNCNameMaxLength) {
            editTool.name = base + suffix;
            return;
        }
        // Only a name at the length limit loses its end, to make room for the number.
        base = std::string(Utf8Prefix(base, kCNCNameMaxLength - suffix.size()));
    }
}

// Zero becomes 1, then the number climbs to the first free one: with 5 and 6 taken, 5 becomes 7.
// Numbers above 999 are kept even if taken, and the climb ends at 1000 without testing whether
// that is free.
void CNCToolTable::MakeUniqueNumber() {
    if (editTool.number == 0)
        editTool.number = 1;
    if (editTool.number > 999)
        return;
    while (editTool.number < 1000 && FindByNumber(editTool.number) != nullptr)
        ++editTool.number;
}

// The position must lie between 0 and Count(). The unique name and number are written into
// `editTool` itself, so callers find there what was actually stored.
int32_t CNCToolTable::InsertCopyAt(int32_t position) {
    MakeUniqueName();
    MakeUniqueNumber();
    tools.insert(tools.begin() + position, editTool);
    RenumberIndexes();
    return position;
}

int32_t CNCToolTable::AddTool() {
    const bool hasCurrent = CNCListHasIndex(tools, current);
    const int32_t position = InsertCopyAt(hasCurrent ? current + 1 : Count());
    // The new tool becomes current only if there was a current one. Either way, repeated calls
    // keep their order: with current 1 the tools go to 2, 3, 4, and with -1 each goes to the end.
    current = hasCurrent ? position : -1;
    return position;
}

int32_t CNCToolTable::InsertTool() {
    const bool hasCurrent = CNCListHasIndex(tools, current);
    // Without a current tool the copy goes to the front, whereas AddTool appends.
    const int32_t position = InsertCopyAt(hasCurrent ? current : 0);
    current = hasCurrent ? position : -1;
    return position;
}

void CNCToolTable::DeleteTool() {
    if (CNCListRemoveCurrent(tools, current, editTool))
        RenumberIndexes();
}

void CNCToolTable::SortByNumber() {
    // The stable sort keeps tools with equal numbers in their previous order.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const CNCTool& a, const CNCTool& b) { return a.number < b.number; });
    RenumberIndexes();
}

void CNCToolTable::RenumberNumbers() {
    for (int32_t i = 0; i < Count(); ++i)
        tools[static_cast<size_t>(i)].number = i + 1;
}

void CNCToolTable::MakeNumbersAscending() {
    for (size_t i = 1; i < tools.size(); ++i) {
        // Raises only numbers that do not exceed their predecessor: 5, 5, 3, 10 becomes 5, 6, 7,
        // 10. The INT32_MAX test prevents the addition from overflowing.
        if (tools[i].number <= tools[i - 1].number && tools[i - 1].number < INT32_MAX)
            tools[i].number = tools[i - 1].number + 1;
    }
}

void CNCToolTable::MoveUp() {
    if (CNCListMoveUp(tools, current))
        RenumberIndexes();
}

void CNCToolTable::MoveDown() {
    if (CNCListMoveDown(tools, current))
        RenumberIndexes();
}

// ---- File block --------------------------------------------------------------------------

std::string CNCToolTable::StoreProblem(bool markedOnly) const {
    for (size_t position = 0; position < tools.size(); ++position) {
        const CNCTool& tool = tools[position];
        if (markedOnly && !tool.exportMark)
            continue;
        if (std::string problem = tool.StoreProblem(); !problem.empty())
            return "tool " + std::to_string(position + 1) + " (T" + std::to_string(tool.number) +
                   "): " + problem;
    }
    return {};
}

bool CNCToolTable::WriteTools(FILE* stream, bool markedOnly) const {
    // All names and values are checked before the first byte is written, so a refused table leaves
    // the stream untouched.
    if (stream == nullptr || !StoreProblem(markedOnly).empty())
        return false;
    bool ok = WriteFormatted(stream, "#TOOLLIST\n") && WriteFormatted(stream, "feed_unit %d\n", 0);
    for (const CNCTool& tool : tools) {
        if (!markedOnly || tool.exportMark)
            ok &= tool.Write(stream);
    }
    ok &= WriteFormatted(stream, "\n");
    return ok;
}

bool CNCToolTable::Write(FILE* stream) const {
    return WriteTools(stream, false);
}

bool CNCToolTable::WriteMarked(FILE* stream) const {
    return WriteTools(stream, true);
}

bool CNCToolTable::ReadBlock(GSettingsReader& reader, bool merge) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!ExpectKeyword(stream, "#TOOLLIST")) {
        reader.FailAt(start, "no tool list (#TOOLLIST) follows");
        return false;
    }
    int32_t feedUnit = 0;
    const long afterKeyword = std::ftell(stream);
    // Where the first tool's block begins: after the feed unit when the block has one.
    long firstBlock = afterKeyword;
    if (CNCTakeWord(stream, "feed_unit")) {
        // A code no unit has reads feeds as held, the unit the writer writes.
        if (!CNCReadWhole(reader, "feed_unit", feedUnit, 0, 4, 0))
            return false;
        firstBlock = std::ftell(stream);
    }
    // Reading resumes right after the keyword, whether or not a feed unit was found; `firstBlock`
    // serves only as the position for notes on the first tool.
    std::fseek(stream, afterKeyword, SEEK_SET);
    const double factor = CNCFeedUnitFactor(feedUnit);

    // A block that breaks off gives the tools back as they were. The changer and the materials
    // are not part of the block.
    std::vector<CNCTool> kept = tools;
    // AddTool changes the list, `current` and `editTool`, so all three are saved. The earlier
    // returns need no restoring because nothing has been changed yet.
    const int32_t keptCurrent = current;
    const CNCTool keptEditTool = editTool;
    if (!merge) {
        tools.clear();
        current = -1;
    }
    CNCTool scratch;
    // `block` is taken anew after every tool, skipped ones included, so a note points at the start
    // of the tool it concerns.
    for (long block = firstBlock; scratch.Read(reader, factor); block = std::ftell(stream)) {
        ConvertFeeds(scratch, factor);
        // A merge leaves the tools of the table as they are: a tool of the file whose name one of
        // them has is left out, and the note says so. Tools of the file that share a name are
        // taken as a read takes them.
        if (merge && std::any_of(kept.begin(), kept.end(),
                                 [&scratch](const CNCTool& tool) { return tool.name == scratch.name; })) {
            reader.NoteAt(block, FormatText(std::string(gTextNoteToolNotMerged.Text()).c_str(), scratch.name.c_str()));
            continue;
        }
        editTool = scratch;
        const CNCTool& added = tools[static_cast<size_t>(AddTool())];
        if (added.name != scratch.name)
            reader.NoteAt(block, FormatText(std::string(gTextNoteToolNameTaken.Text()).c_str(),
                                            scratch.name.c_str(), added.name.c_str()));
    }
    // The loop ends in the same way at the end of the list and on an error; only the reader can
    // tell which it was.
    if (reader.Failed()) {
        tools = std::move(kept);
        current = keptCurrent;
        editTool = keptEditTool;
        return false;
    }
    return true;
}

bool CNCToolTable::Read(GSettingsReader& reader) {
    return ReadBlock(reader, false);
}

bool CNCToolTable::Merge(GSettingsReader& reader) {
    return ReadBlock(reader, true);
}

GSettingsRead CNCToolTable::Read(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)ReadBlock(reader, false);
    });
}

GSettingsRead CNCToolTable::Merge(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)ReadBlock(reader, true);
    });
}

// ---- Changer positions -------------------------------------------------------------------

namespace {

// The tool that a pocket's entry points at, or null for an empty pocket or one pointing past
// the table.
const CNCTool* ToolOfEntry(const CNCToolTable& table, int32_t entry) {
    // Entries are one-based table positions, not tool numbers: entry 3 means tools[2], whatever
    // its number is.
    if (entry < 1 || entry > table.Count())
        return nullptr;
    return &table.tools[static_cast<size_t>(entry - 1)];
}

} // namespace

int32_t CNCToolChangerPosition(const CNCTool* tool) {
    if (tool == nullptr)
        return -1;
    // Unless both settings are on, the answer is the tool number itself, not a pocket.
    if (!(gCNCConfig.use_changer && gCNCConfig.toolfromchanger))
        return tool->number;
    const CNCToolChanger& changer = gToolTable.changer;
    for (int32_t pocket = 1; pocket <= changer.Size(); ++pocket) {
        const CNCTool* held = ToolOfEntry(gToolTable, changer.Slot(pocket));
        // Compares numbers, not addresses, so a copy such as `editTool` is found as well. Numbers
        // below 1 never match.
        if (held != nullptr && held->number > 0 && held->number == tool->number)
            return pocket;
    }
    return -1;
}

int32_t CNCToolChangerSlotOfNumber(int32_t number) {
    return CNCToolChangerSlotOfNumber(gToolTable, number);
}

// Gives the first pocket holding the number, or 0 if there is none or the changer is off.
// CNCToolChangerPosition reports a missing tool as -1 instead.
int32_t CNCToolChangerSlotOfNumber(const CNCToolTable& table, int32_t number) {
    if (!gCNCConfig.use_changer)
        return 0;
    const CNCToolChanger& changer = table.changer;
    for (int32_t pocket = 1; pocket <= changer.Size(); ++pocket) {
        const CNCTool* held = ToolOfEntry(table, changer.Slot(pocket));
        if (held != nullptr && held->number == number)
            return pocket;
    }
    return 0;
}

int32_t CNCToolPositionCount() {
    // With the changer on, empty pockets count as positions too, so CNCToolAtPosition can give
    // null within this count.
    return gCNCConfig.use_changer ? gToolTable.changer.Size() : gToolTable.Count();
}

const CNCTool* CNCToolAtPosition(int32_t position) {
    // Positions start at 0 and pockets at 1, so position 0 asks for pocket 1.
    if (gCNCConfig.use_changer)
        return ToolOfEntry(gToolTable, gToolTable.changer.Slot(position + 1));
    return position >= 0 && position < gToolTable.Count() ? &gToolTable.tools[static_cast<size_t>(position)]
                                                          : nullptr;
}
