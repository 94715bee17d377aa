// The beam set: power commands, construction, record, the frame of its code generation, beam on
// and off, and the paths of closed loops, open contours, approaches and tab detours.
#include "cnc/GCNCBeam.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCSetCommon.h"
#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCorner.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLink.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"

namespace {

// Turns the contours given to a beam set into moves and beam commands in a program's code list.
// GenerateCode frames the run, and GenerateForObject sends closed regions through MachineContour
// and CutLoop and open ones through the two open-piece methods. These paths end in CutWithTabs,
// which cuts along the path and leaves it at each tab. Two pieces of state tie the methods
// together: emitter.params.rev holds the power in effect, 0 meaning off, and the current tool
// position decides where the next travel starts. Both must be kept in step with the lines
// appended.
constexpr GNameCounter gBeamNameCounter{1};

// The outline starts at the origin, goes up to y 2, round a symmetrical body that reaches y 6, and
// ends at y 2 again, so the stem is run once only.
constexpr GeoVec3 kMarker[] = {{0, 0, 0},  {0, 2, 0},    {1, 2.8, 0}, {1, 6, 0},
                               {-1, 6, 0}, {-1, 2.8, 0}, {0, 2, 0}};
constexpr GCNCMarkerLine kMarkerLines[] = {
    {{1, 2.8, 0}, {-1, 2.8, 0}},
    {{0.4, 0.2, 0}, {1, 0.7, 0}},
    {{-0.4, 0.2, 0}, {-1, 0.7, 0}},
};

// The threshold below which a value counts as zero: a hundredth of gTolerance. It serves lengths
// and heights as well as power percentages.
double Fine() {
    return 0.01 * gTolerance;
}

// Only decimal digits count, so a sign or a decimal point does not start a number. The cast
// matters because isdigit is undefined for negative char values.
bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the path from its start to the parameter.
double LengthTo(const GeoSeg& path, double t) {
    if (t <= path.t0)
        return 0.0;
    GeoSeg part;
    path.SubSegment(path.t0, std::min(t, path.t1), part);
    return part.Length();
}

// The parameter at which the path is `length` long from its start.
double ParameterAt(const GeoSeg& path, double length) {
    if (length <= 0.0)
        return path.t0;
    if (length >= path.Length())
        return path.t1;
    // The end parameter of the part is used as a parameter of the whole path, which relies on the
    // part keeping the path's own parametrization.
    return GCNCSubByLength(path, 0.0, length).t1;
}

// An empty or reversed range gives an invalid segment instead of an error. Joined drops such a
// segment and EmitPathIfValid takes it, so callers need no test of their own.
GeoSeg Part(const GeoSeg& path, double a, double b) {
    GeoSeg out;
    if (b > a)
        path.SubSegment(a, b, out);
    return out;
}

// The pieces joined in order into one path of simple pieces (path emission takes a compound
// apart one level only); invalid pieces are left out.
GeoSeg Joined(std::initializer_list<const GeoSeg*> pieces) {
    std::vector<GeoSeg> valid;
    for (const GeoSeg* piece : pieces) {
        if (!piece->IsValid())
            continue;
        for (GeoSeg& simple : piece->Explode())
            valid.push_back(std::move(simple));
    }
    // With no valid piece the result is itself invalid, which CutLoop tests before it emits a
    // pass. A single piece is returned as it is, without a compound around it.
    if (valid.empty())
        return GeoSeg();
    return valid.size() == 1 ? valid.front() : GeoSegMakeCompound(valid);
}

} // namespace

// ---- Power commands -----------------------------------------------------------------------------

int CNCRoundToInteger(double value) {
    if (std::fabs(value) < Fine())
        return 0;
    // Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3. The rounded value
    // must fit an int, as the cast does not check it.
    const double rounded = std::trunc(std::fabs(value) + 0.5);
    return static_cast<int>(value < 0.0 ? -rounded : rounded);
}

