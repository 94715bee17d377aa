// The material list with its "#MATLIST" block and the tool changer with its "#TOOLCHANGER"
// block.
#include "cncconfig/CNCMaterial.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCListEdit.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/TextEncoding.h"

namespace {

// A signed decimal number word, clamped to [low, high]; `fallback` when the word is no number.
int32_t ReadClampedInt(FILE* stream, int32_t low, int32_t high, int32_t fallback) {
    const GRecordToken word = ReadWord(stream);
    if (!word.IsOk())
        return fallback;
    char* end = nullptr;
    const long long value = std::strtoll(word.text.c_str(), &end, 10);
    if (end == word.text.c_str())
        return fallback;
    return static_cast<int32_t>(std::clamp<long long>(value, low, high));
}

} // namespace

// ---- CNCMaterial -------------------------------------------------------------------------

double CNCMaterial::FeedPerTooth(double diameter) const {
    if (diameter < 0.0)
        return 0.0;
    if (diameter < 1.0)
        return diameter * fz1;
    if (diameter < 3.0)
        return fz1 + (fz3 - fz1) * 0.5 * (diameter - 1.0);
    if (diameter < 10.0)
        return fz3 + (fz10 - fz3) / 7.0 * (diameter - 3.0);
    return fz10;
}

bool CNCMaterial::Write(FILE* stream) const {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "\t#MATERIAL %d\n", index);
    ok &= WriteFormatted(stream, "\t\tname     ") && WriteQuotedText(stream, name) &&
          WriteFormatted(stream, "\n");
    ok &= WriteFormatted(stream, "\t\tvc       %f\n", vc);
    ok &= WriteFormatted(stream, "\t\tfz1      %f\n", fz1);
    ok &= WriteFormatted(stream, "\t\tfz3      %f\n", fz3);
    ok &= WriteFormatted(stream, "\t\tfz10     %f\n", fz10);
    ok &= WriteFormatted(stream, "\t\tprocess1 %d\n", process1 ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tprocess2 %d\n", process2 ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tdir      %d\n", dir);
    return ok;
}

bool CNCMaterial::Read(FILE* stream) {
    if (stream == nullptr || !ExpectKeyword(stream, "#MATERIAL"))
        return false;
    // Every block starts from the defaults, so nothing of the material before it stays.
    Init();
    index = static_cast<int32_t>(ReadUnsigned(stream));
    fz1 = -1.0;
    fz3 = -1.0;
    CNCReadBlockWords(stream, [&](const std::string& key) {
        if (key == "name")
            name = EnsureUtf8(ReadQuotedText(stream));
        else if (key == "vc")
            vc = ReadDouble(stream);
        else if (key == "fz1")
            fz1 = ReadDouble(stream);
        else if (key == "fz3")
            fz3 = ReadDouble(stream);
        else if (key == "fz10")
            fz10 = ReadDouble(stream);
        else if (key == "process1")
            process1 = ReadInt(stream) != 0;
        else if (key == "process2")
            process2 = ReadInt(stream) != 0;
        else if (key == "dir")
            dir = ReadInt(stream);
    });
    // Files of older versions knew only the 10 mm value: take the straight line through it.
    if (fz1 < 0.0)
        fz1 = fz10 / 10.0;
    if (fz3 < 0.0)
        fz3 = fz1 + (fz10 - fz1) / 9.0 * 2.0;
    return true;
}

// ---- CNCMaterialList ---------------------------------------------------------------------

void CNCMaterialList::SetCurrent(int32_t index) {
    current = CNCListHasIndex(materials, index) ? index : -1;
}

void CNCMaterialList::LoadCurrent() {
    if (CNCListHasIndex(materials, current))
        editMaterial = materials[static_cast<size_t>(current)];
}

int32_t CNCMaterialList::IndexOfName(std::string_view name) const {
    for (int32_t i = 0; i < Count(); ++i) {
        if (materials[static_cast<size_t>(i)].name == name)
            return i;
    }
    return -1;
}

