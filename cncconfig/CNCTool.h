// One cutting tool of the tool table: its number, name, kind and geometry, and per workpiece
// material a rough and a finish set of cutting data. Also the tool kinds with their names and
// three-letter codes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCUndefined.h"
#include "model/GSettingsRead.h"

// The name of no tool and of no material.
inline constexpr std::string_view kCNCNoName = "- ? -";

// Tool kinds; the numbers are written to files.
enum CNCToolType : int32_t {
    CNCToolUnknown = 0,
    CNCToolDrill = 1,
    CNCToolEndMill = 2,
    CNCToolTorus = 3,
    CNCToolBall = 4,
    CNCToolChamfer = 5,
    CNCToolFillet = 6,
    CNCToolTap = 7,
    CNCToolThreadMill = 8,
    CNCToolEngraver = 9,
    CNCToolFaceMill = 10,
    CNCToolSlot = 11,
    CNCToolReamer = 12,
    CNCToolRoughing = 13,
    CNCToolEdgeProbe = 14,
};
inline constexpr int32_t kCNCToolTypeCount = 15;

// The display text of a kind in the current language; empty for the edge probe in English and
// for codes outside the table.
std::string_view CNCToolTypeText(int32_t type);
// The kind a tool name suggests: the first keyword found anywhere in the name, compared in upper
// case ("Gewindebohrer" before "Gewinde" and "Bohr"); 0 when none matches.
int32_t CNCToolTypeFromName(std::string_view name);
// The kind of an exact three-letter code ("DRL", "END", "ZYL" ...); 0 for any other text.
int32_t CNCToolTypeFromCode(std::string_view code);
// The three-letter code of a kind; "-" for kinds without one and codes outside the table.
std::string_view CNCToolTypeCode(int32_t type);

// One set of cutting values of a tool on a material. Feeds in mm/s, speed in 1/min, steps in mm.
struct CNCCuttingData {
    double revs = CNCUndefined;
    double feed_xy = CNCUndefined;
    double feed_z = CNCUndefined;
    double step_xy = CNCUndefined;
    double step_z = CNCUndefined;
    int32_t direction = 0; // 1 climb, -1 conventional, 0 not set
    bool process1 = false;
    bool process2 = false;

    // A speed other than exactly the marker, any defined feed or step, or a process output;
    // the direction alone is no content.
    bool HasContent() const;
    bool operator==(const CNCCuttingData&) const = default;
};

// The cutting data of one tool on the material of that name.
struct CNCCuttingEntry {
    std::string name{kCNCNoName};
    CNCCuttingData rough;
    CNCCuttingData finish;

    bool HasContent() const { return rough.HasContent() || finish.HasContent(); }
    bool operator==(const CNCCuttingEntry&) const = default;
};

// Which data set of an entry a machining stage uses: rough for roughing and edges, finish for
// finishing.
inline constexpr int32_t kCNCCuttingRough = 0;
inline constexpr int32_t kCNCCuttingFinish = 1;
inline constexpr int32_t kCNCCuttingEdge = 2;

class CNCTool {
public:
    bool exportMark = false; // ticked in the tool export; memory only
    int32_t index = 0;       // 1-based position in the table
    int32_t number = 0;      // T word, normally 1..999
    std::string name{kCNCNoName};
    int32_t typ = CNCToolUnknown;
    int32_t rotation = 1; // 1 right-hand, -1 left-hand
    double D = CNCUndefined;
    double d = CNCUndefined;
    double L1 = CNCUndefined;
    double L2 = CNCUndefined;
    double r = CNCUndefined;
    double W = CNCUndefined; // degrees
    double p = CNCUndefined;
    int32_t nz = -1; // flutes, -1 not set
    std::vector<CNCCuttingEntry> materials;
    int32_t currentMaterial = -1; // into `materials`, -1 none

    CNCTool() = default;
    // Copies everything but the export tick and the position, which start at 0.
    CNCTool(const CNCTool& other);
    // Copies every field, the tick and the position included.
    CNCTool& operator=(const CNCTool& other) = default;
    CNCTool(CNCTool&&) noexcept = default;
    CNCTool& operator=(CNCTool&&) noexcept = default;

    void Init() { *this = CNCTool(); }
    void Assign(const CNCTool& source) { *this = source; }

    // Kinds 0 and 2 give the rough, kind 1 the finish data of the entry of that name; the name
    // "- ? -", a name without an entry or another kind gives fresh (all undefined) data.
    CNCCuttingData CuttingData(std::string_view materialName, int32_t kind) const;
    bool HasCuttingData(std::string_view materialName, int32_t kind) const {
        return CuttingData(materialName, kind).HasContent();
    }
    // Copies the entry of the argument's name into it; a fresh entry when the name is empty or
    // the tool has none of that name.
    void GetCuttingEntry(CNCCuttingEntry& entry) const;
    // Overwrites the entry of the same name (even with empty data) or appends the entry when it
    // has content.
    void SetMaterialEntry(const CNCCuttingEntry& entry);
    // The first entry of that name becomes the tool's material; -1 for "- ? -" or no match.
    void SelectMaterialOrNone(std::string_view materialName);
    // The selected entry, or null.
    const CNCCuttingEntry* SelectedEntry() const;

    // ---- File block ("#TOOL") --------------------------------------------------------------

    // Why the tool cannot be written: its name or the material name of a cutting entry it
    // writes breaks the rule for stored names; empty when it can.
    std::string StoreProblem() const;
    // Writes the block and its cutting entries, undefined values left out. Writes nothing and
    // answers false when StoreProblem finds one.
    [[nodiscard]] bool Write(FILE* stream) const;
    // Reads the next "#TOOL" block into this record, which starts from the defaults (nothing of
    // an earlier block stays). Names that break the rule for stored names are held within it,
    // each with a note. False when the keyword is absent (stream restored); false with the
    // problem kept by the reader when the stream ends right after the number or a value is no
    // value of its key. The record changes only when the block was read. Feeds stay in the unit
    // of the file, which is `feedFactor` times the held unit (CNCFeedUnitFactor). Every number
    // is held to its range (CNCValueRanges.h) and to the form it is written in (a feed finer
    // than six decimals, any other value finer than three), each with a note.
    [[nodiscard]] bool Read(GSettingsReader& reader, double feedFactor = 1.0);
};
