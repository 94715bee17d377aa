// The generated program of a model: the code-line objects that the machining operations append
// (moves, commands, tool changes, origins, errors, parameter blocks), the code list that holds
// them in program order, the emitter state, and the generation run that one program's
// generation and text walk share (its simulation keeps a state of its own).
//
// Units: lengths in millimetres, feeds and rapid speeds in millimetres per second, times in
// seconds. Positions of the emitter state are in the coordinates of the code list's origin.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cncconfig/CNCCodeText.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachiningParams.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "model/GCNCCodeTarget.h"
#include "model/GColour.h"
#include "model/GList.h"

class CNCCodeWriter;
class GCNCCode;
class GModelContainer;

// Kind of a motion, as code lines, the machining sets and the simulated tool count it.
enum class CNCMotionKind : int32_t {
    Rough = 0,
    Finish = 1,
    Edge = 2,
    Rapid = 3,
};

// The state that a line's text and the simulation depend on. A generation run keeps one (its
// program's text walk goes on from it), and a program's simulation has one of its own; the fields
// start at the values below, so that nothing is inherited from another run.
struct CNCEmitterState {
    // Names of the last section comment of the machining sets: set, object, tool label.
    std::array<std::string, 3> workTexts;
    // Frame of the set generated last; a set with another frame announces its own.
    GeoAxes frame;
    GeoVec3 origin;
    std::string originText;
    // Position the program text has reached; undefined before the first motion of a program.
    GeoVec3 modalPosition = gUndefinedPoint;
    // The next rapid writes X and Y even when unchanged (after a tool change).
    bool forceXY = true;
    double toolRadius = -1.0; // -1: no tool
    double tipRadius = -1.0;  // negative: none
    CNCMotionKind motionKind = CNCMotionKind::Rapid;
    // Parameter block in effect: its feeds give the durations and the F words.
    CNCToolParams params;
    double lastFeed = 0.0;     // feed of the last F word; -1 after a rapid
    double spindleSpeed = 0.0; // 0: stopped
    bool toolLengthPending = false;
    int32_t toolLengthNumber = 0;
    bool process1On = false;
    bool process2On = false;
    // Generation bookkeeping of the machining sets: no tool position stored yet in this run,
    // and the tool of the last tool change.
    bool firstMove = true;
    int32_t toolNumber = 0;
    // Running line number of the program text (the N word of the next numbered line); it
    // advances by num_step, and a program's text starts at 0.
    int32_t line_no = 0;

    void SetFrame(const GeoAxes& newFrame) { frame = newFrame; }
    const GeoAxes& Frame() const { return frame; }
};

// The state of one generation run of a program, which its machining sets carry from one to the
// next and the program's text walk goes on from. Nothing of it is written into the configuration.
struct CNCGenerationRun {
    CNCEmitterState emitter;
    // The last point the tool was sent to, in the coordinates of the frame of the set that sent
    // it; undefined until the first set stores one.
    GeoVec3 toolPosition = gUndefinedPoint;
    // The stock outline while a milling set clears an area, null otherwise: turns between
    // passes stay inside it. Not owned.
    const GeoBer* stockRegion = nullptr;
    // Colour of the machining set being generated; flag byte 0 when the set has no colour of
    // its own.
    GColour setColour;
    // The user aborted the run: its program is incomplete.
    bool aborted = false;
};

// The run that generation, emission and text walks work on: the one bound by the innermost
// CNCRunScope, else the process's own, which serves code lists that belong to no model.
CNCGenerationRun& GCNCRun();

// Binds a run for the scope's lifetime and restores the previous binding on every path.
class CNCRunScope {
public:
    explicit CNCRunScope(CNCGenerationRun& run);
    ~CNCRunScope();
    CNCRunScope(const CNCRunScope&) = delete;
    CNCRunScope& operator=(const CNCRunScope&) = delete;

private:
    CNCGenerationRun* previous;
};

// Every field of the emitter of GCNCRun() to its initial value.
void GCNCCodeResetEmitter();

