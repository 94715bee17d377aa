// The code lines of machining sets: plain lines, comments and flagged lines, the section
// comment, tool change, spindle and processes.
#include "cnc/GCNCCodeEmit.h"

#include <cmath>

#include "cnc/GCNCSet.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCToolTable.h"
#include "model/GCNCOrigin.h"

namespace {

// The text cut at every configured line end: one command line per piece, the rest after the
// last line end included (empty when the text ends with a line end).
GCNCCodeLine* AppendTextLines(GCNCCode& list, const std::string& text, bool warned) {
    // With a line end of "\n", the text "A\nB" gives the lines "A" and "B", and "A\n" gives "A"
    // and an empty line.
    const std::string lineEnd = gCNCConfig.LineEnd();
    GCNCCodeLine* last = nullptr;
    size_t start = 0;
    while (true) {
        // An empty line end would be found at the start position every time and the loop would
        // never advance, so the whole text then goes out as one piece.
        const size_t end = lineEnd.empty() ? std::string::npos : text.find(lineEnd, start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (warned)
            last = list.AppendLine(std::make_unique<GCNCCodeError>(piece, true));
        else
            last = list.AppendLine(std::make_unique<GCNCCodeCommand>(piece, true));
        // The test comes after the append, so at least one line is made even from an empty text
        // and the returned pointer is that of the last piece.
        if (end == std::string::npos)
            return last;
        start = end + lineEnd.size();
    }
}

GCNCCodeLine* AddLabelled(GCNCCode& list, const AppString& label, std::string_view setName,
                          std::string_view message) {
    const std::string text =
        std::string(label.Text()) + " " + std::string(setName) + ": " + std::string(message);
    // Reported before the line is attempted: with avoid_com the result is null although the
    // message has been delivered, so a null return doesn't mean that nothing was said.
    list.ReportMessage(text);
    return GCNCCodeAddFlaggedLine(list, text);
}

} // namespace

GCNCCodeLine* GCNCCodeAddPiece(GCNCCode& list, const GeoSeg& piece, CNCMotionKind kind) {
    switch (kind) {
    case CNCMotionKind::Rough:
        return list.AppendLine(std::make_unique<GCNCCodeRough>(piece));
    case CNCMotionKind::Finish:
        return list.AppendLine(std::make_unique<GCNCCodeFinish>(piece));
    case CNCMotionKind::Edge:
        return list.AppendLine(std::make_unique<GCNCCodeEdge>(piece));
    default:
        return list.AppendLine(std::make_unique<GCNCCodeRapid>(piece));
    }
}

GCNCCodeLine* GCNCCodeAddCommand(GCNCCode& list, std::string_view text) {
    return list.AppendLine(std::make_unique<GCNCCodeCommand>(text, true));
}

GCNCCodeLine* GCNCCodeAddComment(GCNCCode& list, std::string_view text) {
    if (gCNCConfig.avoid_com || text.empty())
        return nullptr;
    return GCNCCodeAddCommand(list, gCNCConfig.Comment(text));
}

GCNCCodeLine* GCNCCodeAddFlaggedLine(GCNCCode& list, std::string_view text) {
    if (gCNCConfig.avoid_com)
        return nullptr;
    // Inserted rather than appended, so the message doesn't land among the moves being generated
    // at the end of the list.
    return list.InsertLineBefore(std::make_unique<GCNCCodeError>(gCNCConfig.Comment(text), true), nullptr);
}

bool GCNCCodeCutsAfter(const GCNCCode& list, const GObject* line) {
    // Starts behind the given line, so a cutting move at the line itself doesn't count.
    for (const GObject* next = line ? line->Next() : list.FirstChild(); next; next = next->Next()) {
        // Commands, comments and tool lines are no moves; the cast gives null for them and they
        // are passed over.
        const auto* move = dynamic_cast<const GCNCCodeSeg*>(next);
        if (move && move->Kind() != CNCMotionKind::Rapid)
            return true;
    }
    return false;
}

GCNCCodeLine* GCNCCodeAddWarning(GCNCCode& list, std::string_view setName, std::string_view message) {
    return AddLabelled(list, gTextNameCncWarning, setName, message);
}

GCNCCodeLine* GCNCCodeAddError(GCNCCode& list, std::string_view setName, std::string_view message) {
    return AddLabelled(list, gTextNameCncError, setName, message);
}

GCNCCodeLine* GCNCCodeMarkSection(GCNCCode& list) {
    if (gCNCConfig.avoid_com)
        return nullptr;
    const std::array<std::string, 3>& names = GCNCRun().emitter.workTexts;
    std::array<std::string, 3>& stored = list.WorkTexts();
    // The comparison is with the names held by the program, not by the emitter, so each program
    // keeps its own record of the last section it announced.
    if (names == stored)
        return nullptr;
    // Empty object or tool names drop out together with their dot: "Set", "Part" and "T3" give
    // "--- Set.Part.T3 ---", and without a tool name it is "--- Set.Part ---".
    std::string text = "--- " + names[0];
    if (!names[1].empty())
        text += "." + names[1];
    if (!names[2].empty())
        text += "." + names[2];
    text += " ---";
    GCNCCodeLine* line = GCNCCodeAddComment(list, text);
    // Remembering the names is what keeps the next call for the same section silent.
    stored = names;
    return line;
}

GCNCCodeLine* GCNCCodeAddPower(GCNCCode& list, const CNCToolParams& params) {
    GCNCRun().emitter.params = params;
    return list.AppendLine(std::make_unique<GCNCCodePower>(params));
}

void GCNCCodeAddOrigin(GCNCCode& list, const GCNCOrigin* origin) {
    if (origin)
        origin->EmitOriginCode(&list);
}

std::string GCNCIntText(int number) {
    return std::to_string(number);
}

// ---- Tools ---------------------------------------------------------------------------------

GCNCCodeLine* GCNCCodeAddToolLine(std::string_view text, double halfTip, GCNCCode& list, int toolNumber,
                                  double halfDiameter) {
    list.AddUsedTool(toolNumber);
    GCNCCodeMarkSection(list);
    GCNCCodeLine* line =
        list.AppendLine(std::make_unique<GCNCCodeTool>(text, toolNumber, halfDiameter, halfTip));
    // When G43 follows, the returned line is the G43 command and no longer the tool line.
    if (gCNCConfig.toolchange && gCNCConfig.toolchange_G43 == 2)
        line = GCNCCodeAddCommand(list, "G43");
    return line;
}

void GCNCCodeEmitToolChange(GCNCSet& set, GCNCCode& list, int toolNumber, std::string_view toolName,
                            double halfDiameter, double halfTip) {
    std::string toolComment;
    // With tool change commands the comment trails the command, which already carries the number.
    // Without them the comment is the only trace of the change, so it names the number itself, as
    // in " T3 Ball" between the comment marks.
    if (!toolName.empty() && !gCNCConfig.avoid_com) {
        if (gCNCConfig.toolchange)
            toolComment = " " + gCNCConfig.Comment(toolName);
        else
            toolComment = gCNCConfig.Comment(" T" + GCNCIntText(toolNumber) + " " + std::string(toolName));
    }
    // A number of zero or below never counts as already loaded, so such a tool goes through the
    // full change each time.
    if (GCNCRun().emitter.toolNumber == toolNumber && toolNumber > 0) {
        GCNCCodeMarkSection(list);
        return;
    }
    // The spindle is stopped and the tool lifted before the tool line is written, so the change
    // doesn't happen with a running cutter in the work.
    set.EmitSpindleStop(list);
    set.EmitRetract(list);
    int written = toolNumber;
    // Only the number in the command text becomes the changer slot, a negative slot being written
    // as 0. The used-tool list and the emitter keep the caller's number.
    if (gCNCConfig.use_changer && gCNCConfig.toolfromchanger)
        written = std::max(0, CNCToolChangerSlotOfNumber(toolNumber));
    if (gCNCConfig.toolchange) {
        // With a change command of "M6" and tool 3, the inverted form reads "T3 M6" and the normal
        // one "M6 T3".
        std::string text = gCNCConfig.toolchange_inv
                               ? "T" + GCNCIntText(written) + " " + gCNCConfig.cmd_toolchange
                               : gCNCConfig.cmd_toolchange + " T" + GCNCIntText(written);
        GCNCCodeAddToolLine(text + toolComment, halfTip, list, toolNumber, halfDiameter);
    } else if (!toolComment.empty()) {
        GCNCCodeAddToolLine(toolComment, halfTip, list, toolNumber, halfDiameter);
    } else {
        GCNCCodeMarkSection(list);
    }
    if (!GCNCRun().emitter.originText.empty())
        GCNCCodeAddCommand(list, GCNCRun().emitter.originText);
    // This must be the number passed in, not the slot written, because the check for a tool
    // already in the spindle compares it with the next caller's number.
    GCNCRun().emitter.toolNumber = toolNumber;
}

// The block's own number and name are set first and remain the result when the table knows
// neither. A match by number wins over one by name.
const CNCTool* GCNCCodeLookupTool(const CNCToolParams& params, int& toolNumber, std::string& toolName) {
    toolNumber = params.number;
    toolName = params.name;
    const CNCTool* tool = gToolTable.FindByNumber(params.number);
    if (!tool)
        tool = gToolTable.FindByName(params.name);
    if (tool) {
        toolName = tool->name;
        toolNumber = CNCToolChangerPosition(tool);
    }
    return tool;
}

// ---- Spindle and processes -----------------------------------------------------------------

GCNCCodeLine* GCNCCodeEmitSpindleSpeed(GCNCCode& list, double speed) {
    // The comparison is with the speed last written, so small changes add up: from 18000 a request
    // for 18000.6 writes nothing, and a following 18001.2 does.
    if (std::fabs(GCNCRun().emitter.spindleSpeed - speed) < 1.0)
        return nullptr;
    bool warned = false;
    const std::string text = CNCSpindleOnText(speed, warned);
    GCNCCodeLine* last = AppendTextLines(list, text, warned);
    GCNCRun().emitter.spindleSpeed = speed;
    return last;
}

GCNCCodeLine* GCNCCodeEmitSpindleStop(GCNCCode& list) {
    // A speed close to zero means the spindle is already stopped, so repeated stops add no lines.
    // Resetting the speed below makes the next spindle-on write its line again.
    if (std::fabs(GCNCRun().emitter.spindleSpeed) < GeoFineTolerance())
        return nullptr;
    GCNCCodeLine* last = AppendTextLines(list, CNCSpindleOffText(), false);
    GCNCRun().emitter.spindleSpeed = 0.0;
    return last;
}

GCNCCodeLine* GCNCCodeEmitProcessState(int process, GCNCCode& list, bool on) {
    // Without this check any other number would be taken for process 2 by the choice that follows.
    if (process != 1 && process != 2)
        return nullptr;
    // Held by reference, so that the assignment further down changes the emitter's own flag.
    bool& state = process == 1 ? GCNCRun().emitter.process1On : GCNCRun().emitter.process2On;
    if (state == on)
        return nullptr;
    state = on;
    const std::string text = on ? gCNCConfig.ProcessOnText(process) : gCNCConfig.ProcessOffText(process);
    return GCNCCodeAddCommand(list, text);
}

GCNCCodeLine* GCNCCodeEmitProcessesOff(GCNCCode& list) {
    const std::string first = gCNCConfig.ProcessOffText(1);
    const std::string second = gCNCConfig.ProcessOffText(2);
    GCNCCodeLine* last = nullptr;
    // When both processes share one off text, a single line ends either or both; writing it per
    // process would repeat it.
    if (first == second) {
        if (GCNCRun().emitter.process1On || GCNCRun().emitter.process2On)
            last = GCNCCodeAddCommand(list, first);
    } else {
        if (GCNCRun().emitter.process1On)
            last = GCNCCodeAddCommand(list, first);
        if (GCNCRun().emitter.process2On)
            last = GCNCCodeAddCommand(list, second);
    }
    GCNCRun().emitter.process1On = false;
    GCNCRun().emitter.process2On = false;
    return last;
}
