// The program text of a code list: macros expanded, start text or product comment, the header
// comments with extents, run time and tools, the setup lines, the end text, and every line
// written in order.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/GCNCCode.h"
#include "model/GTextFormat.h"

namespace {

constexpr std::string_view kRule = "----------------------";
constexpr std::string_view kProductName = "Quillmar";

// Inserts copies of one line after it, each after the one before.
class LineCopySink : public CNCTextLineSink {
public:
    LineCopySink(GCNCCode& list, GCNCCodeLine& line) : list_(list), model_(line), current_(&line) {}
    void InsertLineCopy(std::string_view text) override {
        current_ = list_.InsertLineAfter(model_.CloneLine(text), current_);
    }
    bool Inserted() const { return current_ != &model_; }

private:
    GCNCCode& list_;
    const GCNCCodeLine& model_;
    GObject* current_;
};

// Appends new command lines after an anchor (at the front of the list while there is none).
class CommandInserter {
public:
    explicit CommandInserter(GCNCCode& list, GObject* anchor = nullptr) : list_(list), anchor_(anchor) {}
    void Insert(std::string_view text, bool numbered) {
        auto line = std::make_unique<GCNCCodeCommand>(text, numbered);
        anchor_ = anchor_ ? list_.InsertLineAfter(std::move(line), anchor_)
                          : list_.InsertLineBefore(std::move(line));
    }
    GObject* Anchor() const { return anchor_; }

private:
    GCNCCode& list_;
    GObject* anchor_;
};

// The non-empty lines of a text, cut at CR and LF.
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > begin)
            lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Each line of a start or end text with its macros expanded (a macro that asks for the origin
// is followed by the machine coordinate word), as program lines. Lines that begin with "%"
// stand without a number.
void InsertExpandedText(std::string_view text, const std::function<void(std::string_view, bool)>& insert) {
    for (const std::string& line : TextLines(text))
        for (const std::string& expanded : TextLines(CNCExpandMacros(gCNCConfig, line, "G53")))
            insert(expanded, expanded.front() != '%');
}

// Hours, minutes and seconds of the run time, each part cut down.
std::string RunTimeText(double seconds) {
    const double total = std::max(0.0, seconds);
    const double hours = std::floor(total / 3600.0);
    const double minutes = std::floor(std::floor(total - 3600.0 * hours) / 60.0);
    const double rest = std::floor(total - 3600.0 * hours - 60.0 * minutes);
    return FormatText("%d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                      static_cast<int>(rest));
}

std::string ToolListLine(int32_t number) {
    const CNCTool* tool = gToolTable.FindByNumber(number);
    // The machinist must load every tool the program calls, also one the table does not know.
    if (!tool)
        return FormatText(" T%02d: - %s", number, std::string(gTextNameCncToolMissing.Text()).c_str());
    if (gCNCConfig.use_changer && gCNCConfig.toolfromchanger) {
        const int32_t position = CNCToolChangerPosition(tool);
        if (position > 0)
            return FormatText(" T%d (T%02d): %s", position, number, tool->name.c_str());
        return FormatText(" T%d: - %s", number, tool->name.c_str());
    }
    return FormatText(" T%02d: %s", number, tool->name.c_str());
}

// One extent of the header: "%6.2f", with a value that rounds to zero written as 0.00 rather
// than -0.00.
std::string ExtentText(double value) {
    std::string text = FormatText("%.2f", value);
    if (text == "-0.00")
        text.erase(0, 1);
    return FormatText("%6s", text.c_str());
}

// " X min/max: …" of one axis; a program without motion has no extents, written as dashes.
std::string ExtentLine(char axis, const CNCCodeBox& box, double GeoVec3::*coordinate) {
    if (box.IsEmpty())
        return FormatText(" %c min/max: %6s / %6s", axis, "-", "-");
    return FormatText(" %c min/max: %s / %s", axis, ExtentText(box.min.*coordinate).c_str(),
                      ExtentText(box.max.*coordinate).c_str());
}

} // namespace

void GCNCCode::ExpandMacroLines() {
    for (GCNCCodeLine* line = FirstLine(); line;) {
        GCNCCodeLine* next = NextLine(line);
        const std::string stored = line->StoredText();
        if (!stored.empty()) {
            // Line by line: the expansion joins its tokens into one line, which would merge the
            // lines of a text such as a spindle start.
            std::string expanded;
            for (const std::string& piece : TextLines(stored)) {
                const std::string pieceExpansion = CNCExpandMacros(gCNCConfig, piece, "");
                if (pieceExpansion.empty())
                    continue;
                if (!expanded.empty())
                    expanded += '\n';
                expanded += pieceExpansion;
            }
            LineCopySink sink(*this, *line);
            CNCInsertTextLines(gCNCConfig, sink, expanded);
            if (sink.Inserted())
                delete Unlink(line).release();
        }
        line = next;
    }
}

CNCProgramReport GCNCCode::AssembleProgram(std::string& text, std::string_view startText,
                                           std::string_view endText) {
    ExpandMacroLines();
    GCNCRun().emitter.modalPosition = gUndefinedPoint;
    const bool comments = !gCNCConfig.avoid_com;

    CommandInserter front(*this);
    if (startText.empty()) {
        if (comments)
            front.Insert(gCNCConfig.Comment(kProductName), true);
    } else {
        InsertExpandedText(startText,
                           [&](std::string_view line, bool numbered) { front.Insert(line, numbered); });
    }

    // The header's run time counts the approach that the text walk will write.
    PlanApproaches();
    const CNCCodeBox box = Extents();
    // The header names the extents of the moves as they stand in the program, in the
    // coordinates of its origins; the machine space is judged on the model's.
    const CNCCodeBox written = WrittenExtents();
    const std::string errorLabel(gTextNameCncError.Text());
    // The error comments of the header. When nothing moves, the errors of the sets that refused
    // to cut say why (they are in the report already); only a program without any (an empty
    // model, sets without objects) has no geometry to machine.
    std::vector<std::string> errorTexts;
    if (run.aborted) {
        // A generation the user stopped left a program cut short anywhere: that is its error,
        // not the geometry or the space its moves happen to have.
        errorTexts.push_back(errorLabel + std::string(gTextErrorCncStopped.Text()));
        ReportMessage(errorTexts.back());
    } else if (box.IsEmpty()) {
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(errorTexts),
                     [&](const std::string& message) { return message.starts_with(errorLabel); });
    }
    if (errorTexts.empty()) {
        std::string error;
        if (box.IsEmpty())
            error = gTextErrorCncGeometry.Text();
        else if (box.max.x - box.min.x > gCNCConfig.range_x || box.max.y - box.min.y > gCNCConfig.range_y ||
                 std::fabs(box.min.z) > gCNCConfig.range_z)
            error = gTextErrorCncSpace.Text();
        if (!error.empty()) {
            errorTexts.push_back(errorLabel + error);
            ReportMessage(errorTexts.back());
        }
    }

    CommandInserter header(*this, front.Anchor());
    if (comments) {
        header.Insert(gCNCConfig.Comment(kRule), true);
        header.Insert(gCNCConfig.Comment(ExtentLine('X', written, &GeoVec3::x)), true);
        header.Insert(gCNCConfig.Comment(ExtentLine('Y', written, &GeoVec3::y)), true);
        header.Insert(gCNCConfig.Comment(ExtentLine('Z', written, &GeoVec3::z)), true);
        header.Insert(gCNCConfig.Comment(kRule), true);
        for (const std::string& errorText : errorTexts)
            header.Insert(gCNCConfig.Comment(errorText), true);
        header.Insert(
            gCNCConfig.Comment(" " + std::string(gTextNameCncTime.Text()) + RunTimeText(TotalDuration())),
            true);
        header.Insert(gCNCConfig.Comment(kRule), true);
        header.Insert(gCNCConfig.Comment(gTextNameCncTools.Text()), true);
        for (const int32_t number : usedTools)
            header.Insert(gCNCConfig.Comment(ToolListLine(number)), true);
        header.Insert(gCNCConfig.Comment(kRule), true);
    }
    if (gCNCConfig.G90)
        header.Insert("G90", true);
    if (gCNCConfig.G21)
        header.Insert("G21", true);
    if (gCNCConfig.toolchange && gCNCConfig.toolchange_G43 == 1)
        header.Insert("G43", true);

    InsertExpandedText(endText, [&](std::string_view line, bool numbered) {
        AppendLine(std::make_unique<GCNCCodeCommand>(line, numbered));
    });

    WriteLines(text);
    return CNCProgramReport{messages, run.aborted};
}