const CNCMaterial& CNCMaterialList::ByName(std::string_view name) const {
    static const CNCMaterial defaultMaterial;
    const int32_t index = IndexOfName(name);
    return index < 0 ? defaultMaterial : materials[static_cast<size_t>(index)];
}

void CNCMaterialList::Renumber() {
    for (int32_t i = 0; i < Count(); ++i)
        materials[static_cast<size_t>(i)].index = i;
}

void CNCMaterialList::Add() {
    // A current index left outside the list counts as none.
    const int32_t position = CNCListHasIndex(materials, current) ? current + 1 : 0;
    materials.insert(materials.begin() + position, editMaterial);
    current = position;
    Renumber();
}

void CNCMaterialList::Insert() {
    const int32_t position = CNCListHasIndex(materials, current) ? current : 0;
    materials.insert(materials.begin() + position, editMaterial);
    current = position;
    Renumber();
}

void CNCMaterialList::Delete() {
    if (CNCListRemoveCurrent(materials, current, editMaterial))
        Renumber();
}

void CNCMaterialList::MoveDown() {
    if (CNCListMoveDown(materials, current))
        Renumber();
}

void CNCMaterialList::MoveUp() {
    if (CNCListMoveUp(materials, current))
        Renumber();
}

bool CNCMaterialList::Write(FILE* stream) const {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "#MATLIST\n");
    for (const CNCMaterial& material : materials)
        ok &= material.Write(stream);
    ok &= WriteFormatted(stream, "#END\n");
    return ok;
}

bool CNCMaterialList::ReadBlock(FILE* stream, bool replace) {
    if (stream == nullptr || !ExpectKeyword(stream, "#MATLIST"))
        return false;
    if (replace) {
        materials.clear();
        current = -1;
    }
    CNCMaterial scratch;
    while (scratch.Read(stream)) {
        if (!replace && IndexOfName(scratch.name) >= 0)
            continue;
        editMaterial = scratch;
        Add();
    }
    return true;
}

bool CNCMaterialList::Read(FILE* stream) {
    return ReadBlock(stream, true);
}

bool CNCMaterialList::Merge(FILE* stream) {
    return ReadBlock(stream, false);
}

// ---- CNCToolChanger ----------------------------------------------------------------------

void CNCToolChanger::Resize(int32_t size) {
    slots.resize(static_cast<size_t>(std::clamp(size, 0, kCNCChangerMaxSlots)), 0);
}

int32_t CNCToolChanger::Slot(int32_t pocket) const {
    return pocket >= 1 && pocket <= Size() ? slots[static_cast<size_t>(pocket - 1)] : 0;
}

bool CNCToolChanger::Write(FILE* stream) const {
    if (stream == nullptr)
        return false;
    bool ok = WriteFormatted(stream, "#TOOLCHANGER\n");
    ok &= WriteFormatted(stream, "\tsize %d\n", Size());
    for (int32_t pocket = 1; pocket <= Size(); ++pocket)
        ok &= WriteFormatted(stream, "\t T%02d %d\n", pocket, Slot(pocket));
    ok &= WriteFormatted(stream, "\n");
    return ok;
}

bool CNCToolChanger::Read(FILE* stream) {
    if (stream == nullptr || !ExpectKeyword(stream, "#TOOLCHANGER"))
        return false;
    std::vector<int32_t> table(kCNCChangerMaxSlots, 0);
    int32_t size = 0;
    CNCReadBlockWords(stream, [&](const std::string& key) {
        if (key == "size") {
            // The size only ever selects pockets of the fixed table, so a huge or negative value
            // in a damaged file cannot make a huge changer.
            size = ReadClampedInt(stream, 0, kCNCChangerMaxSlots, 0);
        } else if (key.front() == 'T' && key.size() > 1) {
            const long long pocket = std::strtoll(key.c_str() + 1, nullptr, 10);
            if (pocket >= 1 && pocket <= kCNCChangerMaxSlots)
                table[static_cast<size_t>(pocket - 1)] = ReadClampedInt(stream, 0, INT32_MAX, 0);
        }
    });
    table.resize(static_cast<size_t>(size));
    slots = std::move(table);
    return true;
}
