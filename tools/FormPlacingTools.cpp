// The shared steps of the form tools and the radial family.
#include "tools/FormPlacingTools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "kernel/GeoAxes.h"
#include "model/GDevice.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "shapes/FormLimits.h"
#include "shapes/GFormObj.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GPolylob.h"
#include "shapes/GSpokes.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/FormToolMemory.h"
#include "tools/ShapeToolSupport.h"

// Places parametric forms by clicks: bolt circles, rows of holes, spokes and polylobular profiles,
// along with helpers for counts, frames and previews. Each tool pairs an update function, which
// turns the cursor and the fields into a shape for the current stage, with a Make function that
// builds the form for preview and creation alike. The updates also write sizes and counts to
// gFormToolMemory, from which creation reads them and the starters fill the fields next time. A
// new click therefore updates before it creates, whereas a replay can create from the stored
// points and memory. A count above the cap stops the step before anything is made.
FormToolMemory gFormToolMemory;

void DrawFormPreview(GDevice& device, const GObject& form) {
    // The form's region is drawn with the preview pen, and the pen that was active is put back at
    // the end.
    const GPen saved = SetShapePreviewPen(device, true);
    const GeoBer& region = form.GetRegion();
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid())
            device.DrawSegment(loop);
    device.SwapPen(saved);
}

bool FormCountOf(const ToolValues& values, int field, int& count) {
    // Sign and fraction are dropped: -6.7 gives 6. The range is tested before the cast because
    // converting a double too large for an int is undefined, and the negated comparison also turns
    // away a NaN. On false the caller's count is unchanged.
    const double magnitude = std::floor(std::fabs(FieldValue(values, field)));
    if (!(magnitude <= static_cast<double>(kMaxCreatedCount)))
        return false;
    count = static_cast<int>(magnitude);
    return true;
}

// The clicks' counterpart of FormCountOf: it goes through TakeToolCount and hands over the field's
// label. Field numbers count from 1, the arrays from 0.
bool TakeFormCount(GKernova& modeler, const ToolValues& values, int field, int& count) {
    return TakeToolCount(modeler, values.label[static_cast<size_t>(field - 1)], FieldValue(values, field),
                         count);
}

// The x axis points at the second point and y is x turned a quarter counter-clockwise. Coinciding
// points give no direction, so the default axes at the origin are used.
GeoAxes FrameTowards(const GeoVec3& origin, const GeoVec3& towards) {
    const GeoVec3 x = towards - origin;
    if (GeoVec3Length(x) < GeoFineTolerance())
        return GeoAxesInitAt(origin);
    return GeoAxesFromXY(origin, x, GeoVec3Cross(gUnitZ, x));
}

// The form is cloned under a new id, so the caller keeps its own object and may let it go
// afterwards.
void FinishWithForm(GKernova& modeler, GObject& form) {
    modeler.FinishWithObject(modeler.FlattenOperator(form.CloneWithNewId(false)));
}

void AppendFormToolValues(const ToolValues& values, std::string& text) {
    for (size_t k = 0; k < values.label.size(); ++k) {
        // An empty label marks a field the tool does not use.
        if (values.label[k].empty())
            continue;
        // Values of kind 0 are the counts, which show without decimals; the others take the
        // display precision.
        const int precision = values.valueKind[k] == 0 ? 0 : gProgramOptions.snap_digits;
        AppendToolTextLine(text, values.label[k], values.value[k], precision);
    }
}

// Returns what ShowOrTake leaves in its argument, the fixed value or the measurement, so that
// callers can store it within one expression.
double ShowOrTakeField(GKernova& modeler, int field, double measured) {
    ShowOrTake(modeler, field, measured);
    return measured;
}