size_t CNCPowerNumberStart(std::string_view command) {
    // The power is the number of the last word: a letter followed by a number. Reading the
    // first digit of the text would take the 3 of "M3 S1000".
    size_t start = std::string_view::npos;
    // Each match overwrites the one before, so the last one stands: in "M3 S1000" the M sets 1,
    // then the S sets 4, where 1000 begins.
    for (size_t i = 0; i + 1 < command.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(command[i])) && IsNumberChar(command[i + 1]))
            start = i + 1;
    }
    if (start != std::string_view::npos)
        return start;
    // Without a letter directly before a digit the first digit is taken, so a plain "1000" gives
    // 0. A command without digits gives npos.
    for (size_t i = 0; i < command.size(); ++i) {
        if (IsNumberChar(command[i]))
            return i;
    }
    return std::string_view::npos;
}

// A command without a number counts as 0, so an empty zero-power command puts the lower end of the
// power range at 0.
double CNCCommandNumber(std::string_view command) {
    const size_t start = CNCPowerNumberStart(command);
    if (start == std::string_view::npos)
        return 0.0;
    return StringToDouble(command.substr(start));
}

// Interpolates between the numbers of the two commands and writes the result behind the words of
// the full-power one. With "M3 S0", "M3 S1000" and a fraction of 0.45 the prefix is "M3 S" and the
// result "M3 S450". Text after the number in power100 is dropped, and the fraction is not clamped.
std::string CNCPowerCommandText(std::string_view power0, std::string_view power100, double fraction) {
    const size_t start = CNCPowerNumberStart(power100);
    const std::string prefix(power100.substr(0, start == std::string_view::npos ? power100.size() : start));
    const double p0 = CNCCommandNumber(power0);
    const double p100 = CNCCommandNumber(power100);
    return prefix + GCNCIntText(CNCRoundToInteger(p0 + (p100 - p0) * fraction));
}

// ---- The set ----------------------------------------------------------------------------------

GCNCBeam::GCNCBeam(std::string_view name) : GCNCSet(name) {}

// A configuration that has never had a diameter confirmed holds the undefined marker, which as a
// kerf would offset the path by thousands of millimetres: such a set starts at 0.
GCNCBeam::GCNCBeam(const GeoVec3& markerPosition, std::string_view name)
    : GCNCSet(markerPosition, name),
      diameter(CNCIsDefined(gCNCConfig.beam_diameter) ? gCNCConfig.beam_diameter : 0.0) {}

GCNCBeam::GCNCBeam(const GCNCBeam& other)
    : GCNCSet(other), type(other.type), depth(other.depth), step_z(other.step_z), num(other.num),
      diameter(other.diameter), direction(other.direction), power(other.power), feedxy(other.feedxy),
      process1(other.process1), process2(other.process2), program(other.program) {
    // The record keeps no relays: a copy (an edit, an undo state) carries them on.
    control = other.control;
}

GCNCBeam::~GCNCBeam() = default;

// The copy constructor brings over the set's own values; the children are added here in a second
// step, so a bare copy construction is not a full duplicate.
std::unique_ptr<GObject> GCNCBeam::Clone() const {
    std::unique_ptr<GCNCBeam> copy(new GCNCBeam(*this));
    copy->CopyChildrenFrom(*this);
    return copy;
}

std::string GCNCBeam::MakeDefaultName() {
    return BuildDefaultName(gTextNameBeam, gBeamNameCounter);
}

void GCNCBeam::SetDefaultName() {
    AssignDefaultName(gTextNameBeam, gBeamNameCounter);
}

void GCNCBeam::Draw(GDevice& device) {
    GCNCSetDrawMarker(*this, device, kMarker, kMarkerLines);
    GCNCSet::Draw(device);
}

// With direction 1 a right-side set answers true and a left-side one false; direction -1 swaps the
// two. MachineContour does not ask this, it turns its loops by the sign of direction alone.
bool GCNCBeam::IsReversed(CNCPassKind) const {
    return IsRightSide() ? direction >= 0 : direction < 0;
}

double GCNCBeam::ToolOffset(CNCPassKind, bool rightSide, double& largest) const {
    largest = rightSide ? -0.5 * diameter : 0.5 * diameter;
    return largest;
}

// ---- Record -----------------------------------------------------------------------------------