// Output comparisons against the configuration's resolution (10^-digits). A move down onto the
// safety height counts as no Z change. Inline: the writer asks them for every line.
inline bool CNCCoordDiffers(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.x - b.x) > gCNCConfig.resolution;
}
inline bool CNCCoordYDiffers(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.y - b.y) > gCNCConfig.resolution;
}
inline bool CNCCoordZDiffers(const GeoVec3& oldPosition, const GeoVec3& newPosition) {
    const double fine = GeoFineTolerance();
    if (oldPosition.z > newPosition.z + fine && std::fabs(newPosition.z - gCNCConfig.safety_z) < fine)
        return false;
    return std::fabs(oldPosition.z - newPosition.z) > gCNCConfig.resolution;
}
// Height of a program's first motion before it moves sideways: the safety height, or the
// machine's top (a height above every travel, written as the machine's Z zero) with safety_max.
inline constexpr double kCNCMachineTop = 1000000.0;
inline double CNCApproachHeight() {
    return gCNCConfig.safety_max ? kCNCMachineTop : gCNCConfig.safety_z;
}
// A circular arc that turns through more than half a circle.
bool GCNCCodeArcOverHalf(const GeoSeg& piece);
// The point with z capped at the machine's Z travel (range_z).
GeoVec3 GCNCCodeClampZ(const GeoVec3& point);

// Box of a program; both corners undefined while nothing was added.
struct CNCCodeBox {
    GeoVec3 min = gUndefinedPoint;
    GeoVec3 max = gUndefinedPoint;

    bool IsEmpty() const { return !GeoVec3IsValid(min) && !GeoVec3IsValid(max); }
    void Add(const GeoVec3& point);
};

// Where a simulation seek ended: the id of the line reached (-1 for none) and the time.
struct CNCSeekResult {
    int32_t lineId = -1;
    double time = 0.0;
};

// ---- Code lines ------------------------------------------------------------------------------

// One line of the program. Lines are owned by their code list; they are never picked, selected
// or named.
class GCNCCodeLine : public GObject {
public:
    ~GCNCCodeLine() override = default;

    // ---- Walks of the code list ------------------------------------------------------------
    virtual bool QueryFlag() const { return false; }
    // Widens the box by the positions the line reaches.
    virtual void ExtendBox(CNCCodeBox& box) const { (void)box; }
    // Run time in seconds.
    virtual double Duration() const { return 1e-6; }
    GeoVec3 EndPoint() const { return endPoint; }
    // Appends the line's program text (line ends included; nothing when the line writes
    // nothing) and updates the emitter state as the machine would see it. The text reaches
    // `text` when the writer is flushed.
    virtual void AppendText(CNCCodeWriter& writer, std::string& text) = 0;
    // The text through a fresh writer with the program's origin and gCNCConfig.
    std::string FormatText(GCNCCode* program);
    // The verbatim text of command-type lines; empty for the others.
    virtual std::string StoredText() const { return {}; }
    // Whether the text walk writes the line (and gives it an id and a start time).
    virtual bool IsEmitted() const { return false; }
    virtual CNCToolParams ToolParams() const { return CNCToolParams(); }
    // A new line of the same class: command-type lines take the text, the others ignore it.
    virtual std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const = 0;
    // What reaching the line changes in the emitter state (simulation, skipped power lines).
    virtual void ApplyState(CNCEmitterState& state) const { (void)state; }
    // Takes the text walk's view of the machine position: a motion written while the program
    // has no position gets the writer's approach before it and its time; an origin line leaves
    // the position unknown.
    virtual void PlanApproach(bool& positionKnown) { (void)positionKnown; }

    int32_t LineId() const { return lineId; }
    double StartTime() const { return startTime; }
    void SetIdAndStart(int32_t id, double time) {
        lineId = id;
        startTime = time;
    }

    // ---- Object interface ------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override { return CloneLine(StoredText()); }
    std::string MakeDefaultName() override { return {}; }
    void SetDefaultName() override {}
    void SelectInRect(SelectionBox& box) override { (void)box; }

protected:
    explicit GCNCCodeLine(const GeoVec3& end) : endPoint(end) {}

