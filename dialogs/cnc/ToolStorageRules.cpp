// The tool storage dialog's rules: tool numbers, dimension rows by type, captions,
// the row pager and the check before OK.
#include "dialogs/cnc/ToolStorageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "cncconfig/CNCBlockWords.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/ToolList.h"
#include "model/TextEncoding.h"

// Carries the logic of the tool storage dialog apart from its controls: reading numbers, mapping
// dimension rows to tool fields, building captions, scrolling and checking the table. One layout
// table indexed by tool type decides which dimension each row holds, and entered values pass
// through it into the tool before dependent values are derived. The check collects problems as
// flags and tool pointers, which a separate step turns into the message text.
int32_t ParseToolNumber(std::string_view text) {
    size_t at = 0;
    // Everything before the first digit is skipped, a minus sign included: "T07: x" gives 7 and
    // "-5" gives 5. A text without digits gives 0.
    while (at < text.size() && (text[at] < '0' || text[at] > '9'))
        ++at;
    // 64 bits wide, so that the product with 10 cannot overflow before it is limited: the largest
    // intermediate value is 10 * INT32_MAX + 9.
    int64_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // A run of digits longer than any tool number stays at the int range's end.
        number = std::min<int64_t>(number * 10 + (text[at] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(number);
}

namespace {

using Dim = ToolDimension;
constexpr Dim kNone = Dim::None;
constexpr Dim kD = Dim::Diameter;

// Indexed by the type code.
constexpr std::array<ToolParameterRows, kCNCToolTypeCount> kTypeRows = {{
    {{kD, kNone, kNone, Dim::UsableLength}, false, false, true},                        // unknown
    {{kD, Dim::CuttingLength, kNone, Dim::UsableLength}, false, true, false},           // drill
    {{kD, Dim::CuttingLength, kNone, Dim::UsableLength}, true, true, true},             // end mill
    {{kD, Dim::CuttingLength, Dim::EdgeRadius, Dim::UsableLength}, true, true, true},   // torus
    {{kD, Dim::CuttingLength, kNone, Dim::UsableLength}, true, true, true},             // ball
    {{kD, Dim::ConeAngle, Dim::CoreDiameter, Dim::UsableLength}, true, true, true},     // chamfer
    {{kD, Dim::EdgeRadius, Dim::CoreDiameter, Dim::UsableLength}, true, true, true},    // fillet
    {{kD, Dim::Pitch, Dim::CuttingLength, Dim::UsableLength}, false, true, false},      // tap
    {{kD, Dim::CoreDiameter, Dim::CuttingDepth, Dim::UsableLength}, true, true, true},  // thread mill
    {{kD, Dim::ConeAngle, Dim::CoreDiameter, Dim::UsableLength}, true, true, true},     // engraver
    {{kD, Dim::UsableLength, Dim::EdgeRadius, kNone}, true, true, true},                // face mill
    {{kD, Dim::CoreDiameter, Dim::CuttingLength, Dim::UsableLength}, true, true, true}, // slot cutter
    {{kD, Dim::CuttingLength, kNone, Dim::UsableLength}, false, true, false},           // reamer
    {{kD, kNone, kNone, Dim::UsableLength}, true, true, true},                          // roughing
    {{kD, Dim::UsableLength, kNone, kNone}, false, true, true},                         // edge probe
}};

// Guards each access to kTypeRows. The empty type 15 and any unknown code have no layout.
bool IsLayoutType(int32_t type) {
    return type >= 0 && type < kCNCToolTypeCount;
}

} // namespace

ToolParameterRows ToolParameterRowsOfType(int32_t type) {
    // A type without a layout gets default rows instead of a read past the table.
    if (!IsLayoutType(type))
        return {};
    return kTypeRows[static_cast<size_t>(type)];
}

AppStringRef ToolDimensionLabel(ToolDimension dimension) {
    switch (dimension) {
    case Dim::Diameter:
        return CncDialogStringId::StorageDiameter;
    case Dim::CuttingLength:
        return CncDialogStringId::StorageCuttingLength;
    case Dim::CuttingDepth:
        return CncDialogStringId::StorageCuttingDepth;
    case Dim::UsableLength:
        return CncDialogStringId::StorageUsableLength;
    case Dim::EdgeRadius:
        return CncDialogStringId::StorageEdgeRadius;
    case Dim::CoreDiameter:
        return CncDialogStringId::StorageCoreDiameter;
    case Dim::Pitch:
        return CncDialogStringId::StoragePitch;
    case Dim::ConeAngle:
        return CncDialogStringId::StorageConeAngle;
    case Dim::None:
        break;
    }
    return AppStringRef{};
}

double ToolDimensionValue(const CNCTool& tool, ToolDimension dimension) {
    switch (dimension) {
    case Dim::Diameter:
        return tool.D;
    // Length and depth are two labels for the one field L1, so a layout may hold only one of them.
    // SetToolDimension must keep the same mapping, or a value would come back in another row.
    case Dim::CuttingLength:
    case Dim::CuttingDepth:
        return tool.L1;
    case Dim::UsableLength:
        return tool.L2;
    case Dim::EdgeRadius:
        return tool.r;
    case Dim::CoreDiameter:
        return tool.d;
    case Dim::Pitch:
        return tool.p;
    case Dim::ConeAngle:
        return tool.W;
    case Dim::None:
        break;
    }
    return CNCUndefined;
}

void SetToolDimension(CNCTool& tool, ToolDimension dimension, double value) {
    switch (dimension) {
    case Dim::Diameter:
        tool.D = value;
        break;
    case Dim::CuttingLength:
    case Dim::CuttingDepth:
        tool.L1 = value;
        break;
    case Dim::UsableLength:
        tool.L2 = value;
        break;
    case Dim::EdgeRadius:
        tool.r = value;
        break;
    case Dim::CoreDiameter:
        tool.d = value;
        break;
    case Dim::Pitch:
        tool.p = value;
        break;
    case Dim::ConeAngle:
        tool.W = value;
        break;
    // A row without a dimension discards its value, so callers can pass all rows of a layout
    // without testing them.
    case Dim::None:
        break;
    }
}

void ApplyToolParameterEntry(CNCTool& tool, const ToolParameterEntry& entry) {
    // Without a layout the tool keeps its values, since clearing them would leave nothing to fill
    // them again.
    if (!IsLayoutType(tool.typ))
        return;
    const ToolParameterRows layout = kTypeRows[static_cast<size_t>(tool.typ)];
    // Everything is cleared first, so that no dimension of an earlier type survives in a field the
    // present layout does not show. A flute count of -1 means none was given.
    tool.D = tool.d = tool.L1 = tool.L2 = tool.r = tool.W = tool.p = CNCUndefined;
    tool.nz = -1;
    for (size_t row = 0; row < layout.rows.size(); ++row) {
        const double value = entry.rows[row];
        // The sign is dropped, so an entry of -8 is stored as 8. CNCUndefined is passed on as it
        // is and does not go through fabs.
        SetToolDimension(tool, layout.rows[row], CNCIsDefined(value) ? std::fabs(value) : CNCUndefined);
    }
    // Limited before the cast, because converting a double beyond the int range is undefined.
    // Fractions are cut off: 3.7 gives 3.
    if (layout.flutes && CNCIsDefined(entry.flutes) && entry.flutes > 0.0)
        tool.nz = static_cast<int32_t>(std::min(entry.flutes, 1e6));

    // These values depend on the rows stored above and overwrite what the loop left in their
    // fields, so this step has to come last.
    switch (tool.typ) {
    case CNCToolDrill:
        tool.nz = 2;
        break;
    case CNCToolBall:
        // A ball's edge radius is half its diameter, so D = 10 gives r = 5. An undefined diameter
        // is passed on, not halved.
        tool.r = CNCIsDefined(tool.D) ? tool.D / 2.0 : CNCUndefined;
        break;
    case CNCToolFillet:
    // Neither layout has a row for L1, so the edge radius serves as the cutting length: r = 3
    // gives L1 = 3, and an undefined radius leaves it undefined.
    case CNCToolFaceMill:
        tool.L1 = tool.r;
        break;
    // The layout offers no cutting length, so it is computed. With D = 6, d = 0.2 and W = 90 the
    // tangent is 1 and L1 is 5.8 / 2 = 2.9. If one of the three is undefined, L1 stays undefined.
    case CNCToolEngraver:
        // The cone from the tip diameter d up to D rises by tan(90° - W/2) per unit of radius.
        if (CNCIsDefined(tool.D) && CNCIsDefined(tool.W) && CNCIsDefined(tool.d))
            tool.L1 = std::tan((90.0 - tool.W / 2.0) * std::numbers::pi / 180.0) * (tool.D - tool.d) / 2.0;
        break;
    default:
        break;
    }
}

std::string ToolTypeName(int32_t type) {
    const std::string_view name = CNCToolTypeText(type);
    // A type whose text is empty is shown under the same name the tool lists use for no tool.
    return name.empty() ? std::string(UnknownToolName()) : std::string(name);
}

std::string ToolParameterCaption(int32_t number, int32_t type, std::string_view name) {
    char prefix[24];
    // Two digits are a minimum width: 7 becomes "T07: " and 123 becomes "T123: ".
    std::snprintf(prefix, sizeof prefix, "T%02d: ", number);
    return prefix + ToolTypeName(type) + " " + std::string(name);
}

std::string ApplyToolCaption(int32_t number, int32_t language) {
    const std::string text(AppText(CncDialogStringId::StorageApplyTool, language));
    const std::string tool = "T" + std::to_string(number);
    // The word order depends on the language: language 0 puts the tool number before the text, the
    // others put it after.
    return language == 0 ? tool + " " + text : text + " " + tool;
}

int32_t RowPager::IndexOfRow(int32_t row) const {
    // top_ is the index shown in row 0, so with top_ = 4 row 2 shows index 6. Rows outside the
    // pager or past the last entry give -1.
    const int32_t index = top_ + row;
    return row >= 0 && row < rows_ && index < count_ ? index : -1;
}

int32_t RowPager::RowOfIndex(int32_t index) const {
    // The inverse of IndexOfRow; an index that is scrolled out of view gives -1 just like one that
    // does not exist.
    const int32_t row = index - top_;
    return index >= 0 && index < count_ && row >= 0 && row < rows_ ? row : -1;
}

void RowPager::SetCount(int32_t count) {
    // The count is stored before the top is set again, so that a list that became shorter cannot
    // stay scrolled beyond its new range.
    count_ = std::max(count, 0);
    SetTop(top_);
}

void RowPager::SetTop(int32_t top) {
    // Every change of the top passes through here, which keeps it in range. std::clamp requires
    // that MaxTop() is not below 0.
    top_ = std::clamp(top, 0, MaxTop());
}

void RowPager::Wheel(int delta) {
    // One call moves one row, whatever the size of the delta; a negative delta moves towards the
    // end of the list.
    if (delta != 0)
        SetTop(top_ + (delta < 0 ? 1 : -1));
}

void RowPager::ShowIndexInSeventhRow(int32_t index) {
    // Index 10 sets the top to 4 and so appears in row 6, the seventh. The first seven entries
    // leave the list at its start, and near the end the clamp in SetTop may place the entry in a
    // later row.
    SetTop(index <= 6 ? 0 : index - 6);
}

bool HasInvalidDimensions(const CNCTool& tool, double tolerance) {
    const double fine = 0.01 * tolerance;
    // Slightly below 0.01, so that a diameter of exactly 0.01 is accepted despite rounding. A
    // tolerance of 0.01 gives a limit of 0.0099.
    const double least = 0.01 - fine;
    const auto zeroLength = [fine](double length) {
        return CNCIsDefined(length) && std::fabs(length) < fine;
    };
    // The diameters fail only when both are too small. A length fails only when it is defined and
    // practically zero, so a length left empty is no problem.
    return (tool.D < least && tool.d < least) || zeroLength(tool.L1) || zeroLength(tool.L2);
}

ToolStorageProblems CheckToolStorage(const CNCToolTable& table, double tolerance) {
    ToolStorageProblems problems;
    problems.duplicateNumber = table.HasAnyDuplicateNumber();
    problems.numberBelowOne = table.HasNumberBelowOne();
    // The two tests are independent, so one tool can appear in both lists. The lists keep pointers
    // into table.tools, which hold only until that vector is changed or destroyed.
    for (const CNCTool& tool : table.tools) {
        if (HasInvalidDimensions(tool, tolerance))
            problems.invalidDimensions.push_back(&tool);
        if (!CNCStoredNameProblem("name", tool.name).empty())
            problems.unstorableNames.push_back(&tool);
    }
    return problems;
}

std::string ToolStorageProblemText(const ToolStorageProblems& problems, int32_t language) {
    // Stays empty when there is no problem.
    std::string text;
    if (problems.duplicateNumber)
        text += std::string(AppText(CncDialogStringId::ToolNumberTwice, language)) + "\n\n";
    if (problems.numberBelowOne)
        text += std::string(AppText(CncDialogStringId::ToolNumberInvalid, language)) + "\n\n";
    const auto toolLines = [&text, language](AppStringRef heading, const std::vector<const CNCTool*>& tools) {
        text += std::string(AppText(heading, language)) + "\n";
        for (const CNCTool* tool : tools) {
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "- T%02d ", tool->number);
            // The names listed here can be the very ones the storage rule refuses, so they are
            // passed through StorableText before they are shown.
            text += prefix + StorableText(tool->name, kCNCNameMaxLength) + "\n";
        }
    };
    if (!problems.unstorableNames.empty()) {
        toolLines(CncDialogStringId::ToolNameNotStorable, problems.unstorableNames);
        // The separating blank line is added only when a second list follows.
        if (!problems.invalidDimensions.empty())
            text += "\n";
    }
    if (!problems.invalidDimensions.empty())
        toolLines(CncDialogStringId::ToolsWithInvalidParameters, problems.invalidDimensions);
    return text;
}