namespace {

// One table serves writing and reading, so a field added here takes part in both. The key need not
// match the member: retractZ is stored as "bstep". Changing a key would keep existing records from
// filling that member.
constexpr GCNCRecordField<GCNCBeam> kBeamFields[] = {
    GCNCField<GCNCBeam, &GCNCBeam::diameter>(GCNCReal("diameter", 10, "mm", "%.4f")),
    GCNCField<GCNCBeam, &GCNCBeam::power>(GCNCReal("power", 10, "%", "%.4f")),
    GCNCField<GCNCBeam, &GCNCBeam::feedxy>(GCNCFeed("feedxy", 10)),
    GCNCField<GCNCBeam, &GCNCBeam::direction>(GCNCSign("direction", 10)),
    GCNCField<GCNCBeam, &GCNCBeam::process1>(GCNCFlag("process1", 10)),
    GCNCField<GCNCBeam, &GCNCBeam::process2>(GCNCFlag("process2", 10)),
    GCNCField<GCNCBeam, &GCNCBeam::type>(GCNCUnsigned("type", 10)),
    GCNCField<GCNCBeam, &GCNCBeam::retractZ>(GCNCReal("bstep", 10, "mm", "%.4f")),
    GCNCField<GCNCBeam, &GCNCBeam::depth>(GCNCReal("depth", 10, "mm", "%.4f")),
    GCNCField<GCNCBeam, &GCNCBeam::step_z>(GCNCReal("step_z", 10, "mm", "%.4f")),
    GCNCField<GCNCBeam, &GCNCBeam::num>(GCNCCount("num", 10, 1, kCNCMaxPasses)),
};

} // namespace

std::span<const GCNCRecordField<GCNCBeam>> GCNCBeam::RecordFields() {
    return kBeamFields;
}

// Header, common head, own fields and then the children through GList; ReadRecord takes the parts
// in the same order, so the two must change together.
void GCNCBeam::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "CNCBEAM", version);
    GCNCSetWriteRecordHead(*this, file);
    GCNCWriteFields(file, RecordFields(), *this);
    GList::WriteRecord(file, container, version);
}

void GCNCBeam::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GCNCSetBeginRecordHead(*this);
    // The common head is offered each key first, and only a key it does not take is looked up
    // among the beam's fields. A beam field with a key of the head would therefore not be read.
    ReadRecordSection(file, [&](const std::string& key) {
        if (!GCNCSetReadRecordHeadKey(*this, file, key))
            GCNCReadField(file, RecordFields(), key, *this);
    });
    GList::ReadRecord(file, container);
}

// ---- Code generation ----------------------------------------------------------------------------

std::vector<std::string> GCNCBeam::ParameterRefusals() const {
    std::vector<std::string> refusals;
    // Without a pass step the depth of every pass but the first is unknown too.
    if (!CNCIsDefined(depth) || !CNCIsDefined(step_z))
        refusals.emplace_back(gTextErrorCncDepth.Text());
    // Without a feed of its own the beam would cut at the feed another set left, or at none.
    if (!GCNCFeedUsable(feedxy))
        refusals.emplace_back(gTextCncFeedMissing.Text());
    // A negative kerf would offset the path to the wrong side of the contour, into the part; a
    // kerf of 0 cuts on the offset-free path.
    if (!CNCIsDefined(diameter) || diameter < -Fine())
        refusals.emplace_back(gTextErrorCncKerf.Text());
    // The refusals are collected rather than stopping at the first, so a set with several bad
    // values reports them together. An empty list is what CanCut takes as permission to cut.
    GCNCAddTravelHeightRefusals(retractZ, refusals);
    return refusals;
}

bool GCNCBeam::CanCut() const {
    return ParameterRefusals().empty();
}

// The list is looked up and opened before the parameters are judged, because the refusals are
// reported against it. On false the caller must not go on, even though `list` may already be set.
bool GCNCBeam::BeginCode(GCNCCode*& list) {
    list = GCNCSetProgramOf(*this, program);
    if (!list)
        return false;
    GCNCSetOpenCode(*this, *list);
    if (GCNCSetRefuses(*this, *list, ParameterRefusals()))
        return false;
    // Zero marks the beam as off at the start of this set, so the first EmitBeamOn with a power
    // above zero writes its command whatever value an earlier set left here.
    GCNCRun().emitter.params.rev = 0.0;
    return true;
}

