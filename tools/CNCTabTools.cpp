// The holding-tab tools.
#include "tools/CNCTabTools.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "cnc/GCNCTabGrouping.h"
#include "cncconfig/CNCTexts.h"
#include "model/ToolTexts.h"
#include "tools/CNCAuxTools.h"

namespace {

// The pick filter InstallTabTool sets, so the single and the multiple tab tool pick by the same
// rule.
constexpr uint32_t kPickCutContours = 0xC1F1F000;
constexpr int kTabPreviewWidth = 7;
constexpr GColour kSetPieceColour{0, 255, 0, 255};
constexpr GColour kNoSetColour{255, 0, 0, 255};
// The value the distance starts from when TargetAt asks a set for the contour segment nearest the
// click.
constexpr double kSearchDistance = 1e8;

// A beam set takes beam tabs and every other set is treated as milling. The callers use the result
// to choose the class of the tab, the meaning of the value fields and the place where the drawing
// remembers them.
CNCTabKind KindOfSet(const GCNCSet* set) {
    return GObjectAs<GCNCBeam>(set) ? CNCTabKind::Beam : CNCTabKind::Mill;
}

// The dimensions in the fields as the kind reads them: width; height or overhang; form or radius.
struct TabFields {
    double width = 1.0;
    double second = 1.0;
    double third = 0.0;
    double count = 1.0;
};

// The order is fixed by TabToolSetValues, which lays out the fields: 0 width, 1 height or
// overhang, 2 form or radius, 3 number. A change there must be made here too.
TabFields FieldsOf(const ToolValues& values) {
    return {values.value[0], values.value[1], values.value[2], values.value[3]};
}

// Keeps the entered dimensions in the drawing, where TabToolSetValues reads them when it next
// builds the fields. The kind must be the one the fields were entered for, since the second and
// third value go to different places for beam and milling tabs.
void Remember(GCNCKernova& cnc, CNCTabKind kind, const TabFields& fields, bool withCount) {
    cnc.tabWidth = fields.width;
    if (kind == CNCTabKind::Beam) {
        cnc.tabOverhang = fields.second;
        cnc.tabRadius = fields.third;
    } else {
        cnc.tabHeight = fields.second;
        // The form is kept as a plain 0 or 1, so an entry of 0.5 or 3 is remembered as 1.
        cnc.tabForm = fields.third != 0.0 ? 1 : 0;
    }
    // The single tab tool has no number field and passes false, which leaves the number remembered
    // by the multiple tab tool as it is. The number is stored after limiting: a typed 250 is
    // remembered as 100.
    if (withCount)
        cnc.tabCount = TabCountOf(fields.count);
}

// A new tab of the kind at the point, with a fresh id.
std::unique_ptr<GCNCTab> MakeTab(CNCTabKind kind, const GeoVec3& at, const GeoVec3& direction) {
    // The tab built on the stack serves as a pattern and its clone is what gets returned. The
    // clone comes back as a plain GObject; both branches clone a class derived from GCNCTab, which
    // is what makes the static_cast below valid.
    std::unique_ptr<GObject> made;
    if (kind == CNCTabKind::Beam)
        made = GCNCBeamTab(at, direction, "").CloneWithNewId(false);
    else
        made = GCNCMillTab(at, direction, "").CloneWithNewId(false);
    // The released pointer goes straight into the new owner, so the tab has one owner throughout.
    return std::unique_ptr<GCNCTab>(static_cast<GCNCTab*>(made.release()));
}

// Reads the second and third value by the real class of the tab. With the fields 8, 3 and 1 a
// milling tab becomes 8 wide, 3 high and triangular, while a beam tab gets width 8, overhang 3 and
// radius 1.
void ApplyFields(GCNCTab& tab, const TabFields& fields) {
    GCNCTabSetWidth(tab, fields.width);
    if (auto* beam = GObjectAs<GCNCBeamTab>(&tab)) {
        GCNCBeamTabSetOverhang(*beam, fields.second);
        GCNCBeamTabSetRadius(*beam, fields.third);
    } else if (auto* mill = GObjectAs<GCNCMillTab>(&tab)) {
        GCNCMillTabSetHeight(*mill, fields.second);
        GCNCMillTabSetTriangular(*mill, fields.third != 0.0);
    }
}

// The box is asked for in the child frame of the parent, so the tab must already be in its set or
// group. An object without a parent is left alone.
void UpdateBox(GObject& object) {
    if (const GObject* parent = object.Parent())
        object.GetBoxIn(parent->GetChildFrame());
}

// The tabs spread evenly from the click around the contour piece: n points equally far apart
// along the piece, measured by length (the parameter of an ellipse or a spline runs unevenly
// with its length), taken around the piece from the click, the directions turned with the
// contour's inside side.
struct TabPlace {
    GeoVec3 position;
    GeoVec3 direction;
};

// A contour piece walked by its length: its simple pieces with the length before each.
class LengthWalk {
public:
    explicit LengthWalk(const GeoSeg& piece) : parts(piece.Explode()) {
        for (const GeoSeg& part : parts) {
            // The sum is noted before the piece's own length is added: pieces of 10, 15 and 5 give
            // 0, 10 and 25 and a total of 30. At() relies on these values never falling.
            before.push_back(total);
            total += part.Length();
        }
    }
    double Total() const { return total; }
    // The point at `length` from the piece's start and the piece's unit tangent there.
    TabPlace At(double length) const {
        // Finds the last piece that starts at or before the length. With starts 0, 10 and 25 a
        // length of 12 finds 25 as the first larger start, steps back to index 1 and leaves 2 to
        // walk along that piece. A length below the first start uses piece 0. There must be at
        // least one piece, which SpreadTabs ensures by testing the total first.
        const auto after = std::upper_bound(before.begin(), before.end(), length);
        const size_t index = after == before.begin() ? 0 : static_cast<size_t>(after - before.begin()) - 1;
        const GeoSeg& part = parts[index];
        const double t = ParameterAt(part, length - before[index]);
        return {part.PointAt(t), part.TangentAt(t)};
    }

private:
    // The parameter of the simple piece at which the part from its start is `length` long.
    static double ParameterAt(const GeoSeg& part, double length) {
        // Halves the parameter range until the length from t0 to the middle meets the wanted one.
        // This needs no formula for the inverse, so it serves lines, arcs, ellipses and splines
        // alike. It relies on the length growing with the parameter.
        const GeoKrv& curve = part.Curve();
        double low = part.t0;
        double high = part.t1;
        // The resolution scales with the parameter range, and the limit of 64 halvings ends the
        // loop even where rounding keeps the range from shrinking that far.
        const double resolution = 1e-12 * (1.0 + std::fabs(high - low));
        for (int i = 0; i < 64 && high - low > resolution; ++i) {
            const double middle = 0.5 * (low + high);
            if (curve.LengthBetween(part.t0, middle) < length)
                low = middle;
            else
                high = middle;
        }
        return 0.5 * (low + high);
    }