    GeoVec3 endPoint;
    int32_t lineId = -1;
    double startTime = 0.0;
};

// A move along a curve piece. The piece is copied. Its duration is computed once, from the
// configuration and the emitter's feeds at construction.
class GCNCCodeSeg : public GCNCCodeLine {
public:
    // A plain feed move of no duration.
    explicit GCNCCodeSeg(const GeoSeg& path);

    const GeoSeg& Piece() const { return piece; }
    // The piece's start point, curve type, validity and length, and for arcs and helices their
    // centre, radius, sense and turned angle, evaluated once at construction: the writer needs
    // them for every line.
    const GeoVec3& StartPoint() const { return startPoint; }
    int CurveType() const { return curveType; }
    bool IsValidPiece() const { return valid; }
    double Length() const { return length; }
    bool IsArc() const { return curveType == CURVE_CIRCLE || curveType == CURVE_HELIX; }
    const GeoVec3& ArcCentre() const { return arcCentre; }
    double ArcRadius() const { return arcRadius; } // not negative
    // Counter-clockwise seen from above: the normal of the carrier plane points up.
    bool ArcCounterClockwise() const { return arcCounterClockwise; }
    // Angle in radians (the parameter span over the radius; 0 without a radius).
    double ArcTurn() const { return arcTurn; }
    // Rough, finish, edge or rapid; a plain feed move answers Rough but leaves the simulated
    // motion kind as it was.
    virtual CNCMotionKind Kind() const { return CNCMotionKind::Rough; }

    void ExtendBox(CNCCodeBox& box) const override;
    // The move's own time, or with the approach the writer puts before a program's first motion.
    double Duration() const override { return approached ? approachedDuration : duration; }
    // The move's own time, without an approach.
    double OwnDuration() const { return duration; }
    // Whether the line is written as the first motion of a program, after the approach.
    bool IsApproached() const { return approached; }
    void SetApproached(bool value) { approached = value; }
    void PlanApproach(bool& positionKnown) override;
    // A move that changes some coordinate by more than the resolution, other than a descent
    // onto the safety height.
    bool IsEmitted() const override;
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override;

protected:
    GCNCCodeSeg(const GeoSeg& path, CNCMotionKind kind);

    GeoSeg piece;
    GeoVec3 startPoint;
    double duration = 0.0;
    // The run time of the approach and the move, timed from the piece's start, where the code
    // list puts the tool.
    double approachedDuration = 0.0;
    bool approached = false;
    double length = 0.0;
    GeoVec3 arcCentre;
    double arcRadius = 0.0;
    double arcTurn = 0.0;
    bool arcCounterClockwise = false;
    int curveType = 0;
    bool valid = false;
};

class GCNCCodeRapid : public GCNCCodeSeg {
public:
    explicit GCNCCodeRapid(const GeoSeg& path) : GCNCCodeSeg(path, CNCMotionKind::Rapid) {}
    CNCMotionKind Kind() const override { return CNCMotionKind::Rapid; }
    // Both end points with z capped at the Z travel; of a rapid from an assumed start only its
    // height, above the end.
    void ExtendBox(CNCCodeBox& box) const override;
    // The start is a place assumed for a tool whose position is unknown, not one the program
    // moves to: the program reaches the end from its approach height above it.
    void SetStartAssumed() { startAssumed = true; }
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
    void Draw(GDevice& device) override;

private:
    bool startAssumed = false;
};

class GCNCCodeRough : public GCNCCodeSeg {
public:
    explicit GCNCCodeRough(const GeoSeg& path) : GCNCCodeSeg(path, CNCMotionKind::Rough) {}
    CNCMotionKind Kind() const override { return CNCMotionKind::Rough; }
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
};

class GCNCCodeFinish : public GCNCCodeSeg {
public:
    explicit GCNCCodeFinish(const GeoSeg& path) : GCNCCodeSeg(path, CNCMotionKind::Finish) {}
    CNCMotionKind Kind() const override { return CNCMotionKind::Finish; }
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
};