// The order carries the logic: processes and relays go on before the first move, and the beam goes
// off before the processes, the relays and the end of the code. When BeginCode fails, none of this
// is written.
void GCNCBeam::GenerateCode() {
    GCNCCode* list = nullptr;
    if (!BeginCode(list) || !list)
        return;
    GCNCCodeEmitProcessState(1, *list, process1);
    GCNCCodeEmitProcessState(2, *list, process2);
    EmitRelayCommands(*list, true);
    EmitInitialLine(*list);
    if (!GeoVec3IsValid(CurrentToolPosition())) {
        // The initial line has taken the tool to the safety height above the program origin.
        const GeoVec3 origin = list->OriginPoint();
        SetCurrentToolPosition({origin.x, origin.y, gCNCConfig.safety_z});
    }
    {
        // The braces end the lead scope as soon as the body is done, before the closing commands
        // are written.
        GCNCSetLeadScope leads(*this);
        GenerateBody(*list);
    }
    EmitBeamOff(*list);
    GCNCCodeEmitProcessesOff(*list);
    EmitRelayCommands(*list, false);
    EndCode(*list);
}

void GCNCBeam::EmitBeamOn(GCNCCode& list) {
    CNCToolParams& inEffect = GCNCRun().emitter.params;
    // The power line is written only when the power differs from the one in effect, so repeated
    // calls along one path add no further command. At power 0 with the beam off nothing is
    // switched on.
    if (std::fabs(power - inEffect.rev) > Fine()) {
        const std::string line =
            gCNCConfig.cmd_beam_on + " " +
            CNCPowerCommandText(gCNCConfig.cmd_power_0, gCNCConfig.cmd_power_100, power / 100.0);
        // Recording the power here is what lets EmitBeamOff know that there is something to switch
        // off.
        inEffect.rev = power;
        if (gCNCConfig.wait_on)
            list.AppendLine(std::make_unique<GCNCCodeCommand>(gCNCConfig.cmd_wait_on, gCNCConfig.numbers));
        list.AppendLine(std::make_unique<GCNCCodeCommand>(line, gCNCConfig.numbers));
    }
    // Z moves take the cutting feed too: a move down with the beam off needs a feed of its own.
    GCNCSetApplyFeeds(list, feedxy, feedxy);
}

void GCNCBeam::EmitBeamOff(GCNCCode& list) {
    CNCToolParams& inEffect = GCNCRun().emitter.params;
    // An already switched-off beam gets no second command, so callers may call this freely before
    // travels and at the end of a path.
    if (std::fabs(inEffect.rev) < Fine())
        return;
    inEffect.rev = 0.0;
    if (gCNCConfig.wait_off)
        list.AppendLine(std::make_unique<GCNCCodeCommand>(gCNCConfig.cmd_wait_off, gCNCConfig.numbers));
    list.AppendLine(std::make_unique<GCNCCodeCommand>(gCNCConfig.cmd_beam_off, gCNCConfig.numbers));
}

void GCNCBeam::GenerateForObject(GCNCCode& list, GObject& object) {
    // CanCut is asked again here, so a call that does not come through BeginCode still cuts
    // nothing with refused parameters. Children that are no contours are finished by
    // HandleNonContourChild.
    if (!CanCut() || HandleNonContourChild(list, object))
        return;
    if (type > BEAM_OUTER)
        return;
    GObject* target = GCNCSetObjectToCut(*this, list, object);
    if (!target)
        return;
    // When the centre cut along strokes has handled the target, the region must not be cut as
    // well, or the same object would be cut twice.
    if (type == BEAM_CENTRE && GCNCSetCutAlongStrokes(*this, list, *target))
        return;
    const GeoBer region = MachiningRegion(*target);
    if (region.segments.empty())
        return;
    const bool closed = GeoBerAllSegmentsClosed(region);
    if (!closed && (type == BEAM_INNER || type == BEAM_OUTER))
        return; // open contours have no inside
    objectName = target->Name();
    GCNCCodeAddComment(list, objectName);
    // Closed loops finish all their passes one loop at a time inside CutLoop. Open pieces are done
    // the other way round: every piece at one depth, then all of them at the next.
    if (closed) {
        MachineContour(list, region);
    } else {
        // `depth` is the depth of the first pass, not the total, and signs are ignored. With depth
        // 2, step_z 1 and three passes the cuts lie at z -2, -3 and -4. A num of 0 still gives one
        // pass.
        const double z0 = -std::fabs(depth);
        const double dz = -std::fabs(step_z);
        for (uint32_t i = 0; i < std::max<uint32_t>(num, 1); ++i) {
            const GeoBer atPass = region.TranslatedCopy({0, 0, z0 + i * dz});
            if (type == BEAM_CENTRE)
                CutOpenPiecesCentre(list, atPass);
            else
                CutOpenPieces(list, atPass, type == BEAM_RIGHT);
        }
        EmitBeamOff(list);
    }
    RetractToRetractHeight(list);
}

