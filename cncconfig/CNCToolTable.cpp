// The tool table: editing through the current tool and editTool, unique names and numbers,
// number maintenance, and the "#TOOLLIST" block.
#include "cncconfig/CNCToolTable.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCListEdit.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"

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

// The text before the last '(' of a name, or the whole name.
std::string_view NameBase(std::string_view name) {
    const size_t bracket = name.rfind('(');
    return bracket == std::string_view::npos ? name : name.substr(0, bracket);
}

// The positive number after the last '(' of a name (digits up to the first other character), or
// 0 when there is none.
int64_t NameSuffix(std::string_view name) {
    const size_t bracket = name.rfind('(');
    if (bracket == std::string_view::npos)
        return 0;
    int64_t number = 0;
    for (size_t i = bracket + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        number = number * 10 + (name[i] - '0');
        if (number > INT32_MAX)
            return 0;
    }
    return number;
}

const CNCTool& DefaultTool() {
    static const CNCTool tool;
    return tool;
}

} // namespace

CNCToolTable::CNCToolTable() {
    for (int i = 0; i < 3; ++i)
        materials.Add();
    materials.current = -1;
}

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
    current = CNCListHasIndex(tools, index) ? index : -1;
}

const CNCTool& CNCToolTable::At(int32_t index) const {
    return CNCListHasIndex(tools, index) ? tools[static_cast<size_t>(index)] : DefaultTool();
}

const CNCTool* CNCToolTable::FindByName(std::string_view name) const {
    for (const CNCTool& tool : tools) {
        if (tool.name == name)
            return &tool;
    }
    return nullptr;
}

CNCTool* CNCToolTable::FindByName(std::string_view name) {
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
    for (int32_t i = 0; i < Count(); ++i)
        tools[static_cast<size_t>(i)].index = i + 1;
}

void CNCToolTable::MakeUniqueName() {
    const std::string base(NameBase(editTool.name));
    int64_t next = 0;
    for (const CNCTool& tool : tools) {
        if (NameBase(tool.name) == base)
            next = std::max(next, std::max<int64_t>(1, NameSuffix(tool.name) + 1));
    }
    editTool.name = next > 0 ? base + "(" + std::to_string(next) + ")" : base;
}

void CNCToolTable::MakeUniqueNumber() {
    if (editTool.number == 0)
        editTool.number = 1;
    if (editTool.number > 999)
        return;
    while (editTool.number < 1000 && FindByNumber(editTool.number) != nullptr)
        ++editTool.number;
}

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
    current = hasCurrent ? position : -1;
    return position;
}

int32_t CNCToolTable::InsertTool() {
    const bool hasCurrent = CNCListHasIndex(tools, current);
    const int32_t position = InsertCopyAt(hasCurrent ? current : 0);
    current = hasCurrent ? position : -1;
    return position;
}

void CNCToolTable::DeleteTool() {
    if (CNCListRemoveCurrent(tools, current, editTool))
        RenumberIndexes();
}

void CNCToolTable::SortByNumber() {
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

bool CNCToolTable::WriteTools(FILE* stream, bool markedOnly) const {
    if (stream == nullptr)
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
    if (CNCTakeWord(stream, "feed_unit") && !reader.Read("feed_unit", feedUnit))
        return false;
    std::fseek(stream, afterKeyword, SEEK_SET);
    const double factor = CNCFeedUnitFactor(feedUnit);

    // A block that breaks off gives the tools back as they were. The changer and the materials
    // are not part of the block.
    std::vector<CNCTool> kept = tools;
    const int32_t keptCurrent = current;
    const CNCTool keptEditTool = editTool;
    if (!merge) {
        tools.clear();
        current = -1;
    }
    CNCTool scratch;
    while (scratch.Read(reader)) {
        ConvertFeeds(scratch, factor);
        if (merge && FindByName(scratch.name) != nullptr)
            continue;
        editTool = scratch;
        AddTool();
    }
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
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) { ReadBlock(reader, false); });
}

GSettingsRead CNCToolTable::Merge(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) { ReadBlock(reader, true); });
}

// ---- Changer positions -------------------------------------------------------------------

namespace {

// The tool that a pocket's entry points at, or null for an empty pocket or one pointing past
// the table.
const CNCTool* ToolOfEntry(const CNCToolTable& table, int32_t entry) {
    if (entry < 1 || entry > table.Count())
        return nullptr;
    return &table.tools[static_cast<size_t>(entry - 1)];
}

} // namespace

int32_t CNCToolChangerPosition(const CNCTool* tool) {
    if (tool == nullptr)
        return -1;
    if (!(gCNCConfig.use_changer && gCNCConfig.toolfromchanger))
        return tool->number;
    const CNCToolChanger& changer = gToolTable.changer;
    for (int32_t pocket = 1; pocket <= changer.Size(); ++pocket) {
        const CNCTool* held = ToolOfEntry(gToolTable, changer.Slot(pocket));
        if (held != nullptr && held->number > 0 && held->number == tool->number)
            return pocket;
    }
    return -1;
}

int32_t CNCToolChangerSlotOfNumber(int32_t number) {
    return CNCToolChangerSlotOfNumber(gToolTable, number);
}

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
    return gCNCConfig.use_changer ? gToolTable.changer.Size() : gToolTable.Count();
}

const CNCTool* CNCToolAtPosition(int32_t position) {
    if (gCNCConfig.use_changer)
        return ToolOfEntry(gToolTable, gToolTable.changer.Slot(position + 1));
    return position >= 0 && position < gToolTable.Count() ? &gToolTable.tools[static_cast<size_t>(position)]
                                                          : nullptr;
}