class GCNCCodeEdge : public GCNCCodeSeg {
public:
    explicit GCNCCodeEdge(const GeoSeg& path) : GCNCCodeSeg(path, CNCMotionKind::Edge) {}
    CNCMotionKind Kind() const override { return CNCMotionKind::Edge; }
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
};

// The start position of a set at the safety height: (x, y of the point, safety_z). Never
// written; the simulation and the sets read its position.
class GCNCCodeInit : public GCNCCodeLine {
public:
    explicit GCNCCodeInit(const GeoVec3& point);
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
};

// One verbatim piece of program text. A text of several lines (cut at CR and LF) is written as
// that many program lines, each with its own line number when the line is numbered.
class GCNCCodeCommand : public GCNCCodeLine {
public:
    GCNCCodeCommand(std::string_view text, bool numbered);

    const std::string& Text() const { return text; }
    bool IsNumbered() const { return numbered; }
    std::string StoredText() const override { return text; }
    bool IsEmitted() const override { return !text.empty(); }
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;

protected:
    GCNCCodeCommand(const GeoVec3& end, std::string_view commandText, bool isNumbered);
    // The command text alone, without the class's state changes.
    void AppendCommandText(CNCCodeWriter& writer, std::string& out) const;

    std::string text;
    bool numbered = true;
};

// A tool change: its command text, the tool number and the new tool's radius and tip radius.
class GCNCCodeTool : public GCNCCodeCommand {
public:
    GCNCCodeTool(std::string_view text, int32_t toolNumber, double toolRadius, double tipRadius);

    int32_t ToolNumber() const { return toolNumber; }
    double ToolRadius() const { return toolRadius; }
    double TipRadius() const { return tipRadius; }
    // Forces X and Y on the next rapid and, with length compensation configured, puts the
    // tool-length words on the next Z move.
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;

private:
    int32_t toolNumber = 0;
    double toolRadius = -1.0;
    double tipRadius = -1.0;
};

// A change of the program origin to the point; its text selects the work offset on the machine.
class GCNCCodeOrigin : public GCNCCodeCommand {
public:
    GCNCCodeOrigin(const GeoVec3& point, std::string_view text, bool numbered);
    // Makes the point the origin of every following line. The machine position is not known
    // in the new coordinates, so the next motion starts again from the safety height.
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;
    void PlanApproach(bool& positionKnown) override { positionKnown = false; }
};

// An error or warning placed in the program as a line of its own.
class GCNCCodeError : public GCNCCodeCommand {
public:
    GCNCCodeError(std::string_view message, bool isNumbered) : GCNCCodeCommand(message, isNumbered) {}
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
};

// A change of the parameter block in effect (feeds, power, processes); writes no text.
class GCNCCodePower : public GCNCCodeLine {
public:
    explicit GCNCCodePower(const CNCToolParams& params);
    CNCToolParams ToolParams() const override { return params; }
    void AppendText(CNCCodeWriter& writer, std::string& text) override;
    std::unique_ptr<GCNCCodeLine> CloneLine(std::string_view text) const override;
    void ApplyState(CNCEmitterState& state) const override;

private:
    CNCToolParams params;
};

// ---- The code list ---------------------------------------------------------------------------

// The program text of an assembly and what the caller should show besides it.
struct CNCProgramReport {
    // Errors and warnings of the generation and the assembly, in order; reported also when the
    // configuration keeps comments out of the program.
    std::vector<std::string> messages;
    // The user aborted the generation: the program holds only what was made before.
    bool aborted = false;
};

// What a code list and the generation run held at one point of a generation, so that lines
// that turn out to be of no use (an object that cuts nothing) can be taken back whole.
struct CNCCodeMark {
    const GObject* lastLine = nullptr; // null: the list was empty
    size_t usedTools = 0;
    size_t messages = 0;
    std::array<std::string, 3> workTexts;
    CNCGenerationRun run;
};

// One generated program: code lines in program order. It owns its lines. It belongs to no undo
// state and no document: it clones to nothing and writes no record.
class GCNCCode : public GList, public GCNCCodeTarget {
public:
    // Used tools listed at most (the table of a program header).
    static constexpr size_t kMaxUsedTools = 255;