std::optional<CNCBeamLoopLead> GCNCBeam::LoopLead(const GeoBer& region, const GeoBer& work, size_t index) {
    const double radius = 0.5 * std::fabs(diameter);
    const double onContour = gTolerance + gProgramOptions.tol_polyarc;
    // The search reach is the full kerf plus the tolerance, since the loop in `work` lies half a
    // kerf beside the contour on which the lead may have been placed.
    const GCNCLead* matched = LeadForLoop(region, onContour, work, index, 2.0 * radius + gTolerance);
    if (!matched)
        return std::nullopt;
    // Setting the radius and building the pieces change the lead, so this is done on a clone and
    // the set's own child keeps its state.
    std::unique_ptr<GObject> copy = matched->Clone();
    auto* lead = static_cast<GCNCLead*>(copy.get());
    lead->toolRadius = radius;
    GeoSeg loop = work.segments[index];
    // The loop has to start at the lead before the pieces are built, because they join it at its
    // start point. CutLoop repeats this with the returned position on its own copy.
    loop.SetClosedStart(loop.NearestPoint(lead->position));
    // The lead comes from the beam's side of the contour; on the contour itself from the left
    // of the contour's own direction.
    const bool leftSide = type == BEAM_LEFT || type == BEAM_INNER || type == BEAM_CENTRE;
    // The normal is +Z when side and direction agree, left with 1 or right with -1, and -Z
    // otherwise. Reversing the loop swaps its left and right, so this keeps the lead on the same
    // side of the contour.
    lead->BuildAlong(loop, leftSide == (direction >= 0) ? gUnitZ : -gUnitZ);
    CNCBeamLoopLead built;
    built.position = loop.StartPoint();
    built.leadIn = lead->leadInPiece;
    built.leadOut = lead->leadOutPiece;
    built.overlap = lead->overlap;
    return built;
}

void GCNCBeam::MachineContour(GCNCCode& list, const GeoBer& region) {
    double offset = 0.0;
    GeoBer work = region;
    // A centre cut keeps the contour itself and an offset of 0, which is also what CutLoop then
    // passes on for the tabs.
    if (type != BEAM_CENTRE) {
        double largest = 0.0;
        offset = ToolOffset(CNCPassKind::Rough, IsRightSide(), largest);
        work = GCNCOffsetRegionForTool(region, false, offset, offset);
    }
    // The loops run in the contour's own direction, against it with direction -1, whatever the
    // side.
    if (direction < 0)
        work.ReverseDirection();
    const double z0 = -std::fabs(depth);
    const double dz = -std::fabs(step_z);
    // Loops are cut from the last to the first. An abort is noticed between loops only, so a loop
    // once begun is finished and what was already appended stays.
    for (size_t index = work.segments.size(); index-- > 0;) {
        if (GeoAbortRequested())
            break;
        if (!work.segments[index].IsValid())
            continue;
        const std::optional<CNCBeamLoopLead> lead = LoopLead(region, work, index);
        CutLoop(list, work.segments[index], lead ? &*lead : nullptr, z0, dz, offset);
    }
}