namespace {

// The run's clicks: a repeatable tool's run begins with the guide cross through its first point.
void TakeFirstPoint(RadialFormRun& run, GKernova& modeler, const GeoVec3& point) {
    run.p1 = point;
    run.stage = 1;
    modeler.AddGuideCross(point);
}

// A click that could not create (a count above the cap) is taken back.
void Refuse(GKernova& modeler, int click) {
    // Refusing click 2 sets the count to 1, so the next click counts as the second again.
    modeler.View().SetClickCount(click - 1);
}

// ---- Bolt circle ---------------------------------------------------------------------------

struct HoleCircleShape {
    GeoAxes frame;
    double pitchRadius = 0.0;
    // A diameter, as in the field; MakeHoleCircle halves it.
    double bore = 0.0;
    int count = 0;
};

// What the click or preview at the cursor gives in the run's stage; false for a count above the
// cap.
bool UpdateHoleCircle(RadialFormRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor,
                      HoleCircleShape& shape) {
    FormToolMemory& memory = gFormToolMemory;
    // The count is read again in every stage and remembered, because CreateHoleCircle takes it
    // from the memory rather than from the fields.
    if (!FormCountOf(values, kFormCountField, shape.count))
        return false;
    memory.holeCount = shape.count;
    const bool boreFixed = FieldFixed(values, kFormSize1Field);
    const bool pitchFixed = FieldFixed(values, kFormSize2Field);
    if (boreFixed)
        memory.boreDiameter = FieldValue(values, kFormSize1Field);
    if (pitchFixed)
        memory.pitchRadius = FieldValue(values, kFormSize2Field);
    // Before the centre there is nothing to measure, so sizes that are not fixed show as 0. The
    // memory is left alone, and the remembered sizes survive.
    if (run.stage == 0) {
        shape.frame = GeoAxesInitAt(cursor);
        shape.bore = boreFixed ? memory.boreDiameter : 0.0;
        shape.pitchRadius = pitchFixed ? memory.pitchRadius : 0.0;
    } else if (run.stage == 1) {
        const double d = GeoVec3Distance(run.p1, cursor);
        shape.pitchRadius = memory.pitchRadius = ShowOrTakeField(modeler, kFormSize2Field, d);
        shape.bore = memory.boreDiameter;
        // With the pitch radius fixed the cursor's distance is free to give the bore: the first
        // hole then passes through the cursor. Pitch 50 and a cursor 53 from the centre give a
        // bore of 6.
        if (!boreFixed && pitchFixed)
            shape.bore = memory.boreDiameter =
                ShowOrTakeField(modeler, kFormSize1Field, 2.0 * std::fabs(d - shape.pitchRadius));
        shape.frame = FrameTowards(run.p1, cursor);
    } else {
        // The pitch radius and the direction stay as the second click left them. That click lies
        // at the centre of the first hole, so the cursor's distance from it is the hole's radius.
        shape.pitchRadius = memory.pitchRadius;
        shape.bore = memory.boreDiameter =
            ShowOrTakeField(modeler, kFormSize1Field, 2.0 * GeoVec3Distance(run.p2, cursor));
        shape.frame = FrameTowards(run.p1, run.p2);
    }
    return true;
}

std::unique_ptr<GHoleCircle> MakeHoleCircle(const HoleCircleShape& shape) {
    // The constructor gets no count; SetParams supplies it together with the sizes, so both calls
    // are needed.
    auto form = std::make_unique<GHoleCircle>(shape.frame, shape.pitchRadius, shape.bore / 2.0, "");
    form->SetParams({shape.pitchRadius, static_cast<uint32_t>(shape.count), shape.bore / 2.0});
    return form;
}

void HoleCirclePreview(RadialFormRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    HoleCircleShape shape;
    // The update comes before the device test, so the fields and the memory follow the cursor even
    // when nothing is drawn.
    if (!GeoVec3IsValid(input.position) ||
        !UpdateHoleCircle(run, modeler, modeler.View().CurrentToolValues(), input.position, shape) || !device)
        return;
    std::unique_ptr<GHoleCircle> form = MakeHoleCircle(shape);
    DrawFormPreview(*device, *form);
    form->ConstructionLines(*device);
}

void CreateHoleCircle(RadialFormRun& run, GKernova& modeler, const ToolValues& values) {
    // Works from the stored points and the memory without a cursor, so a replay can create too.
    // Fixed fields are read once more because a replay skips the update, and a size fixed since
    // then would otherwise be missed.
    HoleCircleShape shape;
    shape.frame = FrameTowards(run.p1, run.p2);
    shape.count = gFormToolMemory.holeCount;
    shape.bore = gFormToolMemory.boreDiameter;
    shape.pitchRadius = gFormToolMemory.pitchRadius;
    if (FieldFixed(values, kFormSize1Field))
        shape.bore = FieldValue(values, kFormSize1Field);
    if (FieldFixed(values, kFormSize2Field))
        shape.pitchRadius = FieldValue(values, kFormSize2Field);
    gFormDefaultCount = shape.count;
    std::unique_ptr<GHoleCircle> form = MakeHoleCircle(shape);
    FinishWithForm(modeler, *form);
}

// The bolt circle's and the spokes' clicks: the centre, the direction and first size, then the
// second size; a fixed size makes the second click (or its replay) the last.
template <class Shape>
void CentreSizeSizeEvent(RadialFormRun& run, GKernova& modeler, const InputPoint& input, int click,
                         ToolClick replay,
                         bool (*update)(RadialFormRun&, GKernova&, const ToolValues&, const GeoVec3&, Shape&),
                         void (*create)(RadialFormRun&, GKernova&, const ToolValues&)) {
    const ToolValues& values = input.values;
    // One fixed size leaves a single size open, and the second click measures it.
    const bool shortened = FieldFixed(values, kFormSize1Field) || FieldFixed(values, kFormSize2Field);
    if (click < 1)
        return;
    int count = 0;
    // The result serves only as a test here; update reads the count again. A replay is not taken
    // back, since it is not a new click.
    if (!TakeFormCount(modeler, values, kFormCountField, count)) {
        if (replay == ToolClick::New)
            Refuse(modeler, click);
        return;
    }
    Shape shape;
    if (click == 1) {
        if (replay == ToolClick::New)
            TakeFirstPoint(run, modeler, input.position);
        return;
    }
    if (click == 2) {
        if (replay == ToolClick::New) {
            // The update needs stage 1 and has to run before the stage moves on. It also leaves
            // the sizes in the memory, where create finds them.
            update(run, modeler, values, input.position, shape);
            run.p2 = input.position;
            run.stage = 2;
        }
        // Outside the test for a new click, so a size fixed after the second click finishes the
        // form on the replay.
        if (shortened)
            create(run, modeler, values);
        return;
    }
    // A replay of the third click has no new position to measure and creates from the remembered
    // sizes.
    if (replay == ToolClick::New)
        update(run, modeler, values, input.position, shape);
    create(run, modeler, values);
}

void HoleCircleEvent(RadialFormRun& run, GKernova& modeler, const InputPoint& input, int click,
                     ToolClick replay) {
    CentreSizeSizeEvent<HoleCircleShape>(run, modeler, input, click, replay, UpdateHoleCircle,
                                         CreateHoleCircle);
}

// ---- Hole line -----------------------------------------------------------------------------

// The line's length for the count: (count - 1) x the fixed distance, the free length, or 0 for
// fewer than two holes.
double HoleLineLength(int count, bool distanceFixed, double distance, double freeLength) {
    // Five holes 20 apart have four gaps and span 80. A single hole has no gap, so both ends of
    // the line coincide.
    if (count < 2)
        return 0.0;
    return distanceFixed ? (count - 1) * distance : freeLength;
}

// Computes the ends of the row and the bore for one cursor position. Unlike the bolt circle's
// update it writes run.p1 and run.p2 itself, and creation later uses the ends exactly as they were
// left here.
bool UpdateHoleLine(RadialFormRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor,
                    double& bore) {
    FormToolMemory& memory = gFormToolMemory;
    int count = 0;
    if (!FormCountOf(values, kFormCountField, count))
        return false;
    memory.holeCount = count;
    const bool boreFixed = FieldFixed(values, kFormSize1Field);
    const bool distanceFixed = FieldFixed(values, kFormSize2Field);
    if (boreFixed)
        memory.boreDiameter = FieldValue(values, kFormSize1Field);
    if (distanceFixed)
        memory.holeDistance = FieldValue(values, kFormSize2Field);
    // The bore is the fixed or remembered one until stage 2 measures it.
    bore = memory.boreDiameter;
    if (run.stage == 0) {
        // Before the first click the row runs along X from the cursor. Without a fixed distance
        // its length is 0.
        run.p2 = cursor + gUnitX * HoleLineLength(count, distanceFixed, memory.holeDistance, 0.0);
        run.p1 = cursor;
    } else if (run.stage == 1) {
        const GeoVec3 towards = cursor - run.p1;
        const double free = GeoVec3Length(towards);
        // The cursor gives the direction and, with a free distance, the length. Four holes fixed
        // 20 apart with the cursor at (30, 40) from the start: the direction is (0.6, 0.8), the
        // length 60 and the end (36, 48). A cursor on the start falls back to X.
        const GeoVec3 direction = free > GeoFineTolerance() ? towards * (1.0 / free) : gUnitX;
        run.p2 = run.p1 + direction * HoleLineLength(count, distanceFixed, memory.holeDistance, free);
    } else {
        // The bore is measured from the end as it stood before the adjustment below.
        bore = memory.boreDiameter =
            ShowOrTakeField(modeler, kFormSize1Field, 2.0 * GeoVec3Distance(run.p2, cursor));
        // A count or distance changed since the second click stretches the row along its
        // direction: from four to five holes at 20 the length goes from 60 to 80. Coinciding ends
        // have no direction and would divide by zero, so they stay.
        const GeoVec3 along = run.p2 - run.p1;
        const double present = GeoVec3Length(along);
        if (present > GeoFineTolerance())
            run.p2 = run.p1 +
                     along * (HoleLineLength(count, distanceFixed, memory.holeDistance, present) / present);
    }
    return true;
}

std::unique_ptr<GHoleLine> MakeHoleLine(const RadialFormRun& run, int count, double bore) {
    // As with the bolt circle, the count reaches the form through SetParams alone.
    auto form = std::make_unique<GHoleLine>(run.p1, run.p2, bore / 2.0, "");
    form->SetParams({run.p1, run.p2, static_cast<uint32_t>(count), bore / 2.0, false});
    return form;
}

void HoleLinePreview(RadialFormRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    double bore = 0.0;
    if (!GeoVec3IsValid(input.position) ||
        !UpdateHoleLine(run, modeler, modeler.View().CurrentToolValues(), input.position, bore) || !device)
        return;
    // The count comes from the memory, where UpdateHoleLine has just stored it.
    std::unique_ptr<GHoleLine> form = MakeHoleLine(run, gFormToolMemory.holeCount, bore);
    DrawFormPreview(*device, *form);
    form->ConstructionLines(*device);
}

void CreateHoleLine(RadialFormRun& run, GKernova& modeler, const ToolValues& values) {
    // The bore fixed at this moment wins over the remembered one, which matters on a replay that
    // did not update.
    const double bore = FieldFixed(values, kFormSize1Field) ? FieldValue(values, kFormSize1Field)
                                                            : gFormToolMemory.boreDiameter;
    gFormDefaultCount = gFormToolMemory.holeCount;
    std::unique_ptr<GHoleLine> form = MakeHoleLine(run, gFormToolMemory.holeCount, bore);
    FinishWithForm(modeler, *form);
}

void HoleLineEvent(RadialFormRun& run, GKernova& modeler, const InputPoint& input, int click,
                   ToolClick replay) {
    // The steps differ from CentreSizeSizeEvent in two ways: the second click keeps a computed
    // end, and only a fixed bore makes it the last. A fixed distance does not, because the bore is
    // still open then.
    const ToolValues& values = input.values;
    if (click < 1)
        return;
    int count = 0;
    if (!TakeFormCount(modeler, values, kFormCountField, count)) {
        if (replay == ToolClick::New)
            Refuse(modeler, click);
        return;
    }
    double bore = 0.0;
    if (click == 1) {
        if (replay == ToolClick::New) {
            TakeFirstPoint(run, modeler, input.position);
            // With a fixed distance the next click gives just the direction, otherwise it gives
            // the end of the row; the prompt follows that.
            modeler.View().ShowPrompt(std::string(FieldFixed(values, kFormSize2Field)
                                                      ? gTextCommandPosition.Text()
                                                      : gTextCommandEndpoint.Text()));
        }
        return;
    }
    if (click == 2) {
        if (replay == ToolClick::New) {
            // The end kept is the one the preview computes for the click, not the click itself.
            UpdateHoleLine(run, modeler, values, input.position, bore);
            // Set after the update, which needed stage 1 to place the end.
            run.stage = 2;
            modeler.View().ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        }
        // Tested on a replay as well, so fixing the bore after the second click creates the row
        // without a third.
        if (FieldFixed(values, kFormSize1Field))
            CreateHoleLine(run, modeler, values);
        return;
    }
    if (replay == ToolClick::New)
        UpdateHoleLine(run, modeler, values, input.position, bore);
    CreateHoleLine(run, modeler, values);
}

// ---- Spokes --------------------------------------------------------------------------------

struct SpokesShape {
    GeoAxes frame;
    // After UpdateSpokes r1 is the smaller and r2 the larger radius, in whatever order they were
    // entered.
    double r1 = 0.0;
    double r2 = 0.0;
    int count = 1;
};

bool UpdateSpokes(RadialFormRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor,
                  SpokesShape& shape) {
    FormToolMemory& memory = gFormToolMemory;
    if (!FormCountOf(values, kFormCountField, shape.count))
        return false;
    // MakeSpokes divides by the count, so a field of 0 is raised to 1.
    shape.count = std::max(shape.count, 1);
    memory.holeCount = shape.count;
    const bool r1Fixed = FieldFixed(values, kFormSize1Field);
    const bool r2Fixed = FieldFixed(values, kFormSize2Field);
    if (run.stage == 0) {
        memory.spokeRadius1 = r1Fixed ? FieldValue(values, kFormSize1Field) : 0.0;
        memory.spokeRadius2 = r2Fixed ? FieldValue(values, kFormSize2Field) : 0.0;
        shape.frame = GeoAxesInitAt(cursor);
    } else if (run.stage == 1) {
        // The cursor gives the first radius, and a free second one is offered a tenth larger: 50
        // gives 55. The two circles thus stay apart in the preview until the next click.
        memory.spokeRadius1 = ShowOrTakeField(modeler, kFormSize1Field, GeoVec3Distance(run.p1, cursor));
        memory.spokeRadius2 = ShowOrTakeField(modeler, kFormSize2Field, memory.spokeRadius1 * 1.1);
        shape.frame = FrameTowards(run.p1, cursor);
    } else {
        if (r1Fixed)
            memory.spokeRadius1 = FieldValue(values, kFormSize1Field);
        // Both radii are measured from the centre p1; p2 just keeps the direction of the frame.
        memory.spokeRadius2 = ShowOrTakeField(modeler, kFormSize2Field, GeoVec3Distance(run.p1, cursor));
        shape.frame = FrameTowards(run.p1, run.p2);
    }
    // The second radius may be picked inside the first: 50 and then 30 give r1 = 30 and r2 = 50.
    // The memory keeps the order of entry, so the fields do not change places while the tool runs.
    shape.r1 = std::min(std::fabs(memory.spokeRadius1), std::fabs(memory.spokeRadius2));
    shape.r2 = std::max(std::fabs(memory.spokeRadius1), std::fabs(memory.spokeRadius2));
    return true;
}

std::unique_ptr<GSpokes> MakeSpokes(const SpokesShape& shape) {
    // The last two sizes are the radii divided by the count, so they shrink as spokes are added:
    // radii 30 and 60 with 6 spokes give 5 and 10. The constructor and SetParams must get the same
    // values.
    auto form = std::make_unique<GSpokes>(shape.frame, shape.r1, shape.r2, shape.r1 / shape.count,
                                          shape.r2 / shape.count, 0.0, "");
    form->SetParams({static_cast<uint32_t>(shape.count), shape.r1, shape.r2, shape.r1 / shape.count,
                     shape.r2 / shape.count, 0.0});
    return form;
}

void SpokesPreview(RadialFormRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    SpokesShape shape;
    if (!GeoVec3IsValid(input.position) ||
        !UpdateSpokes(run, modeler, modeler.View().CurrentToolValues(), input.position, shape) || !device)
        return;
    std::unique_ptr<GSpokes> form = MakeSpokes(shape);
    DrawFormPreview(*device, *form);
    form->ConstructionLines(*device);
}

void CreateSpokes(RadialFormRun& run, GKernova& modeler, const ToolValues& values) {
    FormToolMemory& memory = gFormToolMemory;
    if (FieldFixed(values, kFormSize1Field))
        memory.spokeRadius1 = FieldValue(values, kFormSize1Field);
    if (FieldFixed(values, kFormSize2Field))
        memory.spokeRadius2 = FieldValue(values, kFormSize2Field);
    // The exchange is made in the memory, so the next start offers the smaller radius first. The
    // minimum and maximum below also drop the signs.
    if (memory.spokeRadius1 > memory.spokeRadius2)
        std::swap(memory.spokeRadius1, memory.spokeRadius2);
    SpokesShape shape;
    // This count is shared with the hole tools, which may store 0, so the lower limit is applied
    // again before the division in MakeSpokes.
    shape.count = std::max(memory.holeCount, 1);
    shape.frame = FrameTowards(run.p1, run.p2);
    shape.r1 = std::min(std::fabs(memory.spokeRadius1), std::fabs(memory.spokeRadius2));
    shape.r2 = std::max(std::fabs(memory.spokeRadius1), std::fabs(memory.spokeRadius2));
    gFormDefaultCount = shape.count;
    std::unique_ptr<GSpokes> form = MakeSpokes(shape);
    FinishWithForm(modeler, *form);
}

void SpokesEvent(RadialFormRun& run, GKernova& modeler, const InputPoint& input, int click,
                 ToolClick replay) {
    CentreSizeSizeEvent<SpokesShape>(run, modeler, input, click, replay, UpdateSpokes, CreateSpokes);
}

// ---- Polylobular profile ---------------------------------------------------------------------

struct PolylobShape {
    GeoAxes frame;
    int lobes = 6;
    // Head and root are diameters; MakePolylob halves them.
    double head = 0.0;
    double root = 0.0;
};

// Computes the profile for one cursor position. The lobe count has a memory of its own, apart from
// the hole count the other three tools share.
bool UpdatePolylob(RadialFormRun& run, GKernova& modeler, const ToolValues& values, const GeoVec3& cursor,
                   PolylobShape& shape) {
    FormToolMemory& memory = gFormToolMemory;
    if (!FormCountOf(values, kFormCountField, shape.lobes))
        return false;
    memory.lobeCount = shape.lobes;
    if (run.stage == 0) {
        shape.frame = GeoAxesInitAt(cursor);
        // Without a centre there is no distance to measure, so the head comes straight from its
        // field.
        memory.headDiameter = std::fabs(FieldValue(values, kFormSize1Field));
    } else {
        // The position is kept in p2 so that a replay of the second click can repeat it.
        run.p2 = cursor;
        shape.frame = GeoAxesFromAngle(run.p1, GeoVec3AngleXY(cursor - run.p1));
        memory.headDiameter =
            ShowOrTakeField(modeler, kFormSize1Field, 2.0 * GeoVec3Distance(run.p1, cursor));
    }
    // Has to follow the head, because the root offered for a free field depends on it.
    memory.rootDiameter =
        ShowOrTakeField(modeler, kFormSize2Field, PolylobFreeRoot(shape.lobes, memory.headDiameter));
    shape.head = memory.headDiameter;
    shape.root = memory.rootDiameter;
    return true;
}

std::unique_ptr<GPolylob> MakePolylob(const PolylobShape& shape) {
    // Negative entries count by their magnitude. The last size is derived from the root, a tenth
    // of its diameter.
    const double head = std::fabs(shape.head);
    const double root = std::fabs(shape.root);
    return std::make_unique<GPolylob>(shape.frame, std::abs(shape.lobes), head / 2.0, root / 2.0, root * 0.1,
                                      "");
}

void PolylobPreview(RadialFormRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    // Before the centre only a fixed head gives something to show.
    if (!GeoVec3IsValid(input.position) ||
        (run.stage == 0 && !FieldFixed(modeler.View().CurrentToolValues(), kFormSize1Field)))
        return;
    PolylobShape shape;
    if (!UpdatePolylob(run, modeler, modeler.View().CurrentToolValues(), input.position, shape) || !device)
        return;
    DrawFormPreview(*device, *MakePolylob(shape));
    // The centre is marked once the first click has set it; before that p1 holds no clicked point.
    if (run.stage > 0)
        device->DrawMarker(run.p1);
}

// Two clicks make the profile: the centre, then a point that gives both the direction and the
// head. The root comes from its field or from PolylobFreeRoot, so no third click is needed.
void PolylobEvent(RadialFormRun& run, GKernova& modeler, const InputPoint& input, int click,
                  ToolClick replay) {
    const ToolValues& values = input.values;
    if (click < 1)
        return;
    int count = 0;
    if (!TakeFormCount(modeler, values, kFormCountField, count)) {
        if (replay == ToolClick::New)
            Refuse(modeler, click);
        return;
    }
    if (click == 1) {
        if (replay == ToolClick::New) {
            TakeFirstPoint(run, modeler, input.position);
            modeler.View().ShowPrompt(std::string(gTextCommandRadpoint.Text()));
        }
        return;
    }
    PolylobShape shape;
    // The update also runs on a replay, with the stored point, so changed fields take effect in
    // the new form.
    UpdatePolylob(run, modeler, values, replay == ToolClick::Replay ? run.p2 : input.position, shape);
    std::unique_ptr<GPolylob> form = MakePolylob(shape);
    FinishWithForm(modeler, *form);
}

// ---- Starters --------------------------------------------------------------------------------

} // namespace