    GCNCCode();
    // Named, belonging to the model container (null for the lists a machining set keeps).
    GCNCCode(GModelContainer* owner, std::string_view name);
    ~GCNCCode() override;

    GModelContainer* Owner() const { return owner; }

    // ---- Building ---------------------------------------------------------------------------
    // Appends at the end and returns the line (null, the line dropped, for a null line).
    GCNCCodeLine* AppendLine(std::unique_ptr<GCNCCodeLine> line);
    // At the front (reference null) or before / after a line of this list.
    GCNCCodeLine* InsertLineBefore(std::unique_ptr<GCNCCodeLine> line, GObject* reference = nullptr);
    GCNCCodeLine* InsertLineAfter(std::unique_ptr<GCNCCodeLine> line, GObject* reference);
    GCNCCodeLine* FirstLine() const;
    static GCNCCodeLine* NextLine(const GCNCCodeLine* line);
    size_t LineCount() const;
    // Only code lines are taken into the list.
    bool AcceptsChild(const GObject* object) const override;
    // Deletes every line and puts every counter, table and text back to its initial state, the
    // generation run and the simulation included.
    void Restart();

    // Returns the index of the tool number in the used-tool table, appending it when absent
    // and the table has room; -1 when the table is full and the number is not in it.
    int AddUsedTool(int32_t number);
    const std::vector<int32_t>& UsedTools() const { return usedTools; }
    std::array<std::string, 3>& WorkTexts() { return workTexts; }

    // The list and the bound run (GCNCRun) as they stand.
    CNCCodeMark Mark() const;
    // Deletes the lines after the mark's last line and puts the tools used, the reported
    // messages, the section names and the bound run back to the mark; a user's abort stays.
    void TakeBack(const CNCCodeMark& mark);

    // The state of the program's generation run; bind it (CNCRunScope) while generating and
    // writing the program.
    CNCGenerationRun& Run() { return run; }
    // The simulated machine: position, motion kind, tool and feeds reached by the last seek.
    const CNCEmitterState& SimulationState() const { return simulation; }
    CNCEmitterState& SimulationState() { return simulation; }

    // Errors and warnings for the caller (see CNCProgramReport).
    void ReportMessage(std::string_view message) { messages.emplace_back(message); }
    const std::vector<std::string>& Messages() const { return messages; }

    // ---- Origin (GCNCCodeTarget) ------------------------------------------------------------
    // The list's and the emitter's origin and origin text.
    void SetOrigin(const GeoVec3& point, const std::string& code) override;
    void AppendOriginLine(const std::string& code, bool numbered, const GeoVec3& position) override;
    GeoVec3 OriginPoint() const { return origin; }
    const std::string& OriginText() const { return originText; }

    // ---- Walks -------------------------------------------------------------------------------
    // Sum of the durations of all lines, written or not (with the approach times that the last
    // PlanApproaches or text walk found).
    double TotalDuration() const;
    // Marks the motions that the text walk from a program start without position will write
    // after the approach, so that their durations count it before the text is written.
    void PlanApproaches();
    // Box of all lines in model coordinates.
    CNCCodeBox Extents() const;
    // Box of all lines as the program writes them: each line relative to the origin in force
    // where it is written (the list's origin, then the point of each origin line from there on)
    // and with the configured axis inversions.
    CNCCodeBox WrittenExtents() const;
    // Writes one line (see GCNCCodeLine::IsEmitted): gives it the next id and the running time.
    // A line that is not written gets no id; a power line among them still takes effect. The
    // text reaches `text` when the writer is flushed.
    void AppendLineText(std::string& text, GCNCCodeLine& line, CNCCodeWriter& writer);
    // Ids and times from 0, then every line in order, on the emitter of GCNCRun().
    void WriteLines(std::string& text);
    // Replaces every line's stored text by the expansion of its macros, one line per line of
    // the expansion, each of the class of the line it replaces.
    void ExpandMacroLines();
    // The program: macros expanded; start text (or the product comment), header, setup lines
    // and end text inserted as lines; then every line written in order. Appends to `text`.
    // Run it once per generation: it changes the list.
    CNCProgramReport AssembleProgram(std::string& text, std::string_view startText, std::string_view endText);