void GCNCBeam::CutLoop(GCNCCode& list, GeoSeg loop, const CNCBeamLoopLead* lead, double z0, double dz,
                       double offset) {
    double overlap = 0.0;
    if (lead) {
        loop.SetClosedStart(loop.NearestPoint(lead->position));
        // An overlap longer than the loop is cut down to one full turn in either direction, so the
        // split below stays within the loop.
        overlap = std::clamp(lead->overlap, -loop.Length(), loop.Length());
    }
    GeoSeg c = loop;
    GeoSeg b;
    // A negative overlap stops the cut short of the start. On a loop of length 100 with -2, c
    // covers 0 to 98 and b the remaining 98 to 100.
    if (overlap < -Fine()) {
        const double t = ParameterAt(loop, loop.Length() + overlap);
        c = Part(loop, loop.t0, t);
        b = Part(loop, t, loop.t1);
    } else if (overlap > Fine()) {
        // A positive overlap of 2 splits the loop into b from 0 to 2 and c from 2 to 100. A single
        // pass then runs b, c and b again, 102 in all.
        const double t = ParameterAt(loop, overlap);
        b = Part(loop, loop.t0, t);
        c = Part(loop, t, loop.t1);
    }
    // Tabs are gathered once, on c without leads or overlap, and reused for every pass;
    // CutWithTabs finds their places on the longer path by nearest parameter.
    CollectPathTabs(c, offset);
    const uint32_t passes = std::max<uint32_t>(num, 1);
    for (uint32_t i = 0; i < passes; ++i) {
        const double z = z0 + i * dz;
        const GeoVec3 lift{0, 0, z};
        const bool first = i == 0;
        const bool last = i + 1 == passes;
        GeoSeg leadIn;
        GeoSeg overlapFirst;
        // The lead-in belongs to the first pass and the lead-out to the last; passes between them
        // run c alone. With one pass both conditions hold and the path has everything.
        if (first && lead) {
            leadIn = lead->leadIn;
            if (overlap > Fine())
                overlapFirst = b;
        }
        GeoSeg overlapLast;
        GeoSeg leadOut;
        if (last && lead) {
            if (overlap > Fine())
                overlapLast = b;
            leadOut = lead->leadOut;
        }
        const GeoSeg body = Joined({&leadIn, &overlapFirst, &c, &overlapLast}).TranslatedCopy(lift);
        if (!body.IsValid())
            continue;
        // The first pass travels in with the beam off. Later passes start where the one before
        // ended, so the beam stays on while it goes down.
        if (first) {
            ApproachPoint(list, CurrentToolPosition(), body.StartPoint());
            EmitBeamOn(list);
        } else if (b.IsValid()) {
            const GeoVec3 at = CurrentToolPosition();
            // The stretch b joins the end of c to its start, so it is used to descend gradually
            // from the present height to z. The next c then begins exactly where the ramp ends.
            EmitPath(list, GeoSegMakeRamp(b, GeoVec3IsValid(at) ? at.z : z, z), CNCMotionKind::Rough);
        } else {
            // Without an overlap the end and the start of the loop coincide in the plan, so the
            // step to the next depth is a straight move down.
            AppendMove(list, CurrentToolPosition(), body.StartPoint(), CNCMotionKind::Rough);
        }
        GeoSeg path = body;
        if (leadOut.IsValid()) {
            // Past a bridge the lead-out leaves from where the cut ended.
            leadOut.Translate(body.EndPoint() - (leadOut.StartPoint() + lift));
            path = Joined({&body, &leadOut.Translate(lift)});
        }
        CutWithTabs(list, path, pathTabs, IsRightSide());
    }
    EmitBeamOff(list);
    RetractToRetractHeight(list);
}

void GCNCBeam::CutOpenPieces(GCNCCode& list, const GeoBer& region, bool rightSide) {
    double largest = 0.0;
    const double offset = ToolOffset(CNCPassKind::Rough, rightSide, largest);
    // The offset is applied to each pass anew, on pieces already moved to their depth by the
    // caller. Reversal comes after it, so the side still refers to the contour's original
    // direction.
    GeoBer pieces = GCNCOffsetSegmentsForTool(region, offset, offset);
    if (direction < 0)
        pieces.ReverseDirection();
    for (size_t index = pieces.segments.size(); index-- > 0;) {
        const GeoSeg& piece = pieces.segments[index];
        if (!piece.IsValid())
            continue;
        // pathTabs is refilled for every piece and must be gathered before CutWithTabs reads it.
        CollectPathTabs(piece, offset);
        ApproachPoint(list, CurrentToolPosition(), piece.StartPoint());
        CutWithTabs(list, piece, pathTabs, rightSide);
        SetCurrentToolPosition(piece.EndPoint());
    }
}

