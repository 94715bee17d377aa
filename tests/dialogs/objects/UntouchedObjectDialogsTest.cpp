// Every object dialog the dispatcher opens, opened on an object as the dispatcher opens it and
// confirmed without an edit: the object comes back byte for byte as it went in, with values no
// field can show exactly and values at the ends of what the fields take.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "app/document/ObjectDialogTable.h"
#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/RegisterCncDialogs.h"
#include "dialogs/objects/CDialogTextEdit.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/sheet/GFrame.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/symbols/GEdgeSym.h"
#include "drafting/symbols/GFormTol.h"
#include "drafting/symbols/GRoughness.h"
#include "drafting/symbols/GTolTarget.h"
#include "drafting/text/GFont.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GImage.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GSpline.h"
#include "model/ProgramOptions.h"
#include "shapes/FormLimits.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRack.h"
#include "shapes/GRect.h"
#include "shapes/GRing.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GSprocket.h"
#include "shapes/GSpur.h"
#include "shapes/GTrapez.h"
#include "shapes/GearProfile.h"
#include "tests/dialogs/cnc/ToolTableScope.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/SavedValue.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A value with more decimals than any field shows.
constexpr double kOdd = 1.0 / 3.0;
// Far out, where four decimals are more digits than a double holds.
constexpr double kFar = 1.0e12 + 1.0 / 7.0;
// Below what four decimals show: the field shows 0.0000.
constexpr double kTiny = 1.0e-9;

// Puts a point in the plane z = 0, so the cases can be written in two coordinates.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// Gives the object's record as text. The test calls it once before the dialog and once after, with
// the same arguments both times, so a difference between the two texts comes from the object and
// not from how it was written.
std::string Written(GObject& object) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

// Points with odd coordinates, one of them far out.
std::vector<GeoVec3> OddPoints(int count) {
    // For a count of 5 the first four points are about (0.33, 1e-9), (10.33, 5.33), (20.33, 1e-9)
    // and (30.33, 5.33). The x steps by 10 and the y alternates, so neighbouring points never
    // coincide.
    std::vector<GeoVec3> points;
    for (int i = 0; i < count; ++i)
        points.push_back(P(10 * i + kOdd, (i % 2 == 0 ? kTiny : 5 + kOdd)));
    // Replaces the last point rather than adding one, so the result still has `count` points. The
    // count must be at least 1, because back() on an empty vector is undefined.
    points.back() = P(kFar, -kFar);
    return points;
}

// The closed outline through the four corners.
std::unique_ptr<GLoop> LoopThrough(const std::array<GeoVec3, 4>& corners, const char* name) {
    // The modulo in the loop below closes the outline: the side from corner 3 ends at corner (3 +
    // 1) % 4 = 0. Both neighbouring sides take the same corner value, so they meet exactly, even
    // at coordinates far out.
    std::vector<GeoSeg> sides;
    for (size_t i = 0; i < corners.size(); ++i)
        sides.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return std::make_unique<GLoop>(sides, name);
}

// An operator over an odd square.
template <class Op> std::unique_ptr<GObject> OverOddSquare(const char* name) {
    // Op must be constructible from a name alone, so the operator's own settings stay as that
    // constructor leaves them and only the outline it owns has odd numbers. The result is handed
    // out as a GObject; a case that wants a setter has to cast back to Op.
    auto op = std::make_unique<Op>(name);
    op->InsertOwnedAfter(
        LoopThrough({P(kOdd, kTiny), P(10 + kOdd, 0), P(10 + kOdd, 10 + kOdd), P(0, 10 + kOdd)}, "square"));
    return op;
}

// The profile shared by the spur, ring and rack cases. Its values are the defaults derived from
// 1.333..., so what follows from that number is odd as well.
GearProfile OddProfile() {
    GearProfile profile;
    GearProfileSetDefaults(profile, 1 + kOdd);
    return profile;
}

// A font with values no field shows exactly and values at the ends of what the fields take.
GFont OddFont(const char* face) {
    // The float casts matter for the comparison: a third held as float is about 0.33333334, not
    // the double 0.33333333..., and it is this stored value that has to survive the dialog.
    GFont font(face);
    font.height = static_cast<float>(kOdd);
    font.scalex = 0.7f;
    font.spacex = static_cast<float>(-kOdd);
    font.linespace = 1.3f;
    font.slant = 89.0f;
    font.tangle = static_cast<float>(kOdd);
    font.alignh = 2;
    font.alignv = 32;
    return font;
}

// The constructor used here takes neither teeth nor pitch, so both are set afterwards.
std::unique_ptr<GObject> PulleyOf(uint32_t teeth, double pitch) {
    auto pulley = std::make_unique<GPulley>(GeoAxesFromAngle({kOdd, -kOdd, 0}, kOdd), "p");
    (void)pulley->SetParams(teeth, pitch); // a count above the cap is refused, and kept
    return pulley;
}