double PolylobFreeRoot(int lobes, double head) {
    // The limit is the diameter of the circle inscribed in a regular polygon whose corners lie on
    // the head circle. For a head of 12 and 6 lobes it is about 10.4, so two thirds, 8, is taken;
    // for 3 lobes it is 6 and wins. The lower limit of 1 keeps a count of 0 from dividing by zero.
    const double limit = head * std::cos(std::numbers::pi / std::max(std::abs(lobes), 1));
    return std::min(head * 2.0 / 3.0, limit);
}

// The entries stand in the order count, first size, second size, which the kForm...Field numbers
// rely on. For this tool the first size is the bore diameter and the second the pitch radius.
void StartHoleCircleTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<RadialFormRun>(
        modeler, mode, StartHoleCircleTool, HoleCircleEvent, HoleCirclePreview,
        ToolValues::Make({{2, FormLabel(gTextNumericHoles), 0, static_cast<double>(memory.holeCount)},
                          {0, FormLabel(gTextNumericBore), 1, memory.boreDiameter},
                          {0, FormLabel(gTextNumericPcr), 1, memory.pitchRadius}}),
        gTextCommandPosition);
}

// The second size is the distance between neighbouring holes, not the length of the row.
void StartHoleLineTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<RadialFormRun>(
        modeler, mode, StartHoleLineTool, HoleLineEvent, HoleLinePreview,
        ToolValues::Make({{2, FormLabel(gTextNumericHoles), 0, static_cast<double>(memory.holeCount)},
                          {0, FormLabel(gTextNumericBore), 1, memory.boreDiameter},
                          {0, FormLabel(gTextNumericDistance), 1, memory.holeDistance}}),
        gTextCommandStartpoint);
}