void GCNCBeam::CutOpenPiecesCentre(GCNCCode& list, const GeoBer& region) {
    // The pieces are cut on the contour itself, so the tabs are gathered with offset 0 and their
    // detours go to the left of the piece.
    for (const GeoSeg& piece : region.segments) {
        if (!piece.IsValid())
            continue;
        ApproachPoint(list, CurrentToolPosition(), piece.PointAt(piece.t0));
        CollectPathTabs(piece, 0.0);
        CutWithTabs(list, piece, pathTabs, false);
        SetCurrentToolPosition(piece.PointAt(piece.t1));
    }
}

void GCNCBeam::AppendMove(GCNCCode& list, const GeoVec3& from, const GeoVec3& to, CNCMotionKind kind) {
    if (!GeoVec3IsValid(from) || !GeoVec3IsValid(to))
        return;
    // The points and the tool position are in the set's own coordinates; only the piece put into
    // the list is transformed by the frame. A move shorter than the threshold is dropped and
    // leaves the tool position as it was.
    const GeoSeg line = GeoSegMakeLine(from, to);
    if (!line.IsValid() || line.Length() < Fine())
        return;
    GCNCCodeAddPiece(list, line.TransformedCopy(GetFrame()), kind);
    SetCurrentToolPosition(to);
}

// Joins two points without cutting: up if needed, across, then down. From z -3 to another point at
// z -3 with retractZ 5 it rises to 5, crosses there, drops rapidly to 0 and goes on to -3 at the
// cutting feed. The caller has to switch the beam off beforehand.
void GCNCBeam::TravelTo(GCNCCode& list, const GeoVec3& from, const GeoVec3& to) {
    GeoVec3 at = from;
    // A rapid below the material top would run through material the beam has not cut: the
    // nozzle rises to the travel height first.
    if (at.z < -Fine()) {
        const GeoVec3 up{at.x, at.y, std::max(retractZ, 0.0)};
        AppendMove(list, at, up, CNCMotionKind::Rapid);
        at = up;
    }
    const GeoVec3 above{to.x, to.y, at.z};
    AppendMove(list, at, above, CNCMotionKind::Rapid);
    at = above;
    if (to.z < -Fine()) {
        const GeoVec3 top{to.x, to.y, 0.0};
        AppendMove(list, at, top, CNCMotionKind::Rapid);
        // Below the material top the descent is a feed move, and with the beam off no EmitBeamOn
        // has necessarily set a feed for it yet.
        GCNCSetApplyFeeds(list, feedxy, feedxy);
        AppendMove(list, top, to, CNCMotionKind::Rough);
    } else {
        AppendMove(list, at, to, CNCMotionKind::Rapid);
    }
    // Set in any case, because AppendMove leaves the position alone when a step was too short to
    // be written.
    SetCurrentToolPosition(to);
}

void GCNCBeam::ApproachPoint(GCNCCode& list, const GeoVec3& from, const GeoVec3& to) {
    // The beam goes off first, before any early return, so the callers can rely on it being off
    // even when no travel follows.
    EmitBeamOff(list);
    if (!GeoVec3IsValid(to))
        return;
    // An unknown tool position is replaced by the program origin, so a first approach still gets a
    // defined travel.
    const GeoVec3 source = GeoVec3IsValid(from) ? from : list.OriginPoint();
    if (std::fabs(source.x - to.x) <= gTolerance && std::fabs(source.y - to.y) <= gTolerance &&
        std::fabs(source.z - to.z) <= gTolerance) {
        SetCurrentToolPosition(to);
        return;
    }
    TravelTo(list, source, to);
}