    std::vector<GeoSeg> parts;
    std::vector<double> before;
    double total = 0.0;
};

std::vector<TabPlace> SpreadTabs(const GeoSeg& piece, const GeoVec3& click, int count, double sign) {
    std::vector<TabPlace> places;
    const LengthWalk walk(piece);
    const double length = walk.Total();
    // Written as a negated comparison so that a length that is not a number also gives no places.
    // It also keeps the division and the fmod below away from zero.
    if (!(length > 0.0) || count < 1)
        return places;
    const double step = length / count;
    const double start = piece.Curve().LengthBetween(piece.t0, piece.NearestParameter(click));
    for (int k = 0; k < count; ++k) {
        // The fmod carries places beyond the end of the piece round to its start. On a piece 100
        // long with the click at 30 and a count of 4 the step is 25 and the places lie at 30, 55,
        // 80 and 5.
        TabPlace place = walk.At(std::fmod(start + k * step, length));
        place.direction = place.direction * sign;
        places.push_back(place);
    }
    return places;
}

// Gives 1 when the inside answer of the set code and the orientation of the contour agree and -1
// when they differ. SpreadTabs multiplies each tangent by it, so all tabs of one contour are
// turned the same way.
double DirectionSign(GObject& contour) {
    return GCNCSetIsInsideOf(&contour) == GCNCContourOrientation(contour) ? 1.0 : -1.0;
}

// The set, its contour under the click and the contour piece nearest the click.
struct TabTarget {
    CNCContourPoint at;
    CNCContourAt found;
    GeoSeg piece;
};

TabTarget TargetAt(GKernova& modeler, const InputPoint& input) {
    TabTarget target{CNCToolContourPoint(modeler, input), {}, {}};
    target.found = CNCFindSetContourAt(modeler, target.at.point);
    // Without a set the piece stays empty. DrawTargetPiece then draws the segment under the cursor
    // instead, and the callers test found.set before they make a tab.
    if (target.found.set) {
        double distance = kSearchDistance;
        target.piece = GCNCSetNearestContourSegment(*target.found.set, target.at.point, distance);
    }
    return target;
}

// Shows in advance what a click would do: the piece of the set in green where a set was found,
// otherwise the segment under the cursor in red.
void DrawTargetPiece(GDevice& device, const TabTarget& target) {
    GDeviceSetPreviewPen(device, 16);
    device.SetLineWidth(kTabPreviewWidth);
    device.SetColour(target.found.set ? kSetPieceColour : kNoSetColour);
    device.DrawSegment(target.found.set ? target.piece : target.at.segment);
}

// The tab lives for this one drawing and does not enter the model, so it needs no new id and a
// preview changes nothing in the drawing.
void DrawTemporaryTab(GDevice& device, CNCTabKind kind, const GeoVec3& at, const GeoVec3& direction) {
    std::unique_ptr<GCNCTab> tab;
    if (kind == CNCTabKind::Beam)
        tab = std::make_unique<GCNCBeamTab>(at, direction, "T");
    else
        tab = std::make_unique<GCNCMillTab>(at, direction, "T");
    tab->Draw(device);
}

void TabEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick kind) {
    if (kind == ToolClick::Replay || click != 1)
        return;
    GCNCKernova* cnc = GKernovaAsCNC(&modeler);
    const TabTarget target = TargetAt(modeler, input);
    CNCTabKind tabKind = CNCToolMemoryOf(modeler).tabKind;
    if (target.found.contour && target.found.set) {
        // The id is taken before the change begins and the contour and its set are looked up again
        // afterwards. The object pointers in target are not used past BeginChange; the click point
        // is a plain value and stays usable.
        const uint64_t contourId = target.found.contour->GetId();
        modeler.BeginChange();
        GObject* contour = modeler.FindObjectById(contourId);
        GCNCSet* set = GCNCSetOwning(contour);
        if (contour && set) {
            tabKind = KindOfSet(set);
            // Must run before the fields are read below. If they still show the other kind they
            // are rebuilt from the drawing's remembered dimensions, so a beam radius is not taken
            // for a milling form.
            TabToolSetValues(modeler, tabKind, false);
            const GeoVec3 direction = GCNCTabPositionOnObject(*contour, target.at.point);
            GObject* placed = modeler.AddObjectToList(set, MakeTab(tabKind, target.at.point, direction));
            if (auto* tab = GObjectAs<GCNCTab>(placed)) {
                // The tab is first put into the set and then given its box and dimensions, through
                // the pointer AddObjectToList returned; the box needs the parent.
                UpdateBox(*tab);
                ApplyFields(*tab, FieldsOf(modeler.View().CurrentToolValues()));
            }
        }
    }
    // Also runs when the click hit no set: the entered values are then remembered under the kind
    // the tools offered last.
    if (cnc)
        Remember(*cnc, tabKind, FieldsOf(modeler.View().CurrentToolValues()), false);
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void MultiTabEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick kind) {
    if (kind == ToolClick::Replay || click != 1)
        return;
    GCNCKernova* cnc = GKernovaAsCNC(&modeler);
    const TabTarget target = TargetAt(modeler, input);
    CNCTabKind tabKind = CNCToolMemoryOf(modeler).tabKind;
    // Spreading needs a real contour piece as well, where the single tab manages with the contour
    // and the click point.
    if (target.found.contour && target.found.set && target.piece.IsValid()) {
        const uint64_t contourId = target.found.contour->GetId();
        modeler.BeginChange();
        GObject* contour = modeler.FindObjectById(contourId);
        GCNCSet* set = GCNCSetOwning(contour);
        if (contour && set) {
            tabKind = KindOfSet(set);
            TabToolSetValues(modeler, tabKind, true);
            // Read once, after the fields fit the kind of the set, so that every tab of the group
            // gets the same dimensions and the number comes from the same entry.
            const TabFields fields = FieldsOf(modeler.View().CurrentToolValues());
            std::unique_ptr<GObject> group;
            if (tabKind == CNCTabKind::Beam)
                group = GCNCBeamMTab("").CloneWithNewId(false);
            else
                group = GCNCMillMTab("").CloneWithNewId(false);
            group->SetState(GSF_EXPANDED, false);
            // The empty group goes into the set first and the tabs are then added to the placed
            // group, since the local pointer has given its object away.
            GObject* placedGroup = modeler.AddObjectToList(set, std::move(group));
            auto* tabs = GObjectAs<GCNCMTab>(placedGroup);
            const std::vector<TabPlace> places =
                SpreadTabs(target.piece, target.at.point, TabCountOf(fields.count), DirectionSign(*contour));
            for (const TabPlace& place : places) {
                GObject* placed =
                    modeler.AddObjectToList(tabs, MakeTab(tabKind, place.position, place.direction));
                if (auto* tab = GObjectAs<GCNCTab>(placed)) {
                    UpdateBox(*tab);
                    ApplyFields(*tab, fields);
                }
            }
        }
    }
    if (cnc)
        Remember(*cnc, tabKind, FieldsOf(modeler.View().CurrentToolValues()), true);
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void TabPreview(GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device)
        return;
    const TabTarget target = TargetAt(modeler, input);
    DrawTargetPiece(*device, target);
    if (!target.found.contour || !target.found.set)
        return;
    const CNCTabKind kind = KindOfSet(target.found.set);
    DrawTemporaryTab(*device, kind, target.at.point,
                     GCNCTabPositionOnObject(*target.found.contour, target.at.point));
    // Moving from a milling set onto a beam set swaps the fields here, before any click. Over sets
    // of one kind the call changes nothing, which keeps what the user is typing.
    TabToolSetValues(modeler, kind, false);
}