    // ---- Simulation --------------------------------------------------------------------------
    // Applies every written line up to the id; the id reached and the middle of its run.
    CNCSeekResult SeekLine(int32_t id);
    // Applies every written line that starts at or before t; the id reached and t.
    CNCSeekResult SeekTime(double t);
    // From the program start: position (0, 0, safety_z), rapid, no tool (the line seek also
    // drops the tip radius), then the seek; the result is stored as the simulation position.
    void RewindAndSeekLine(int32_t id);
    void RewindAndSeekTime(double t);
    int32_t NextLineId() const { return nextLineId; }
    int32_t SimulationLineId() const { return simulationLineId; }
    double ElapsedTime() const { return elapsedTime; }
    double SimulationTime() const { return simulationTime; }

    // ---- Object interface ------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override { return nullptr; }
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    // The path travelled until the simulation time, and the tool at the simulated position.
    void Draw(GDevice& device) override;
    // The written motion lines, while printouts show CAM objects.
    void Output(GDevice& device) override;

private:
    void Rewind(bool dropTipRadius);

    GModelContainer* owner = nullptr;
    int32_t simulationLineId = 0;
    int32_t nextLineId = 0;
    double simulationTime = -1.0;
    double elapsedTime = 0.0;
    std::vector<int32_t> usedTools;
    GeoVec3 origin;
    std::string originText;
    std::array<std::string, 3> workTexts;
    std::vector<std::string> messages;
    CNCGenerationRun run;
    CNCEmitterState simulation;
};

// ---- The writer ------------------------------------------------------------------------------

// The G-code text of code lines for one configuration and one program origin. The writer keeps
// what the configuration fixes for a whole write (number format, line end, line numbering, arc
// form, axis signs, comparison limits); every state of the program text, the running line
// number included, lives in the emitter state. The writer never changes the configuration.
//
// The text of moves and command lines (AppendRapid, AppendFeed, the lines' AppendText) is
// gathered in the writer and handed on to its string in pieces of some kilobytes: call Flush
// before the string is read. The word helpers that take a string hand their text on at once,
// and so does the writer's end.
class CNCCodeWriter {
public:
    CNCCodeWriter(CNCConfig& config, CNCEmitterState& state, GCNCCode* program);
    ~CNCCodeWriter() { Flush(); }
    CNCCodeWriter(const CNCCodeWriter&) = delete;
    CNCCodeWriter& operator=(const CNCCodeWriter&) = delete;

    CNCConfig& Config() { return config; }
    CNCEmitterState& State() { return state; }
    GCNCCode* Program() { return program; }
    // The program origin that positions are written relative to.
    GeoVec3 Origin() const;
    // Hands the gathered text on to its string.
    void Flush() { output.Flush(); }

    // A move; marks it approached when the program had no position before it.
    void AppendRapid(GCNCCodeSeg& line, std::string& text);
    void AppendFeed(GCNCCodeSeg& line, std::string& text);
    // Verbatim lines, cut at CR and LF; numbered lines get one number each and lose a number
    // word of their own.
    void AppendCommand(std::string_view command, bool numbered, std::string& text);
    // The text of a set's start position, which no program contains: "G00" and its Z word.
    void AppendInit(const GeoVec3& point, std::string& text);
    // " F" and the feed in the configured unit, three significant digits.
    void AppendFeedWord(double feed, std::string& text);
    // A word: its letters and the value in the configuration's number format ("-0" never).
    void AppendWord(const char* word, double value, std::string& text);

private:
    // Text on its way to a string, gathered in a fixed buffer: a program's lines reach the
    // string a few kilobytes at a time rather than one by one.
    class Output {
    public:
        static constexpr size_t kCapacity = 4096;