std::unique_ptr<GObject> HoleCircleOf(uint32_t count) {
    auto holes =
        std::make_unique<GHoleCircle>(GeoAxesFromAngle({kOdd, 2, 0}, kOdd), 20 + kOdd, 2 + kOdd, "c");
    // The parameters are changed in a copy and set back whole, so the radius and the other values
    // keep what the constructor gave them and `num` alone is out of the ordinary.
    GHoleCircle::Params params = holes->GetParams();
    params.num = count;
    (void)holes->SetParams(params); // a count above the cap is refused, and kept
    return holes;
}

// Works as HoleCircleOf does: a valid row of holes is built first, then its count alone is
// replaced, by 0 or by 2,000,000 in the cases below.
std::unique_ptr<GObject> HoleLineOf(uint32_t count) {
    auto holes = std::make_unique<GHoleLine>(P(kOdd, kOdd), P(20 + kOdd, 3 * kOdd), 2 + kOdd, "h");
    GHoleLine::Params params = holes->GetParams();
    params.num = count;
    (void)holes->SetParams(params);
    return holes;
}

// The corner count goes straight into the constructor. It is signed, so -5 arrives as a negative
// number and not as a huge one.
std::unique_ptr<GObject> PolygonOf(int32_t corners) {
    return std::make_unique<GPolygon>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), corners, 10 + kOdd, "p");
}

// Built with 5 lobes first and given the wanted count afterwards, so that the radii and the
// position are those of an ordinary profile whatever `lobes` is.
std::unique_ptr<GObject> PolylobOf(int32_t lobes) {
    auto profile = std::make_unique<GPolylob>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 5, 15 + kOdd, 10 + kOdd,
                                              2 + kOdd, "p");
    GPolylob::Params params = profile->GetParams();
    params.num = lobes;
    (void)profile->SetParams(params);
    return profile;
}

// In radians, about 1.5708, as the lead's angles are held.
constexpr double kRightAngle = std::numbers::pi / 2;

// A beam lead with values no field shows exactly; with `same`, its lead-out as a file written
// with "same as Lead In" holds it, the lead-in's.
std::unique_ptr<GCNCBeamLead> BeamLeadOf(bool same) {
    // The concrete type is returned, not GObject, so that the cases can overwrite single fields of
    // the finished lead. With `same` the lead-out is 0.33, 2.33 and 1e-9, copied from the lead-in;
    // without it, it is 1.33, about 1e12 and 3.33, so that no lead-out value equals its lead-in
    // counterpart.
    auto lead = std::make_unique<GCNCBeamLead>(P(kOdd, kFar));
    lead->SetName("lead");
    lead->angIn = kOdd;
    lead->lenIn = 2 + kOdd;
    lead->radIn = kTiny;
    lead->overlap = -kOdd;
    lead->symmetry = same;
    lead->angOut = same ? lead->angIn : 1 + kOdd;
    lead->lenOut = same ? lead->lenIn : kFar;
    lead->radOut = same ? lead->radIn : 3 + kOdd;
    return lead;
}

// The dialog the dispatcher opens for the template: an object dialog or one of the CNC dialogs.
std::unique_ptr<ObjectEditDialog> OpenAsTheDispatcher(DriverDrawing& drawing, int templateId,
                                                      std::unique_ptr<GObject> object) {
    // A registry of its own, filled by the two registration functions on each call, so the lookup
    // doesn't depend on what another test has put into the program's registry. The factory pointer
    // found in it is used before the registry goes out of scope.
    ObjectDialogRegistry registry;
    RegisterObjectDialogs(registry);
    RegisterCncDialogs(registry);
    const ObjectDialogFactory* factory = registry.Find(templateId);
    // EXPECT and not ASSERT, because a gtest ASSERT leaves with a plain return and can't stand in
    // a function that returns a value. That is why the next line checks the pointer again.
    EXPECT_NE(factory, nullptr) << templateId;
    // Ownership of the object passes to the factory. Without a factory the object is destroyed
    // here and the caller gets a null dialog.
    return factory ? (*factory)(drawing.model, std::move(object)) : nullptr;
}

// `make` is run when the case's turn comes, not when the table is built, so one object exists at a
// time and no case can touch another's.
struct Case {
    const char* what;
    std::function<std::unique_ptr<GObject>()> make;
    int okId = 0; // the button that confirms the dialog; 0 for its default button
};

} // namespace

