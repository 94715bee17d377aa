// Sample CNC sets, leads and tabs for the record tests: each with every section of its record
// switched on and every value set to one no other value shares. The golden records in
// tests/fixtures/cnc were written from them: a changed value changes those files.
#pragma once

#include <memory>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"

namespace cnc_record_samples {

// Builds filled objects for the record tests and hands each over as an owned GObject. The Fill and
// Place helpers write whole blocks of shared values, and a builder then changes single fields to
// switch sections off or drop values, so its own changes must follow the helper calls. The blank
// builders at the end make objects of the same types that carry only a name and constructor
// values.
inline void FillTool(CNCToolParams& tool, const char* name, double base) {
    tool.type = 3;
    tool.name = name;
    tool.rot = -1;
    tool.dir = -1;
    // Each value is the base plus its own fraction, so a swapped field or a swapped tool shows:
    // base 6 gives a diameter of 6.125 and a tip of 6.25, base 3 gives 3.125 and 3.25. Type, rot,
    // dir and the process flags are the same for every tool and can't tell tools apart.
    tool.dia = base + 0.125;
    tool.tip = base + 0.25;
    tool.angle = base + 0.0625;
    tool.radius = base + 0.375;
    tool.rev = base * 1000.0 + 0.5;
    // Unlike the eighths and sixteenths above, these two fractions have no exact binary form, so
    // their text depends on how the number is rounded.
    tool.feedxy = base + 0.333;
    tool.feedz = base + 0.1666;
    tool.process1 = true;
    tool.process2 = true;
}

inline void FillStage(CNCStepParams& stage, double base) {
    stage.stepxy = base + 0.5;
    stage.angle = base + 0.75;
    // Start and depth are negative, and the depth lies 2.125 below the start for any base: base 1
    // gives -1.125 and -3.25.
    stage.start = -(base + 0.125);
    stage.depth = -(base + 2.25);
    stage.stepz = base + 0.625;
    stage.radius = base + 0.875;
    stage.chamz = base + 0.4375;
    stage.dirz = 1;
}

inline void FillControl(CNCParamBlock& control) {
    // The two relay patterns differ, with entries 0, 2 and 7 set at the start but 1 and 4 at the
    // end, so exchanging the lists would show.
    control.startRelays = {1, 0, 1, 0, 0, 0, 0, 1};
    control.startVoltage = 4.5;
    control.interval = true;
    control.intervalOn = 1.25;
    control.intervalOff = 2.75;
    control.endRelays = {0, 1, 0, 0, 1, 0, 0, 0};
    control.endVoltage = 7.125;
}

// Switches on every tool and stage and sets diameter, length and angle whatever the entry mode is.
// A caller whose mode does not keep one of them has to clear it afterwards.
inline void FillMachining(CNCMachiningParams& p, int32_t entryMode) {
    p.roughToolOn = p.finishToolOn = p.edgeToolOn = true;
    // The name contains literal double quotes and blanks, so it is not a plain word when written
    // as text.
    FillTool(p.roughTool, "Rough \"6\" mm", 6.0);
    FillTool(p.finishTool, "Finish", 3.0);
    FillTool(p.edgeTool, "Edge", 10.0);
    p.pathType = 4;
    p.bstep = 12.5;
    p.mstart = 1.75;
    p.entryMode = entryMode;
    p.diameter = 4.5;
    p.length = 8.25;
    p.angle = 7.5;
    p.roughOn = p.finishOn = p.gapOn = true;
    FillStage(p.rough, 1.0);
    FillStage(p.finish, 2.0);
    FillStage(p.edge, 3.0);
    p.gapxy = 0.3;
    p.gapz = 0.2;
    p.edgeType = 2;
    p.back = true;
    p.tol = 0.02;
}

// A template, because it runs on the concrete set before the builder returns it as a GObject.
template <class Set> void PlaceSet(Set& set) {
    set.position = {12.345, -67.891, 0.0};
    set.SetFlags(GOF_RIGID, true);
    set.SetFlags(GOF_UNIT, true);
}

inline std::unique_ptr<GObject> Mill() {
    auto set = std::make_unique<GCNCMill>("mill");
    PlaceSet(*set);
    FillMachining(set->params, 4);
    FillControl(set->control);
    return set;
}

// The edge tool without the roughing tool: the roughing tool's diameter travels alone.
inline std::unique_ptr<GObject> MillEdgeOnly() {
    auto set = std::make_unique<GCNCMill>("edge");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    // Only the switch goes off: the roughing tool keeps its values, among them the diameter of
    // 6.125. The finishing tool also stays on although its stage is switched off in the next line.
    set->params.roughToolOn = false;
    set->params.roughOn = set->params.gapOn = set->params.finishOn = false;
    set->params.edgeType = 1;
    return set;
}

inline std::unique_ptr<GObject> CarveHelix() {
    auto set = std::make_unique<GCNCCarve>("carve");
    PlaceSet(*set);
    FillMachining(set->params, 2);
    FillControl(set->control);
    return set;
}

// The carving set keeps the helix diameter in mode 2 only.
inline std::unique_ptr<GObject> CarveSwing() {
    auto set = std::make_unique<GCNCCarve>("swing");
    PlaceSet(*set);
    FillMachining(set->params, 8);
    // Has to follow FillMachining, which has just stored 4.5. The length stays at 8.25.
    set->params.diameter = CNCUndefined;
    return set;
}

inline std::unique_ptr<GObject> CarveVertical() {
    auto set = std::make_unique<GCNCCarve>("vertical");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    // Vertical entry keeps neither value, so both are cleared here; the swing sample clears the
    // diameter alone.
    set->params.diameter = set->params.length = CNCUndefined;
    set->params.finishOn = false;
    return set;
}

inline std::unique_ptr<GObject> Bore() {
    auto set = std::make_unique<GCNCBore>("bore");
    PlaceSet(*set);
    FillMachining(set->params, 1);
    // Leaves the roughing tool and the roughing stage as the only ones on. The values of the
    // others remain in the set, but their switches are off.
    set->params.finishToolOn = set->params.edgeToolOn = false;
    set->params.finishOn = set->params.gapOn = false;
    set->params.edgeType = 0;
    // The bore's own values sit in a block beside the shared machining parameters, so
    // FillMachining does not touch them.
    CNCBoreParams& b = set->bore;
    b.sink = b.out = b.down = true;
    b.dn = 8.5;
    b.dc = 14.25;
    b.p = 1.25;
    b.ds = 9.125;
    b.bs = 0.75;
    b.rt = 2.5;
    b.t0 = 0.1;
    b.t1 = 0.2;
    b.t2 = 0.3;
    b.t3 = 0.4;
    b.cxy = 0.05;
    b.cz = 0.15;
    return set;
}

// A beam set keeps its cutting values in fields of its own, so only the placement and the control
// block come from the helpers.
inline std::unique_ptr<GObject> Beam() {
    auto set = std::make_unique<GCNCBeam>("beam");
    PlaceSet(*set);
    set->diameter = 0.2;
    set->power = 87.5;
    set->feedxy = 41.6667;
    set->direction = -1;
    set->process1 = true;
    set->process2 = true;
    set->type = 3;
    set->retractZ = 5.5;
    set->depth = -3.25;
    set->step_z = 0.75;
    set->num = 4;
    FillControl(set->control);
    return set;
}

// Neither FillMachining nor FillControl is used: all cutting values are fields of the set itself.
inline std::unique_ptr<GObject> Drag() {
    auto set = std::make_unique<GCNCDrag>("knife");
    PlaceSet(*set);
    set->feedxy = 20.125;
    set->feedz = 7.3333;
    set->trail = 0.375;
    set->align = 1.5;
    set->right = true;
    set->retractZ = 4.25;
    set->swivel = -0.5;
    set->cut = -1.625;
    set->tol = 0.5;
    set->num = 3;
    return set;
}

// A milling lead with the ramp, the exit and an overlap: every line its record has.
inline std::unique_ptr<GObject> MillLead() {
    auto lead = std::make_unique<GCNCMillLead>("lead");
    // Ten decimals, so a record that keeps fewer digits gives back a different position.
    lead->position = {12.3456789012, -45.6789012345, -1.5};
    lead->lenIn = 6.125;
    lead->offIn = 2.375;
    lead->ramp = true;
    lead->exitOn = true;
    lead->overlap = 1.625;
    lead->lenOut = 3.875;
    lead->offOut = 0.625;
    return lead;
}

// Without ramp, exit and overlap their lines are left out; the lead-out values stay.
inline std::unique_ptr<GObject> MillLeadPlain() {
    // The lead-in length and offset are not set here and keep what the constructor gave them.
    auto lead = std::make_unique<GCNCMillLead>("plain");
    lead->position = {-7.25, 8.5, 0.0};
    lead->ramp = false;
    lead->exitOn = false;
    lead->overlap = 0.0;
    lead->lenOut = 4.125;
    lead->offOut = 1.875;
    return lead;
}

inline std::unique_ptr<GObject> BeamLead() {
    auto lead = std::make_unique<GCNCBeamLead>("beam lead");
    lead->position = {3.1415926536, 2.7182818285, 0.5};
    lead->angIn = 0.78539;
    lead->lenIn = 4.25;
    lead->radIn = 1.75;
    // Negative here and positive in the symmetric sample, so both signs of the overlap are
    // covered.
    lead->overlap = -0.375;
    // Without symmetry the lead-out is independent, so its angle, length and radius differ from
    // those of the lead-in.
    lead->symmetry = false;
    lead->angOut = 0.52359;
    lead->lenOut = 2.125;
    lead->radOut = 0.875;
    return lead;
}

// A symmetric lead writes no lead-out.
inline std::unique_ptr<GObject> BeamLeadSymmetric() {
    auto lead = std::make_unique<GCNCBeamLead>("same");
    lead->position = {-1.0, -2.0, -3.0};
    lead->angIn = 1.0471975512;
    lead->lenIn = 5.5;
    lead->radIn = 2.25;
    lead->overlap = 0.125;
    lead->symmetry = true;
    // The lead-out has to equal the lead-in, since the record has no lines to carry a difference.
    // The copies must come after the lead-in values are set: 1.0471975512, 5.5 and 2.25.
    lead->angOut = lead->angIn;
    lead->lenOut = lead->lenIn;
    lead->radOut = lead->radIn;
    return lead;
}

inline std::unique_ptr<GObject> Begin() {
    auto begin = std::make_unique<GCNCBegin>("start");
    begin->position = {9.8765432109, -0.0123456789, 2.5};
    return begin;
}

template <class Tab> void PlaceTab(Tab& tab) {
    tab.position = {21.0987654321, -13.5791357913, -0.75};
    // A unit vector: 0.36 + 0.64 = 1. Keep the length at 1 when changing it.
    tab.direction = {0.6, -0.8, 0.0};
    tab.width = 2.375;
}

inline std::unique_ptr<GObject> MillTab() {
    auto tab = std::make_unique<GCNCMillTab>("tab");
    PlaceTab(*tab);
    tab->height = 1.125;
    tab->triag = true;
    return tab;
}

inline std::unique_ptr<GObject> BeamTab() {
    auto tab = std::make_unique<GCNCBeamTab>("beam tab");
    PlaceTab(*tab);
    tab->overhang = 0.625;
    tab->radius = 0.3125;
    return tab;
}

inline std::unique_ptr<GObject> DragTab() {
    // The constructor wants a position and a direction; both are placeholders that PlaceTab
    // overwrites in the next line.
    auto tab = std::make_unique<GCNCDragTab>(GeoVec3{0, 0, 0}, gUnitX, "drag tab");
    PlaceTab(*tab);
    tab->height = 0.875;
    return tab;
}

// A group with one member: the group's fields, then the member's record.
inline std::unique_ptr<GObject> MillTabGroup() {
    auto group = std::make_unique<GCNCMillMTab>("tabs");
    // The group's width of 3.25 and height of 1.375 differ from the member's 2.375 and 1.125, so a
    // value read into the wrong object shows.
    group->width = 3.25;
    group->height = 1.375;
    group->triag = true;
    // The group takes ownership of the member, which is freed together with it.
    group->InsertOwnedAfter(MillTab());
    return group;
}

inline std::unique_ptr<GObject> BeamTabGroup() {
    auto group = std::make_unique<GCNCBeamMTab>("beam tabs");
    group->width = 1.625;
    group->overhang = 0.4375;
    group->radius = 0.1875;
    // The member brings its own width, overhang and radius (2.375, 0.625, 0.3125), all different
    // from the group's.
    group->InsertOwnedAfter(BeamTab());
    return group;
}

// The type can't be deduced and must be named, as in Blank<GCNCMill>(). It has to be constructible
// from a name alone. No sample above is called "read", so a name left over from the blank object
// is easy to tell from one that was read.
template <class Set> std::unique_ptr<GObject> Blank() {
    return std::make_unique<Set>("read");
}

// The drag tab is built from a position, a direction and a name, so Blank does not fit it.
inline std::unique_ptr<GObject> BlankDragTab() {
    return std::make_unique<GCNCDragTab>(GeoVec3{0, 0, 0}, gUnitX, "read");
}

} // namespace cnc_record_samples