void GCNCBeam::CutWithTabs(GCNCCode& list, const GeoSeg& input, const GList& tabs, bool rightSide) {
    if (!input.IsValid())
        return;
    // The input may hold nested compounds; flattening it once keeps the parts taken from it simple
    // enough for path emission.
    const GeoSeg path = Joined({&input});
    const double radius = 0.5 * diameter;
    const double total = path.Length();
    // `t` marks how far the path has been cut. Tabs are taken in list order and only move it
    // forward, so the list has to follow the order along the path.
    double t = path.t0;
    for (GObject* child = tabs.FirstChild(); child; child = child->Next()) {
        const auto* tab = GObjectAs<GCNCBeamTab>(child);
        if (!tab)
            continue;
        const double p = path.NearestParameter(tab->position);
        // Half the kerf is added on each side because the beam removes it from the tab. A tab of
        // width 4 with a kerf of 0.2 puts the legs 4.2 apart, which leaves 4 standing. Near the
        // ends of the path, or close to an earlier tab, the span is shortened.
        const double half = 0.5 * GCNCTabWidth(*tab) + radius;
        const double atLength = LengthTo(path, p);
        const double ta = ParameterAt(path, std::max(atLength - half, LengthTo(path, t)));
        const double tb = ParameterAt(path, std::min(atLength + half, total));
        // Z crossed with the tangent points left of the travel direction. Where the path runs
        // vertically it has no length, and the tab is skipped before anything is emitted, so the
        // path is cut through there.
        GeoVec3 normal = GeoVec3Cross(gUnitZ, path.TangentAt(p));
        const double normalLength = GeoVec3Length(normal);
        if (normalLength < Fine())
            continue;
        normal = normal * ((rightSide ? -1.0 : 1.0) / normalLength);
        const double overhang = GCNCBeamTabOverhang(*tab);
        const double rounding = GCNCBeamTabRadius(*tab);
        const GeoVec3 pa = path.PointAt(ta) + normal * overhang;
        const GeoVec3 pb = path.PointAt(tb) + normal * overhang;
        GeoSeg pre = Part(path, t, ta);
        GeoSeg out = GeoSegMakeLine(path.PointAt(ta), pa);
        GeoSeg back = GeoSegMakeLine(pb, path.PointAt(tb));
        GeoSeg rest = Part(path, tb, path.t1);
        if (std::fabs(rounding) >= Fine() && pre.IsValid() && out.IsValid()) {
            // A rounded corner is placed between the path and the outgoing leg; if no arc can be
            // made, the sharp corner is kept.
            const GeoSeg arc = GeoSegFillet(pre, out, false, false, rounding);
            if (arc.IsValid())
                out = Joined({&arc, &out});
        }
        EmitBeamOn(list);
        EmitPathIfValid(list, pre, CNCMotionKind::Rough);
        EmitPathIfValid(list, out, CNCMotionKind::Rough);
        if (GeoVec3Distance(pa, pb) >= Fine()) {
            // The material between the detour's legs stays: the beam crosses it switched off.
            EmitBeamOff(list);
            TravelTo(list, CurrentToolPosition(), pb);
        }
        double next = tb;
        if (std::fabs(rounding) >= Fine() && back.IsValid() && rest.IsValid()) {
            const GeoSeg arc = GeoSegFillet(back, rest, false, false, rounding);
            if (arc.IsValid()) {
                back = Joined({&back, &arc});
                // The arc ends on the path beyond tb, so the cut must resume at that point;
                // resuming at tb would run the stretch under the arc a second time.
                next = path.NearestParameter(back.EndPoint());
            }
        }
        EmitBeamOn(list);
        EmitPathIfValid(list, back, CNCMotionKind::Rough);
        t = std::max(t, next);
    }
    EmitBeamOn(list);
    // Cuts what is left after the last tab, or the whole path when there was none. The beam is
    // left on, so switching it off is up to the caller.
    EmitPathIfValid(list, Part(path, t, path.t1), CNCMotionKind::Rough);
}

// The pass kind and the second segment play no part for a beam: the tabs given by the caller are
// used, not pathTabs, and the detours go to the set's own side.
void GCNCBeam::EmitPathWithTabs(GCNCCode& list, const GeoSeg& path, const GeoSeg&, CNCPassKind, GList& tabs) {
    CutWithTabs(list, path, tabs, IsRightSide());
}