// For each case the object is built, its record is taken as text, the dialog is looked up by the
// object's own class row and confirmed, and the record of the object that comes back is compared
// with the first text. A dialog that reads its fields back on OK fails here: 0.333333... would
// return as 0.3333.
TEST(UntouchedObjectDialogs, AnUntouchedOkWritesNothingAndKeepsEveryValueExactly) {
    const UiLanguageScope language(1);
    const Case cases[] = {
        {"a line with odd ends",
         [] { return std::make_unique<GLine>(P(kOdd, -kOdd), P(7 * kOdd, kTiny), "l"); }},
        {"a line far out", [] { return std::make_unique<GLine>(P(-kFar, kFar), P(kFar, kFar + 1), "l"); }},
        {"a line of almost no length",
         [] { return std::make_unique<GLine>(P(kOdd, kOdd), P(kOdd + kTiny, kOdd), "l"); }},
        {"an odd arc",
         [] {
             // The ends are not equally far from the centre: the start is about 10.17 away and the
             // end about 9.67. The arc that comes of this is what the dialog must hand back.
             return std::make_unique<GArc>(GeoSegMakeArcCenterStartEnd(P(kOdd, 2 * kOdd), P(10 + kOdd, 2.5),
                                                                       P(kOdd, 10 + kOdd), {0, 0, 1}),
                                           "a");
         }},
        {"an arc far out",
         [] {
             // Around 1e12 neighbouring doubles are about 0.00012 apart, so an arc of radius 3 has
             // its centre and ends on a coarse grid. Working the ends out again from a shown
             // radius and angle could easily land on a neighbouring value.
             return std::make_unique<GArc>(
                 GeoSegMakeArcCenterStartEnd(P(kFar, kFar), P(kFar + 3, kFar), P(kFar, kFar + 3), {0, 0, 1}),
                 "a");
         }},
        {"an odd rectangle",
         [] { return std::make_unique<GRect>(P(kOdd, kTiny), P(40 + kOdd, 7 * kOdd), "r"); }},
        {"a rectangle far out", [] { return std::make_unique<GRect>(P(-kFar, -kFar), P(kFar, kFar), "r"); }},
        {"a triangle, the fewest corners",
         [] {
             return std::make_unique<GPolygon>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 3, 10 + kOdd, "p");
         }},
        {"an odd trapezoid",
         [] {
             return std::make_unique<GTrapez>(P(kOdd, 0), P(30 + kOdd, kTiny), P(20 + kOdd, 10 + kOdd), "t");
         }},
        {"an odd sector",
         [] {
             return std::make_unique<GSector>(P(kOdd, kOdd), P(5 + kOdd, kOdd), P(kOdd, 5 + kOdd), gUnitZ,
                                              "s");
         }},
        {"an odd cap",
         [] { return std::make_unique<GCirCap>(P(kOdd, 0), P(5, 5 + kOdd), P(10 + kOdd, kTiny), "c"); }},
        {"an odd polylob",
         [] {
             return std::make_unique<GPolylob>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 5, 15 + kOdd, 10 + kOdd,
                                               2 + kOdd, "p");
         }},
        {"an odd hole line",
         [] { return std::make_unique<GHoleLine>(P(kOdd, kOdd), P(20 + kOdd, 3 * kOdd), 2 + kOdd, "h"); }},
        {"an odd hole circle",
         [] {
             return std::make_unique<GHoleCircle>(GeoAxesFromAngle({kOdd, 2, 0}, kOdd), 20 + kOdd, 2 + kOdd,
                                                  "c");
         }},
        {"an odd point", [] { return std::make_unique<GPoint>(P(kOdd, -kFar), "p"); }},
        {"an odd guide circle", [] { return std::make_unique<GCircle>(P(kOdd, kFar), 10 + kOdd, "c"); }},
        {"an odd guide line", [] { return std::make_unique<GStraight>(P(kOdd, kTiny), P(kOdd, 1), "s"); }},
        {"an odd centre line", [] { return std::make_unique<GCenter>(P(kOdd, kOdd), P(kOdd, -kFar), "x"); }},
        {"an odd ellipse arc",
         [] {
             return std::make_unique<GEllipse>(
                 GeoSegMakeEllipseArcXY(kOdd, -kOdd, kOdd, 7 + kOdd, 3 + kOdd, 0.0, kTiny, 2 + kOdd), "e");
         }},
        {"an odd bezier",
         [] {
             return std::make_unique<GBezier>(P(kOdd, 0), P(10 + kOdd, 20), P(30, 20 + kOdd), P(40, kTiny),
                                              "b");
         }},
        {"an odd spline", [] { return std::make_unique<GSpline>(OddPoints(5), 0, "s"); }},
        {"an odd approximating spline", [] { return std::make_unique<GSpline>(OddPoints(5), 1, "s"); }},
        {"an odd local spline", [] { return std::make_unique<GSpline>(OddPoints(5), 2, "s"); }},
        // A type beyond the list's entries, as a file may hold it.
        {"a spline of a type the list has no entry for",
         [] { return std::make_unique<GSpline>(OddPoints(5), 3, "s"); }},
        {"an odd polyline", [] { return std::make_unique<GPolyline>(OddPoints(7), "p"); }},
        {"a closed odd polyline",
         [] {
             // Six points plus a copy of the first make seven, with the first and last equal to
             // the last bit. The far point is now the last but one, so the closing side runs back
             // from about 1e12.
             std::vector<GeoVec3> points = OddPoints(6);
             points.push_back(points.front());
             return std::make_unique<GPolyline>(points, "p");
         }},
        {"a polyline of two points", [] { return std::make_unique<GPolyline>(OddPoints(2), "p"); }},
        {"an odd oblong",
         [] {
             return std::make_unique<GOblong>(P(kOdd, kTiny), P(20 + kOdd, 0), false, "o", 2 + kOdd,
                                              3 + kOdd);
         }},
        {"a blank on no outline", [] { return std::make_unique<GCNCBlank>(0, nullptr, "blank"); }},
        {"an odd origin", [] { return std::make_unique<GCNCOrigin>(P(kOdd, -kFar), "G59.3", "o"); }},
        {"an odd start", [] { return std::make_unique<GCNCBegin>(P(kOdd, kFar), "start"); }},
        {"an odd clone", [] { return std::make_unique<GClone>(P(kOdd, kFar), 987654321, "k"); }},
        {"odd spokes",
         [] {
             return std::make_unique<GSpokes>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 10 + kOdd, 30 + kOdd,
                                              3 + kOdd, 4 + kOdd, kOdd, "s");
         }},
        {"an odd sprocket",
         [] {
             return std::make_unique<GSprocket>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 3 + kOdd, "s");
         }},
        {"an odd pulley",
         [] {
             return std::make_unique<GPulley>(GeoAxesFromAngle({kOdd, kFar, 0}, kOdd), "p");
         }},
        {"a pulley of the fewest teeth and the widest profile", [] { return PulleyOf(12, 8.0); }},
        {"a pulley of the most teeth built", [] { return PulleyOf(kMaxCreatedCount, 5.0); }},
        {"a pulley of one tooth more than is built", [] { return PulleyOf(kMaxCreatedCount + 1, 3.0); }},
        {"a pulley of more teeth than the field takes",
         [] { return PulleyOf(std::numeric_limits<uint32_t>::max(), 3.0); }},
        {"an odd TrueType text",
         [] {
             return std::make_unique<GTTText>(GeoAxesFromAngle({kOdd, 2, 0}, kOdd), "Quill", "t");
         },
         kTextOk},
        {"an odd vector text",
         [] {
             // The text has a letter outside ASCII and a line break, and both must come back from
             // the dialog as the same bytes. The dialog is confirmed by its own button id,
             // kTextOk, as in the other text cases.
             return std::make_unique<GVText>(GeoAxesFromAngle({-kFar, kOdd, 0}, kOdd), "Ström\nmar", "v");
         },
         kTextOk},
        {"a TrueType text with an odd font",
         [] {
             return std::make_unique<GTTText>(OddFont("Arial"), GeoAxesFromAngle({kOdd, 2, 0}, -kOdd),
                                              "Quill\nmar", "t");
         },
         kTextOk},
        {"a vector text with an odd font",
         [] {
             // Takes the slant to the other end of its range, -89 against the 89 of OddFont, and
             // puts the constant kFollowPath where OddFont has an angle of a third, so this case
             // covers the marker and the one before it the number.
             GFont font = OddFont("");
             font.slant = -89.0f;
             font.tangle = GFont::kFollowPath;
             return std::make_unique<GVText>(font, GeoAxesFromAngle({kOdd, kFar, 0}, kOdd), "Q", "v");
         },
         kTextOk},
        {"a group",
         [] {
             auto group = std::make_unique<GGroup>("g");
             group->InsertOwnedAfter(std::make_unique<GLine>(P(kOdd, 0), P(1, kOdd), "l"));
             return group;
         }},
        {"an odd loop",
         [] {
             // Here the far coordinates lie inside a loop: two of the four corners are at x of
             // about 1e12, the other two within 11 of the origin.
             return LoopThrough({P(kOdd, kTiny), P(kFar, 0), P(kFar, kFar), P(0, 10 + kOdd)}, "loop");
         }},
        {"a union", [] { return OverOddSquare<GOpAdd>("union"); }},
        {"a thickening", [] { return OverOddSquare<GOpThick>("thick"); }},
        {"a wall", [] { return OverOddSquare<GOpWall>("wall"); }},
        {"a fillet", [] { return OverOddSquare<GOpFillet>("fillet"); }},
        {"a scaling", [] { return OverOddSquare<GOpScale>("scale"); }},
        {"a mirror", [] { return OverOddSquare<GOpMirror>("mirror"); }},
        {"an extract", [] { return OverOddSquare<GOpExtract>("extract"); }},
        {"a linear pattern", [] { return OverOddSquare<GOpLinPatt>("pattern"); }},
        {"a rotary pattern", [] { return OverOddSquare<GOpRotPatt>("rotary"); }},
        {"a circuit", [] { return OverOddSquare<GOpCircuit>("circuit"); }},
        {"a circuit path", [] { return OverOddSquare<GOpCircuitPath>("path"); }},
        {"a circuit bore", [] { return OverOddSquare<GOpCircuitBore>("bore"); }},
        {"an odd spur gear",
         [] {
             return std::make_unique<GSpur>(OddProfile(), 21, GeoAxesFromAngle({kOdd, 0, 0}, kOdd), "g");
         }},
        {"an odd ring gear",
         [] {
             return std::make_unique<GRing>(OddProfile(), 40, GeoAxesFromAngle({kOdd, 0, 0}, kOdd), "r",
                                            30 + kOdd);
         }},
        {"an odd rack",
         [] {
             return std::make_unique<GRack>(OddProfile(), 6, GeoAxesFromAngle({kOdd, 0, 0}, kOdd), "k",
                                            5 + kOdd);
         }},
        {"an odd airfoil",
         [] {
             return std::make_unique<GAirfoil>("Wedge", GeoAxesFromAngle({kOdd, 4, 0}, kOdd), "a");
         }},
        {"an odd picture",
         [] {
             return std::make_unique<GImage>(GeoAxesFromAngle({kOdd, -kFar, 0}, kOdd), 20 + kOdd, "none.png",
                                             "i");
         }},
        {"a length dimension", [] { return std::make_unique<GDimLen>(); }},
        {"an odd note",
         [] {
             const GeoVec3 points[] = {P(kOdd, kTiny), P(10 + kOdd, 5 + kOdd)};
             return std::make_unique<GDimNote>(points, "n");
         }},
        {"a roughness symbol", [] { return std::make_unique<GRoughness>("r"); }},
        {"an edge symbol", [] { return std::make_unique<GEdgeSym>("e"); }},
        {"a datum target", [] { return std::make_unique<GTolTarget>("d"); }},
        {"a form tolerance", [] { return std::make_unique<GFormTol>("f"); }},
        {"a hatch", [] { return std::make_unique<GHatch>("h"); }},
        {"a drawing frame", [] { return std::make_unique<GFrame>("f"); }},
        {"an odd mill lead",
         [] {
             auto lead = std::make_unique<GCNCMillLead>(P(kOdd, kFar), "lead");
             lead->lenIn = 5 + kOdd;
             // With four decimals this offset shows as 0.0000. If OK took the value from the
             // field's text, 1e-9 would become 0.
             lead->offIn = kTiny;
             lead->lenOut = 4 + kOdd;
             lead->offOut = kOdd;
             lead->overlap = 2 + kOdd;
             return lead;
         }},
        {"an odd mill tab",
         [] {
             auto tab = std::make_unique<GCNCMillTab>(P(kOdd, kFar), GeoVec3{1, 0, 0}, "tab");
             tab->width = 4 + kOdd;
             tab->height = kTiny;
             return tab;
         }},
        {"an odd mill tab group",
         [] {
             // The group has a width and height of its own, 4.33 and 2.33, beside those of the tab
             // it owns, which stay as the tab's constructor sets them.
             auto tabs = std::make_unique<GCNCMillMTab>("tabs");
             tabs->width = 4 + kOdd;
             tabs->height = 2 + kOdd;
             tabs->InsertOwnedAfter(std::make_unique<GCNCMillTab>(P(kOdd, 0), GeoVec3{1, 0, 0}, "t"));
             return tabs;
         }},
        // Counts a file may hold beyond what the count fields take.
        {"a spur gear of more teeth than the field takes",
         [] {
             // Two thousand million is far above any field's limit and still fits a signed 32-bit
             // integer, whose largest value is 2,147,483,647, so the count itself is held without
             // overflow.
             return std::make_unique<GSpur>(OddProfile(), 2'000'000'000, GeoAxesFromAngle({kOdd, 0, 0}, kOdd),
                                            "g");
         }},
        {"a sprocket of more teeth than the field takes",
         [] {
             auto sprocket = std::make_unique<GSprocket>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 3 + kOdd, "s");
             // Only `z` is replaced in the copy; the other sprocket values stay those of the
             // constructor.
             SprocketParams params = sprocket->GetParams();
             params.z = 2'000'000'000;
             (void)sprocket->SetParams(params);
             return sprocket;
         }},
        {"spokes of more spokes than the field takes",
         [] {
             auto spokes = std::make_unique<GSpokes>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 10 + kOdd,
                                                     30 + kOdd, 3 + kOdd, 4 + kOdd, kOdd, "s");
             GSpokes::Params params = spokes->GetParams();
             // The largest unsigned 32-bit count, 4,294,967,295. Taken through a signed 32-bit
             // number it would turn into -1, so this also shows whether the count is carried over
             // without such a conversion.
             params.num = std::numeric_limits<uint32_t>::max();
             (void)spokes->SetParams(params);
             return spokes;
         }},
        {"a hole circle of no holes", [] { return HoleCircleOf(0); }},
        {"a hole circle of more holes than the field takes", [] { return HoleCircleOf(2'000'000); }},
        {"a hole line of no holes", [] { return HoleLineOf(0); }},
        {"a hole line of more holes than the field takes", [] { return HoleLineOf(2'000'000); }},
        {"a polygon of a negative corner count", [] { return PolygonOf(-5); }},
        {"a linear pattern of a negative count",
         [] {
             auto op = OverOddSquare<GOpLinPatt>("pattern");
             // OverOddSquare hands out a GObject, so the cast goes back to the type named in the
             // line above. The two types must stay the same, since a static_cast doesn't check
             // them.
             static_cast<GOpLinPatt&>(*op).SetCount(-3);
             return op;
         }},
        {"a rotary pattern of more copies than the field takes",
         [] {
             auto op = OverOddSquare<GOpRotPatt>("rotary");
             // As with the spokes, the largest unsigned count; the signed count of the linear
             // pattern above is tried with a negative number instead.
             static_cast<GOpRotPatt&>(*op).SetCount(std::numeric_limits<uint32_t>::max());
             return op;
         }},
        {"a polylob of a negative lobe count", [] { return PolylobOf(-5); }},
        {"a polylob of more lobes than the field takes", [] { return PolylobOf(2'000'000'000); }},
        {"a polygon of more corners than the field takes", [] { return PolygonOf(2'000'000'000); }},
        {"an odd beam lead", [] { return BeamLeadOf(false); }},
        {"an odd beam lead with its lead-out the same", [] { return BeamLeadOf(true); }},
        {"a beam lead of right angles and no overlap set",
         [] {
             auto lead = BeamLeadOf(false);
             // Both ends of the range a typed angle is held to, +1.5708 for the lead-in and
             // -1.5708 for the lead-out, so a limit check that is off by a rounding error would
             // show.
             lead->angIn = kRightAngle;
             lead->angOut = -kRightAngle;
             lead->overlap = CNCUndefined;
             lead->radIn = 0.0;
             return lead;
         }},
        {"a beam lead beyond the fields' ranges",
         [] {
             // Starts from the odd lead and moves five values out of range. An angle of 3.0 is
             // well past 1.5708: a dialog that limits values while it fills its fields would hand
             // back 1.5708 and change the record without any edit.
             auto lead = BeamLeadOf(false);
             lead->angIn = 3.0; // beyond the right angle a typed angle is held to
             lead->angOut = -3.0;
             lead->lenIn = -2 - kOdd; // a length the field shows as "- ? -"
             lead->radOut = -kTiny;
             lead->lenOut = CNCUndefined;
             return lead;
         }},
        {"a beam tab of a negative width",
         [] {
             // The width and radius are negative and the overhang is about 1e12, so none of the
             // three is a number a user would be expected to type, yet each has to be kept.
             auto tab = std::make_unique<GCNCBeamTab>(P(kOdd, 0), GeoVec3{0, 1, 0}, "tab");
             tab->width = -kOdd;
             tab->overhang = kFar;
             tab->radius = -kFar;
             return tab;
         }},
        {"an odd beam tab",
         [] {
             // The direction is not of unit length; (0.33, 1, 0) is about 1.054 long. The first
             // record is taken after construction, so what the constructor makes of the direction
             // is already in it.
             auto tab = std::make_unique<GCNCBeamTab>(P(kOdd, kFar), GeoVec3{kOdd, 1, 0}, "tab");
             tab->width = 4 + kOdd;
             tab->overhang = -kTiny;
             tab->radius = kOdd;
             return tab;
         }},
        {"a beam tab with nothing set",
         [] {
             // Built from a name alone, without position or direction. Overhang and radius hold
             // the CNCUndefined marker, which must come back as the marker and not as a number;
             // the width of 1e-9 is a number, though a field of four decimals shows it as zero.
             auto tab = std::make_unique<GCNCBeamTab>("tab");
             tab->width = kTiny;
             tab->overhang = CNCUndefined;
             tab->radius = CNCUndefined;
             return tab;
         }},
        {"an odd beam tab group",
         [] {
             // The group's own three values are odd, while the tab inside keeps its constructor's
             // width, overhang and radius, so mixing up group and member would change the record.
             auto tabs = std::make_unique<GCNCBeamMTab>("tabs");
             tabs->width = kFar;
             tabs->overhang = kOdd;
             tabs->radius = -kOdd;
             tabs->InsertOwnedAfter(std::make_unique<GCNCBeamTab>(P(kOdd, 0), GeoVec3{1, 0, 0}, "t"));
             return tabs;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new drawing for each case, so the message check below sees what this dialog showed and
        // nothing from the cases before it.
        DriverDrawing drawing;
        std::unique_ptr<GObject> object = c.make();
        // Has to be taken now: the object is moved into the dialog further down and `object` is
        // null from then on.
        const std::string before = Written(*object);
        // The id comes from the same table the program uses, so a class that is given another
        // dialog there is tested with that one without a change here. 0 means there is none, and
        // the ASSERT then ends the whole test, not just this case.
        const int templateId = ObjectDialogRowOf(*object).templateId;
        ASSERT_NE(templateId, 0);
        // Without an id of its OK, the dialog is confirmed with its default button; one that stays
        // open is cancelled.
        const auto confirm = [&c](CDialogObjectEdit& dialog) {
            // A dialog with a known button id is left alone here; RunObjectDialog gets that id as
            // its last argument and clicks the button itself.
            if (c.okId != 0)
                return;
            QPushButton* ok = OkButtonOf(dialog);
            // Within the lambda a failed ASSERT leaves the lambda and not the test. The dialog is
            // then still open and is closed with Cancel, so the check of `run.ok` fails too.
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
        // The last argument has two roles. For a text it is kTextOk, the button that confirms. For
        // the rest it is kDialogCancel, which matters only if the default button did not close the
        // dialog, for instance because a value was refused; then `run.ok` comes out false.
        DialogRun run = RunObjectDialog(OpenAsTheDispatcher(drawing, templateId, std::move(object)), confirm,
                                        c.okId != 0 ? c.okId : kDialogCancel);
        // The checks are separate because each can fail alone: a dialog may close with OK and
        // still report a change, show a message on the way, or report no change and hand back
        // different values.
        EXPECT_TRUE(run.ok);
        EXPECT_FALSE(run.changed);
        EXPECT_TRUE(drawing.messages.shown.empty());
        ASSERT_NE(run.object, nullptr);
        EXPECT_EQ(Written(*run.object), before);
    }
}

namespace {

// The end mill D 6 (number 3) with roughing data for "Steel" and a V cutter (number 9) the sets
// below name; an active machine with that configuration.
void PutTools() {
    // Starts from an empty table on every call, so a tool that an earlier case altered or added
    // can't reach the next one.
    gToolTable = CNCToolTable();
    CNCTool mill = MakeTool(3, "Mill6", CNCToolEndMill, 6.0);
    mill.nz = 2;
    // The material name ties three places together: this cutting data, the table's list of
    // materials below and the material the test gives the document. All three must read "Steel".
    mill.materials.push_back(RoughData("Steel", 8000, 2.0, 1.0));
    // push_back stores a copy, so the tool has to be complete by now; a later change to `mill`
    // would not reach the table.
    gToolTable.tools.push_back(mill);
    CNCTool vee = MakeTool(9, "V10", CNCToolEngraver, 10.0);
    // Must agree with the finishing tool of the carving case, which has an angle of 90 and a tip
    // of 0. The page takes the shape from this table, so another number here would change the set
    // on an untouched OK.
    vee.W = 90.0;
    vee.d = 0.0;
    gToolTable.tools.push_back(vee);
    gToolTable.materials.materials.assign({CuttingMaterial("Steel")});
    // Well above the 8000.33 the sets below ask for, so their speed lies within the configured
    // maximum.
    gCNCConfig.rev_max = 24000.0;
    CNCMachine machine(gToolTable.changer, "tools.ctcl");
    gCNCMachineList = CNCMachineList();
    gCNCMachineList.AddCopy(machine);
    // Looked up in the list after the machine has been added, because the local `machine` ends
    // with this function.
    gCNCMachine = gCNCMachineList.FindActive();
}

// Roughing with the end mill, every number one that no field shows exactly.
void RoughOddly(CNCMachiningParams& params, int32_t pathType) {
    // Type, name, number and diameter repeat the end mill from PutTools, so the set names a tool
    // that is in the table. The odd numbers are in the speed, the feeds and the cutting depths,
    // for example 8000.333... for `rev` and 0.010000001 for `tol`.
    params.pathType = pathType;
    params.roughToolOn = params.roughOn = true;
    params.roughTool.type = CNCToolEndMill;
    params.roughTool.name = "Mill6";
    params.roughTool.number = 3;
    params.roughTool.dia = 6.0;
    params.roughTool.rev = 8000.0 + kOdd;
    params.roughTool.feedxy = 20.0 + kOdd;
    params.roughTool.feedz = 5.0 + kOdd;
    params.rough.depth = 4.0 + kOdd;
    params.rough.stepz = 1.0 + kOdd;
    params.rough.stepxy = 2.0 + kOdd;
    params.mstart = 0.5 + kOdd;
    params.tol = kTiny + 0.01;
}

// The numbers of a milling, drilling or carving set that no field shows exactly, as held.
std::vector<double> OddMachiningValues(const GObject& object) {
    // The cast to a reference throws std::bad_cast for an object that is not a GCNCMill. It is
    // used for the drilling and carving sets too, which therefore have to derive from that class.
    const auto& params = dynamic_cast<const GCNCMill&>(object).params;
    return {params.roughTool.rev, params.roughTool.feedxy, params.roughTool.feedz, params.rough.depth,
            params.rough.stepz,   params.rough.stepxy,     params.mstart,          params.tol};
}

// Both members are plain function pointers, so the lambdas in the table can't capture anything.
// `make` must build an equal set on every call, because the test calls it twice: once for the
// document and once for the values to compare with.
struct MachiningCase {
    const char* what;
    std::unique_ptr<GObject> (*make)();
    // The set's numbers that no field shows exactly; the record rounds some of them.
    std::vector<double> (*exact)(const GObject&);
};

const MachiningCase kMachiningCases[] = {
    {"milling",
     [] {
         auto set = std::make_unique<GCNCMill>();
         RoughOddly(set->params, CNCPathOutside);
         // The conversion is written out because a lambda without a stated return type must return
         // exactly the pointer type `make` declares. A unique_ptr to GCNCMill would not convert to
         // that function pointer, unlike in the std::function of Case.
         return std::unique_ptr<GObject>(std::move(set));
     },
     OddMachiningValues},
    {"drilling",
     [] {
         auto set = std::make_unique<GCNCBore>("holes");
         RoughOddly(set->params, CNCPathDrill);
         set->bore.dc = 8.0 + kOdd;
         set->bore.t3 = 6.0 + kOdd;
         return std::unique_ptr<GObject>(std::move(set));
     },
     [](const GObject& object) {
         std::vector<double> values = OddMachiningValues(object);
         const auto& bore = dynamic_cast<const GCNCBore&>(object).bore;
         // Appended to the eight numbers shared with milling, so a drilling set is compared by ten
         // values.
         values.insert(values.end(), {bore.dc, bore.t3});
         return values;
     }},
    {"carving",
     [] {
         auto set = std::make_unique<GCNCCarve>();
         CNCMachiningParams& params = set->params;
         RoughOddly(params, CNCPathPocketParallel);
         params.finishToolOn = params.finishOn = true;
         // The copy brings the odd speed and feeds of the roughing tool along; the lines after it
         // replace what identifies the tool, so the finishing tool is V10 with the end mill's
         // 8000.33, 20.33 and 5.33.
         params.finishTool = params.roughTool;
         params.finishTool.type = CNCToolEngraver;
         params.finishTool.name = "V10";
         params.finishTool.number = 9;
         params.finishTool.dia = 10.0;
         params.finishTool.angle = 90.0;
         // The page takes the tool's shape from the table (the V cutter's tip of 0).
         params.finishTool.tip = 0.0;
         // Gives finishing the same odd depth and steps as roughing. OddMachiningValues reads the
         // roughing numbers, so the finishing ones are checked through the written document.
         params.finish = params.rough;
         return std::unique_ptr<GObject>(std::move(set));
     },
     OddMachiningValues},
    {"beam cutting",
     [] {
         // The diameter is 0.200000001, which differs from 0.2 only in the ninth decimal. `power`
         // and `num` are whole numbers that a field can show exactly and are therefore left out of
         // the exact list below.
         auto beam = std::make_unique<GCNCBeam>("beam");
         beam->diameter = 0.2 + kTiny;
         beam->power = 100.0;
         beam->feedxy = 20.0 + kOdd;
         beam->retractZ = 5.0 + kOdd;
         beam->depth = 1.0 + kOdd;
         beam->step_z = kOdd;
         beam->num = 1;
         return std::unique_ptr<GObject>(std::move(beam));
     },
     [](const GObject& object) {
         const auto& beam = dynamic_cast<const GCNCBeam&>(object);
         return std::vector<double>{beam.diameter, beam.feedxy, beam.retractZ, beam.depth, beam.step_z};
     }},
    {"drag knife",
     [] {
         // All four lengths and angles here carry a third and are all in the exact list; `num` is
         // a plain 1 and is not.
         auto drag = std::make_unique<GCNCDrag>("drag");
         drag->trail = kOdd;
         drag->retractZ = 5.0 + kOdd;
         drag->cut = 1.5 + kOdd;
         drag->swivel = kOdd;
         drag->num = 1;
         return std::unique_ptr<GObject>(std::move(drag));
     },
     [](const GObject& object) {
         const auto& drag = dynamic_cast<const GCNCDrag&>(object);
         return std::vector<double>{drag.trail, drag.retractZ, drag.cut, drag.swivel};
     }},
};

} // namespace

// A machining operation opened from the tree goes through the dispatcher with its technology: an
// untouched OK answers "unchanged" and leaves the document, the tool table, the configuration
// and the machines exactly as they were.
TEST(UntouchedObjectDialogs, AnUntouchedMachiningOperationKeepsDocumentAndTechnologyExactly) {
    const UiLanguageScope english(1);
    // Stands before the loop because PutTools overwrites the global tool table, configuration and
    // machine list.
    const ToolTableScope scope;
    // Writing a document drops empty groups while the options ask for it: the sets here are empty.
    const SavedValue<bool> keepEmptyGroups(gProgramOptions.delete_empty, false);
    for (const MachiningCase& c : kMachiningCases) {
        SCOPED_TRACE(c.what);
        // Comes before the document is created and is repeated for each case, so every dialog
        // opens on the same tools and machine.
        PutTools();
        DocumentUnderEdit session;
        // The program's own registry is filled here, not a local one as in OpenAsTheDispatcher,
        // because Edit below goes the way the program goes when an object is opened from the tree.
        RegisterCncDialogs(ObjectDialogRegistry::Program());
        session.document.SetMaterial("Steel");
        // The set is followed by its id from here on; the test keeps no pointer, since the object
        // in the document could be another one after the edit.
        const uint64_t id = session.Add(c.make());
        // Writes the whole document and not just the set, so a change to anything else in it, such
        // as its material, is noticed as well. IsComplete tells WrittenText whether the writing
        // succeeded.
        const auto saved = [&session] {
            return WrittenText(
                [&session](FILE* stream) { return session.document.WriteDocumentCopy(stream).IsComplete(); });
        };
        // The four texts are taken after the material and the set are in place, so the edit is the
        // one thing that happens between them and the comparison.
        const std::string document = saved();
        const std::string tools = TechnologyText(gToolTable);
        const std::string config = ConfigText(gCNCConfig);
        const std::string machines = MachinesText();

        // The empty function is the user who touches nothing before OK; 2 is the answer for
        // "unchanged".
        EXPECT_EQ(session.Edit(id, [](CDialogObjectEdit&) {}), 2);
        EXPECT_TRUE(session.messages.shown.empty());
        EXPECT_EQ(saved(), document);
        EXPECT_EQ(TechnologyText(gToolTable), tools);
        EXPECT_EQ(ConfigText(gCNCConfig), config);
        EXPECT_EQ(MachinesText(), machines);
        // Looked up again by id after the edit, and asserted before the next line dereferences it.
        const GObject* set = session.document.FindObjectById(id);
        ASSERT_NE(set, nullptr);
        // Compares the doubles themselves with those of a newly built set, which catches what the
        // document text can't where the record rounds: 20.3333 in place of 20.333333... could be
        // written alike but is not equal here. The first set was given to the document, hence the
        // second call of `make`.
        EXPECT_EQ(c.exact(*set), c.exact(*c.make()));
    }
}