void MultiTabPreview(GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device)
        return;
    const TabTarget target = TargetAt(modeler, input);
    if (!target.found.contour || !target.found.set) {
        // With nothing to spread tabs on, the single preview does the drawing; it finds no set
        // either and stops after the marked piece.
        TabPreview(modeler, input, device);
        return;
    }
    DrawTargetPiece(*device, target);
    const CNCTabKind kind = KindOfSet(target.found.set);
    // An empty number of 0 still shows one tab, as TabCountOf gives at least 1.
    const int count = TabCountOf(input.values.value[3]);
    for (const TabPlace& place :
         SpreadTabs(target.piece, target.at.point, count, DirectionSign(*target.found.contour)))
        DrawTemporaryTab(*device, kind, place.position, place.direction);
    TabToolSetValues(modeler, kind, true);
}

void InstallTabTool(GKernova& modeler, ToolMode mode, void (*self)(GKernova&, ToolMode), ToolEventFn event,
                    ToolPreviewFn preview) {
    modeler.View().StartTool(mode, self);
    modeler.View().SetToolEventCallback(std::move(event));
    modeler.View().SetToolPreviewCallback(std::move(preview));
    modeler.SetPickFilter(kPickCutContours, 0);
}

} // namespace

int TabCountOf(double typed) {
    // The negated test also sends a value that is not a number to 1. The limit is applied before
    // the conversion, so a huge entry cannot overflow the int: 0.4 gives 1, 7.9 gives 7 and 250
    // gives 100.
    if (!(typed >= 1.0))
        return 1;
    return static_cast<int>(std::min(typed, static_cast<double>(kMaxTabsPerGroup)));
}