        // Text from now on goes to `target`; what was gathered for another string goes there first.
        void Bind(std::string& target) {
            if (&target != out) {
                Flush();
                out = &target;
            }
        }
        void Append(std::string_view piece);
        // A string literal: its length is known here, so the copy needs no library call.
        template <size_t N> void AppendLiteral(const char (&literal)[N]) {
            static_assert(N > 0 && N <= kCapacity);
            char* end = Reserve(N - 1);
            for (size_t i = 0; i + 1 < N; ++i)
                *end++ = literal[i];
            Commit(end);
        }
        // Room for `size` (at most kCapacity) more characters; Commit takes those written up to
        // `end`.
        char* Reserve(size_t size) {
            if (size > kCapacity - used)
                Flush();
            return buffer.data() + used;
        }
        void Commit(const char* end) { used = static_cast<size_t>(end - buffer.data()); }
        // Out of line: the words' fast paths stay small.
        void Flush();

    private:
        std::string* out = nullptr;
        std::array<char, kCapacity> buffer;
        size_t used = 0;
    };

    // Room a number needs when written directly: sign, 16 digits and the decimal point.
    static constexpr size_t kNumberRoom = 32;
    // The value as "%.*f" prints it with the configured digits, without the sign of a value that
    // rounds to zero; nullptr, nothing written, when the value needs printf to decide.
    char* WriteNumber(char* at, double value) const;
    void AppendPrintedNumber(double value);
    template <size_t N> void AppendWord(const char (&word)[N], double value);
    void AppendFeedWord(double feed);
    void AppendCommandLines(std::string_view command, bool numbered);
    void BeginLine();
    void EndLine();
    // Z alone to the safety height, then X and Y of `start`, when the program has no position
    // yet: no program moves sideways at an unknown height.
    void ApproachFirstMotion(const GeoVec3& start);
    // The Z word of a rapid: the machine's Z zero for the travel height above 900000.
    void AppendRapidZ(double z);
    // Pending tool-length words, once, before the first Z word after a tool change.
    void AppendToolLengthWords();
    void AppendLinearFeed(const GeoVec3& to, double length);
    void AppendArc(const GCNCCodeSeg& move, const GeoVec3& start, const GeoVec3& end);
    void AppendArcWords(bool counterClockwise, const GeoVec3& to, bool withZ, double radius, bool overHalf,
                        const GeoVec3& centre, double length);
    void AppendFeedCandidate(bool dxy, bool dz, double length, double oldZ, double newZ);
    // The output comparisons (CNCCoordDiffers and the others) with the limits of this write.
    bool XDiffers(const GeoVec3& a, const GeoVec3& b) const { return std::fabs(a.x - b.x) > resolution; }
    bool YDiffers(const GeoVec3& a, const GeoVec3& b) const { return std::fabs(a.y - b.y) > resolution; }
    bool ZDiffers(const GeoVec3& oldPosition, const GeoVec3& newPosition) const {
        if (oldPosition.z > newPosition.z + fine && std::fabs(newPosition.z - safetyZ) < fine)
            return false;
        return std::fabs(oldPosition.z - newPosition.z) > resolution;
    }
    double OutX(const GeoVec3& p) const { return invertX ? -p.x : p.x; }
    double OutY(const GeoVec3& p) const { return invertY ? -p.y : p.y; }
    double OutZ(const GeoVec3& p) const { return invertZ ? -p.z : p.z; }

    CNCConfig& config;
    CNCEmitterState& state;
    GCNCCode* program;
    Output output;
    // Fixed for the write.
    std::string lineEnd;
    int digits = 3;
    bool numbers = false;
    int numberDigits = 4; // line numbers zero-padded to this many digits
    bool invertX = false;
    bool invertY = false;
    bool invertZ = false;
    bool machineTop = false; // safety_max
    int32_t arcForm = 0;     // format_rad
    double resolution = 0.001;
    double safetyZ = 100.0;
    double fine = 0.0;
    // The F words written last, by their feed.
    struct FeedWord {
        double feed = 0.0;
        std::string word;
    };
    std::array<FeedWord, 4> feedWords;
    size_t nextFeedWord = 0;
};
