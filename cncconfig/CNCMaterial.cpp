// The material list with its "#MATLIST" block and the tool changer with its "#TOOLCHANGER"
// block.
#include "cncconfig/CNCMaterial.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCListEdit.h"
#include "cncconfig/CNCTexts.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/TextEncoding.h"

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
    // A name the reader would not take back as it stands is never written.
    if (stream == nullptr || !CNCStoredNameProblem("material name", name).empty())
        return false;
    bool ok = WriteFormatted(stream, "\t#MATERIAL %d\n", index);
    ok &= WriteFormatted(stream, "\t\tname     ") && WriteQuotedText(stream, name) &&
          WriteFormatted(stream, "\n");
    // "%f" of a value from about 1e248 on is a word longer than the reader takes.
    const auto writeValue = [stream](const char* key, double value) {
        return WriteFormatted(stream, "\t\t%s", key) &&
               WriteFormatted(stream, CNCNumberWordFormat("%f", value), value) && WriteFormatted(stream, "\n");
    };
    ok &= writeValue("vc       ", vc);
    ok &= writeValue("fz1      ", fz1);
    ok &= writeValue("fz3      ", fz3);
    ok &= writeValue("fz10     ", fz10);
    ok &= WriteFormatted(stream, "\t\tprocess1 %d\n", process1 ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tprocess2 %d\n", process2 ? 1 : 0);
    ok &= WriteFormatted(stream, "\t\tdir      %d\n", dir);
    return ok;
}

namespace {

// The 1 mm or 3 mm feed per tooth: a negative one is how files of older versions say "none", which
// the read derives from the 10 mm feed (-1 here); any other is held to its range and form.
void ReadFeedOrNone(GSettingsReader& reader, std::string_view key, double& field) {
    if (!CNCPeekWord(reader.Stream()).starts_with('-')) {
        CNCReadNumber(reader, key, field, kCNCFeedPerToothRange, CNCSixDecimals);
    } else if (reader.RealOfAnySize(key)) {
        field = -1.0;
    }
}

} // namespace

bool CNCMaterial::Read(GSettingsReader& reader) {
    FILE* stream = reader.Stream();
    if (!ExpectKeyword(stream, "#MATERIAL"))
        return false;
    // Every block starts from the defaults, so nothing of the material before it stays.
    CNCMaterial read;
    if (!CNCReadWhole(reader, "#MATERIAL", read.index, 0, INT32_MAX))
        return false;
    read.fz1 = -1.0;
    read.fz3 = -1.0;
    CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "name")
            CNCReadStoredName(reader, key, read.name);
        else if (key == "vc")
            CNCReadNumber(reader, key, read.vc, kCNCCuttingSpeedRange, CNCSixDecimals);
        else if (key == "fz1")
            ReadFeedOrNone(reader, key, read.fz1);
        else if (key == "fz3")
            ReadFeedOrNone(reader, key, read.fz3);
        else if (key == "fz10")
            CNCReadNumber(reader, key, read.fz10, kCNCFeedPerToothRange, CNCSixDecimals);
        else if (key == "process1")
            reader.ReadWithin(key, read.process1);
        else if (key == "process2")
            reader.ReadWithin(key, read.process2);
        else if (key == "dir")
            CNCReadWhole(reader, key, read.dir, -1, 1);
    });
    if (reader.Failed())
        return false;
    // Files of older versions knew only the 10 mm value: take the straight line through it.
    if (read.fz1 < 0.0)
        read.fz1 = read.fz10 / 10.0;
    if (read.fz3 < 0.0)
        read.fz3 = read.fz1 + (read.fz10 - read.fz1) / 9.0 * 2.0;
    *this = std::move(read);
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

void CNCMaterialList::Append() {
    if (CNCListHasIndex(materials, current) || materials.empty()) {
        Add();
        return;
    }
    materials.push_back(editMaterial);
    current = -1;
    Renumber();
}

void CNCMaterialList::Insert() {
    const int32_t position = CNCListHasIndex(materials, current) ? current : Count();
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

bool CNCMaterialList::ReadBlock(GSettingsReader& reader, bool replace) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!ExpectKeyword(stream, "#MATLIST")) {
        reader.FailAt(start, "no material list (#MATLIST) follows");
        return false;
    }
    // Read into a list of its own: a block that breaks off leaves this one as it was.
    CNCMaterialList read = *this;
    if (replace) {
        read.materials.clear();
        read.current = -1;
    }
    CNCMaterial scratch;
    while (scratch.Read(reader)) {
        if (!replace && read.IndexOfName(scratch.name) >= 0)
            continue;
        read.editMaterial = scratch;
        read.Add();
    }
    if (reader.Failed())
        return false;
    if (!CNCTakeWord(stream, "#END")) {
        const std::string next = CNCPeekWord(stream);
        reader.Fail(next.empty() ? "the file ends inside the material list (no #END)"
                                 : "the material list ends at " + next.substr(0, 40) + " without its #END");
        return false;
    }
    *this = std::move(read);
    return true;
}

bool CNCMaterialList::Read(GSettingsReader& reader) {
    return ReadBlock(reader, true);
}

bool CNCMaterialList::Merge(GSettingsReader& reader) {
    return ReadBlock(reader, false);
}

GSettingsRead CNCMaterialList::Read(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)ReadBlock(reader, true);
    });
}

GSettingsRead CNCMaterialList::Merge(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)ReadBlock(reader, false);
    });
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

bool CNCToolChanger::Read(GSettingsReader& reader) {
    FILE* stream = reader.Stream();
    const long start = std::ftell(stream);
    if (!ExpectKeyword(stream, "#TOOLCHANGER")) {
        reader.FailAt(start, "no tool changer (#TOOLCHANGER) follows");
        return false;
    }
    std::vector<int32_t> table(kCNCChangerMaxSlots, 0);
    int32_t size = 0;
    CNCReadBlockWords(reader, [&](const std::string& key) {
        if (key == "size") {
            // The size only ever selects pockets of the fixed table, so a large value cannot make
            // a huge changer.
            CNCReadWhole(reader, key, size, 0, kCNCChangerMaxSlots);
        } else if (key.front() == 'T' && key.size() > 1) {
            const long entry = std::ftell(stream);
            const long long pocket = std::strtoll(key.c_str() + 1, nullptr, 10);
            if (pocket < 1 || pocket > kCNCChangerMaxSlots) {
                reader.NoteAt(entry, FormatText(std::string(gTextNoteNoChangerPocket.Text()).c_str(), key.c_str()));
                return;
            }
            // An entry past every table position points at no tool: the pocket counts as empty.
            CNCReadWhole(reader, key, table[static_cast<size_t>(pocket - 1)], 0, INT32_MAX);
        }
    });
    if (reader.Failed())
        return false;
    table.resize(static_cast<size_t>(size));
    slots = std::move(table);
    return true;
}

GSettingsRead CNCToolChanger::Read(FILE* stream) {
    return GSettingsReadStream(stream, [&](GSettingsReader& reader) {
        // A false answer leaves its problem with the reader, whose outcome this gives.
        (void)Read(reader);
    });
}