void TabToolSetValues(GKernova& modeler, CNCTabKind kind, bool withCount) {
    GCNCKernova* cnc = GKernovaAsCNC(&modeler);
    if (!cnc)
        return;
    CNCToolMemory& memory = CNCToolMemoryOf(modeler);
    // The test needs both parts: a remembered kind alone says nothing about a tool that has just
    // started with empty fields. The start functions empty the fields first, which gets them past
    // this return.
    if (memory.tabKind == kind && modeler.View().HasToolValues())
        return;
    const std::string width(gTextNumericWidth.Text());
    if (kind == CNCTabKind::Beam) {
        modeler.View().SetToolValues(
            ToolValues::Make({{2, width, 1, cnc->tabWidth},
                              {2, std::string(gTextNumOverhang.Text()), 1, cnc->tabOverhang},
                              {2, std::string(gTextNumericRadius.Text()), 1, cnc->tabRadius}}));
    } else {
        modeler.View().SetToolValues(ToolValues::Make(
            {{2, width, 1, cnc->tabWidth},
             {2, std::string(gTextNumericHeight.Text()), 1, cnc->tabHeight},
             {2, std::string(gTextNumTabForm.Text()), 0, static_cast<double>(cnc->tabForm)}}));
    }
    // The number follows the three dimensions as field 3 for both kinds, so it is written into the
    // fields after they have been set.
    if (withCount) {
        ToolValues& values = modeler.View().CurrentToolValues();
        values.lock[3] = 2;
        values.label[3] = gTextNumericNumber.Text();
        values.valueKind[3] = 0;
        values.value[3] = cnc->tabCount;
    }
    // Recorded after the fields have been built, so that the next call can compare against the
    // kind they really show.
    memory.tabKind = kind;
}

void StartTabTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    InstallTabTool(modeler, mode, StartTabTool, TabEvent, TabPreview);
    // The fields are made afresh for the kind the drawing offers now.
    modeler.View().SetToolValues(ToolValues::Empty());
    TabToolSetValues(modeler, CNCToolMemoryOf(modeler).tabKind, false);
}

void StartMultiTabTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    InstallTabTool(modeler, mode, StartMultiTabTool, MultiTabEvent, MultiTabPreview);
    modeler.View().SetToolValues(ToolValues::Empty());
    // The multiple tab tool starts with milling fields whatever kind was offered before; the
    // preview changes them once the cursor is over a beam set.
    TabToolSetValues(modeler, CNCTabKind::Mill, true);
}

// Acts on the present selection and ends in the same call, so it installs no callbacks or pick
// filter. With an empty selection it ends without a change.
void StartGroupTabsTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartGroupTabsTool);
    if (modeler.SelectionNotEmpty())
        GroupSelectedTabs(modeler);
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}