// Starts from the hole count last used by any of the three tools that share it, and from the two
// remembered radii.
void StartSpokesTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<RadialFormRun>(
        modeler, mode, StartSpokesTool, SpokesEvent, SpokesPreview,
        ToolValues::Make({{2, FormLabel(gTextNumericHoles), 0, static_cast<double>(memory.holeCount)},
                          {0, FormLabel(gTextNumericRadius1), 1, memory.spokeRadius1},
                          {0, FormLabel(gTextNumericRadius2), 1, memory.spokeRadius2}}),
        gTextCommandPosition);
}

// The sizes are the head and root diameters. The root shown at the start is the remembered one;
// the first update replaces it unless the field is fixed.
void StartPolylobTool(GKernova& modeler, ToolMode mode) {
    const FormToolMemory& memory = gFormToolMemory;
    StartFormTool<RadialFormRun>(
        modeler, mode, StartPolylobTool, PolylobEvent, PolylobPreview,
        ToolValues::Make({{2, FormLabel(gTextNumericNumber), 0, static_cast<double>(memory.lobeCount)},
                          {0, FormLabel(gTextNumericHead), 1, memory.headDiameter},
                          {0, FormLabel(gTextNumericRoot), 1, memory.rootDiameter}}),
        gTextCommandCenter);
}
