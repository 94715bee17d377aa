// Seeded random documents holding every object kind of the libraries up to drafting (curves,
// trimmed splines, paths with full circles, loops with Bezier pieces, areas, groups and planes,
// forms, operators nested three deep, machining sets, dimensions, texts straight and along
// curves with each choice of letter angle, and hatches): written, read into a fresh container
// and written again, the two texts are the same byte for byte but for the ids a read renews, and
// every object keeps its class, name and flags.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCMill.h"
#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "drafting/dimensions/GDimNote.h"
#include "drafting/sheet/GHatch.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GDocument.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRefPos.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "shapes/GAirfoil.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCNCPark.h"
#include "shapes/GCNCPoint.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpCut.h"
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
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "shapes/GTrapez.h"
#include "shapes/GearProfile.h"
#include "tests/drafting/TextTestSupport.h"
#include "tests/support/RecordText.h"
#include "tests/support/TestTextStream.h"

namespace {

// Fills a model from a seeded generator, writes it, reads the text into a second model and writes
// that too. The results are compared three ways: the whole texts, the records of each drawn
// object, and the two object trees walked side by side. Differences are gathered as notes and
// reported together, so one bad object does not hide the others. Objects that refer to others,
// such as clones, extracts, links and texts on a path, are made after their source has been added.
// Both models are regenerated before they are written, so that like is compared with like.
constexpr double kPi = std::numbers::pi;

// The ids of a document text numbered by their first appearance.
std::string WithNumberedIds(const std::string& text) {
    // References are matched as well as the ids themselves. Numbering keeps more than blanking
    // would: ids 1A, 2B, 1A become first, second, first, so a reference that comes back pointing
    // to another object still shows as a difference. The static regex is compiled once, as it is
    // used for each object of each document.
    static const std::regex ids("\\b(ID|refID|linkID|curveID|m_giudeID|draftID) +([0-9A-F]+)");
    return WithIdsNumbered(text, ids);
}

// Line ends are dropped, and a last line without one still counts, so two texts that differ just
// in a final line end give the same lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A '#' must be followed by a capital letter: #DIMLEN starts a record, while the lone '#' that
// opens a sub-block, followed by a tab or the line end, stays inside its record. #BEGIN and #END
// would pass the letter test and are ruled out by name, since they bracket children.
bool IsRecordStart(const std::string& line) {
    return line.size() > 1 && line[0] == '#' && line[1] >= 'A' && line[1] <= 'Z' && line != "#BEGIN" &&
           line != "#END";
}

// The records of a text: each from its keyword line up to the next keyword line (blocks of
// children belong to the record that opens them only up to its first child).
std::vector<std::vector<std::string>> Records(const std::string& text) {
    // The list starts with one empty record, so that back() is valid from the first line on. Lines
    // ahead of the first keyword go there, and it stays empty if the text begins with a keyword.
    std::vector<std::vector<std::string>> records(1);
    for (std::string& line : Lines(text)) {
        if (IsRecordStart(line))
            records.emplace_back();
        // The line is moved out of the temporary list, so it has to be tested for a keyword before
        // this point.
        records.back().push_back(std::move(line));
    }
    return records;
}

// Each record that differs, with its keyword, its name and its first differing line; empty when
// the texts are the same.
std::vector<std::string> RecordDifferences(const std::string& first, const std::string& second) {
    std::vector<std::string> notes;
    if (first == second)
        return notes;
    const auto a = Records(first);
    const auto b = Records(second);
    // A different count is noted but does not end the comparison: the loop still finds the first
    // record that differs, which is usually where one was lost or added.
    if (a.size() != b.size())
        notes.push_back(std::to_string(a.size()) + " records written, " + std::to_string(b.size()) +
                        " again");
    for (size_t r = 0; r < std::min(a.size(), b.size()); ++r) {
        if (a[r] == b[r])
            continue;
        // Finds the first line in which the two records part. If one is the beginning of the
        // other, the search stops at the end of the shorter, and the note shows (end) for that
        // side.
        size_t line = 0;
        while (line < a[r].size() && line < b[r].size() && a[r][line] == b[r][line])
            ++line;
        std::string name;
        // The first line with a name key labels the note, taken from the written side. A record
        // without a name is labelled by its keyword line alone.
        for (const std::string& text : a[r])
            if (name.empty() && text.find("name \"") != std::string::npos)
                name = text.substr(text.find("name \""));
        notes.push_back("record " + a[r].front() + " " + name +
                        "\n  written: " + (line < a[r].size() ? a[r][line] : std::string("(end)")) +
                        "\n  again:   " + (line < b[r].size() ? b[r][line] : std::string("(end)")));
        if (a.size() != b.size())
            break; // the records no longer line up
    }
    return notes;
}

// The flags a document keeps.
constexpr uint8_t kStoredFlags = GOF_ON | GOF_FIXED | GOF_PICKABLE | GOF_RIGID;

// Walks both trees side by side (operators' operand lists included, forms' outlines left out)
// and notes each object whose class, name or stored flags differ, or whose children differ in
// number.
void CompareTrees(GObject& written, GObject& read, const std::string& where,
                  std::vector<std::string>& notes) {
    // The children are gathered into lists first, so that an operator's operand list can be added
    // behind them and be compared like one more child.
    std::vector<GObject*> a;
    std::vector<GObject*> b;
    for (GObject* child = written.FirstChild(); child; child = child->Next())
        a.push_back(child);
    for (GObject* child = read.FirstChild(); child; child = child->Next())
        b.push_back(child);
    // A form's outline is made from its parameters at each build: its operands are its own.
    if (dynamic_cast<GFormObj*>(&written)) {
        // Both lists are emptied on the class of the written object alone. If the read object is
        // of another class, the caller has already noted that one level up.
        a.clear();
        b.clear();
    }
    // The operand list is an object with children of its own, so adding it here makes the
    // recursion go down through nested operators. Each side is asked separately: if just one is an
    // operator, the counts differ and that is noted.
    if (auto* op = dynamic_cast<GOperator*>(&written))
        a.push_back(&op->Operands());
    if (auto* op = dynamic_cast<GOperator*>(&read))
        b.push_back(&op->Operands());
    if (a.size() != b.size())
        notes.push_back(where + ": " + std::to_string(a.size()) + " children written, " +
                        std::to_string(b.size()) + " read");
    // Children are paired by position up to the shorter list, so a child missing in the middle
    // makes the later pairs differ too. The count note above tells this case apart from plain
    // changes.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const std::string path = where + "/" + a[i]->GetName();
        // typeid needs the objects, not the pointers: on a reference to a polymorphic object it
        // gives the actual class, on a GObject* it would give the same pointer type for both.
        const GObject& writtenChild = *a[i];
        const GObject& readChild = *b[i];
        if (typeid(writtenChild) != typeid(readChild))
            notes.push_back(path + ": class " + typeid(writtenChild).name() + " read as " +
                            typeid(readChild).name());
        if (a[i]->GetName() != b[i]->GetName())
            notes.push_back(path + ": read with the name \"" + b[i]->GetName() + "\"");
        // Bits outside the mask are left out, since a document does not keep them and they may
        // differ between a built and a read object.
        if ((a[i]->Flags() & kStoredFlags) != (b[i]->Flags() & kStoredFlags))
            notes.push_back(path + ": flags " + std::to_string(a[i]->Flags() & kStoredFlags) + " read as " +
                            std::to_string(b[i]->Flags() & kStoredFlags));
        CompareTrees(*a[i], *b[i], path, notes);
    }
}

// One random document. Every object gets a name of its own (a default name is renumbered when
// a document is read), now and then with a quote, a backslash or a letter beyond ASCII.
class RandomDocument {
public:
    RandomDocument(DraftingModel& model, uint32_t seed) : model_(model), random_(seed) {}

    // Two rounds give each kind a second chance with other random choices. The closing
    // RegenerateAll matters because objects are changed after they were built, for instance lines
    // inside operands that are switched on again. The read model gets the same call before it is
    // written.
    void Fill() {
        for (int round = 0; round < 2; ++round) {
            AddCurves();
            AddPathsAreasGroupsAndPlanes();
            AddForms(round == 0);
            AddGears();
            AddNestedOperators();
            AddOtherOperators();
            AddMachiningSets();
            AddDimensions();
            AddTexts();
            AddHatches();
        }
        model_.RegenerateAll();
    }

private:
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(double p = 0.5) { return std::bernoulli_distribution(p)(random_); }
    // Coordinates of a few decimals, as a user types them, and now and then any double.
    double Coordinate() {
        // About seven in ten values are rounded to two decimals, so 12.3456 becomes 12.35. The
        // rest keep all digits of the double, which tests whether the number format of the
        // document gives the same text again after a read.
        const double value = Real(-200, 200);
        return Chance(0.7) ? std::round(value * 100) / 100 : value;
    }
    GeoVec3 Point() { return {Coordinate(), Coordinate(), 0}; }
    GeoAxes Frame() { return GeoAxesFromAngle(Point(), Chance() ? 0.0 : Real(-kPi, kPi)); }

    // The counter runs over all kinds and is not reset, so no two names are equal even where the
    // kind is the same, as with the two pads of a layout. Three of the six cases add characters
    // that a quoted string in the record has to escape or carry as UTF-8 bytes; the other half
    // stay plain.
    std::string Name(const char* kind) {
        std::string name = std::string(kind) + " " + std::to_string(++names_);
        switch (Int(0, 5)) {
        case 0:
            name += " \"q\"";
            break;
        case 1:
            name += " back\\";
            break;
        case 2:
            name += " \xC3\x84";
            break;
        default:
            break;
        }
        return name;
    }

    // Hands the object over to the model and returns a plain pointer for those who refer to it
    // later; the model stays the owner. About one object in seven is switched off on the way, so
    // the on flag is tested for many kinds. Whatever must be set on an object is set before this
    // call.
    template <class T> T* Add(std::unique_ptr<T> object) {
        if (Chance(0.15))
            object->SetOn(false);
        return static_cast<T*>(model_.AddObject(std::move(object)));
    }

    // The ranges keep the curves from collapsing: sides are at least 5, radii at least 2, and the
    // two sizes of the ellipse come from ranges that do not meet, 10 to 20 and 3 to 9.
    GeoSeg RandomClosedCurve(const GeoVec3& at) {
        switch (Int(0, 2)) {
        case 0:
            return GeoSegMakeRectangle(at, at + GeoVec3{Real(5, 40), Real(5, 40), 0});
        case 1:
            return GeoSegMakeCircle(at, Real(2, 20));
        default:
            return GeoSegMakeEllipseAt(at, Real(0, kPi), Real(10, 20), Real(3, 9));
        }
    }

    void AddCurves() {
        Add(std::make_unique<GLine>(Point(), Point(), Name("line")));
        const double a0 = Real(-kPi, kPi);
        // The sweep is at most 6 radians, less than the 6.28 of a full turn, so this stays an open
        // arc. The full circle is a case of its own on the next line.
        Add(std::make_unique<GArc>(GeoSegMakeArc(Point(), Real(1, 50), a0, a0 + Real(0.1, 6)), Name("arc")));
        Add(std::make_unique<GArc>(GeoSegMakeCircle(Point(), Real(1, 50)), Name("circle")));
        Add(std::make_unique<GEllipse>(GeoSegMakeEllipseAt(Point(), Real(0, kPi), Real(10, 30), Real(2, 9)),
                                       Name("ellipse")));
        std::vector<GeoVec3> vertices;
        for (int i = Int(2, 7); i > 0; --i)
            vertices.push_back(Point());
        // Half of the polylines are closed by repeating the first vertex. With two vertices that
        // gives a line out and back.
        if (Chance())
            vertices.push_back(vertices.front());
        Add(std::make_unique<GPolyline>(vertices, Name("polyline")));
        const GeoVec3 start = Point();
        // A first control point on the start (a tangent given by the second) now and then.
        const GeoVec3 control = Chance(0.3) ? start : Point();
        Add(std::make_unique<GBezier>(GeoSegMakeCubicBezier(start, control, Point(), Point()),
                                      Name("bezier")));
        std::vector<GeoVec3> through;
        for (int i = Int(3, 8); i > 0; --i)
            through.push_back(Point());
        Add(std::make_unique<GSpline>(std::span<const GeoVec3>(through), uint8_t{2}, Name("spline")));
        AddTrimmedSplines();
        Add(std::make_unique<GPoint>(Point(), Name("point")));
        Add(std::make_unique<GCNCOrigin>(Point(), Chance() ? "G54" : "G55", Name("origin")));
    }

    // Splines of each type limited between two points of their curve, and one whose two ends
    // meet on it (the curve cut down to one point).
    void AddTrimmedSplines() {
        std::vector<GeoVec3> through;
        for (int i = Int(3, 6); i > 0; --i)
            through.push_back(Point());
        // The type is drawn once and used for both splines below, which also share their points.
        // They therefore start from the same curve, and a place found on one lies on the other.
        const auto type = static_cast<uint8_t>(Int(0, 2));
        auto trimmed = std::make_unique<GSpline>(std::span<const GeoVec3>(through), type, Name("trimmed spline"));
        // The whole curve is taken before BuildCurve cuts the spline down, because the end points
        // of both splines are found on it. The fractions come from ranges that do not meet, so the
        // start lies at least a tenth of the parameter range before the end. With t from 0 to 2
        // and a = 0.25, the start is at t = 0.5.
        const GeoSeg whole = trimmed->GetContour();
        const double a = Real(0.05, 0.45);
        const double b = Real(0.55, 0.95);
        trimmed->BuildCurve(whole.PointAt(whole.t0 + a * (whole.t1 - whole.t0)),
                            whole.PointAt(whole.t0 + b * (whole.t1 - whole.t0)));
        Add(std::move(trimmed));
        auto point = std::make_unique<GSpline>(std::span<const GeoVec3>(through), type, Name("spline to a point"));
        const GeoVec3 at = whole.PointAt(whole.t0 + a * (whole.t1 - whole.t0));
        // The start a little off the curve, the end on it: both come down on one point.
        point->BuildCurve(at + GeoVec3{0, 0, 0.5}, at);
        Add(std::move(point));
    }

    void AddPathsAreasGroupsAndPlanes() {
        const GeoVec3 at = Point();
        Add(std::make_unique<GPath>(RandomClosedCurve(at), Name("path")));
        // A loop of a line out and back: two pieces over the same ground.
        const GeoVec3 far = at + GeoVec3{Real(5, 40), Real(-20, 20), 0};
        const GeoSeg outAndBack[] = {GeoSegMakeLine(at, far), GeoSegMakeLine(far, at)};
        Add(std::make_unique<GPath>(std::span<const GeoSeg>(outAndBack), Name("out and back")));
        // Full circles in a path: one on each side of a line out along the diameter and back,
        // and two on one circle.
        const double r = Real(1, 20);
        const GeoVec3 centre = Point();
        const GeoVec3 east = centre + GeoVec3{r, 0, 0};
        const GeoVec3 west = centre - GeoVec3{r, 0, 0};
        // The direction of the circle is random, but reversing it keeps the point where it closes.
        // The pieces of the path are meant to follow end to end: round from the east point, across
        // to the west, back to the east, and round again.
        const GeoSeg circle = Chance() ? GeoSegMakeCircle(centre, r) : GeoSegReversed(GeoSegMakeCircle(centre, r));
        const GeoSeg circleOutAndBack[] = {circle, GeoSegMakeLine(east, west), GeoSegMakeLine(west, east), circle};
        Add(std::make_unique<GPath>(std::span<const GeoSeg>(circleOutAndBack), Name("circles out and back")));
        const GeoSeg twoCircles[] = {circle, circle};
        Add(std::make_unique<GPath>(std::span<const GeoSeg>(twoCircles), Name("two circles")));
        AddLoopWithBezierPieces();
        GeoBer region(RandomClosedCurve(Point()));
        Add(std::make_unique<GArea>(region, Name("area")));

        // Children and flags are set while the group is still held here; after Add the pointer has
        // been moved away. The rigid flag is one of those that CompareTrees checks.
        auto group = std::make_unique<GGroup>(Name("group"), Chance());
        group->InsertOwnedAfter(std::make_unique<GLine>(Point(), Point(), Name("line")));
        group->InsertOwnedAfter(std::make_unique<GPoint>(Point(), Name("point")));
        group->SetFlags(GOF_RIGID, Chance());
        Add(std::move(group));

        // Now and then a y hint that nearly runs along x.
        const GeoVec3 x{Real(-1, 1), Real(-1, 1), Real(-1, 1)};
        // The hint then differs from x by 1e-7, so the part of it that stands across x is no
        // longer than that. The y axis comes from this tiny remainder, which makes the frame very
        // sensitive to digits lost in writing.
        const GeoVec3 hint =
            Chance(0.3) ? x + GeoVec3{0, 0, 1e-7} : GeoVec3{Real(-1, 1), Real(-1, 1), Real(-1, 1)};
        auto plane = std::make_unique<GPlane>(GeoAxesFromXY(Point(), x, hint), Name("plane"), Chance());
        plane->InsertOwnedAfter(std::make_unique<GLine>(Point(), Point(), Name("line")));
        Add(std::move(plane));
    }

    // A loop round a rectangle whose right side is a Bezier, with a Bezier that starts and ends at
    // its top left corner (now and then one that runs out and back along one line).
    void AddLoopWithBezierPieces() {
        // The corners run a, b, c, d from bottom left round to top left. The right side bulges
        // outwards by control points 2 to 8 beyond it, at most 5 from its ends, so on a side of at
        // least 10 they do not pass each other.
        const GeoVec3 a = Point();
        const GeoVec3 b = a + GeoVec3{Real(10, 40), 0, 0};
        const GeoVec3 c = b + GeoVec3{0, Real(10, 40), 0};
        const GeoVec3 d = GeoVec3{a.x, c.y, 0};
        // With the first control point on d, three of the four points are equal and the curve is d
        // + 3t²(1 - t)(p - d), p being the other control point. It runs along one line to 4/9 of
        // the way, at t = 2/3, and returns. Both control points lie at least 2 to the left of d
        // otherwise, so the curve stays outside the rectangle.
        const GeoVec3 out = Chance(0.3) ? d : d + GeoVec3{Real(-8, -2), Real(-8, 8), 0};
        const GeoSeg pieces[] = {
            GeoSegMakeLine(a, b),
            GeoSegMakeCubicBezier(b, b + GeoVec3{Real(2, 8), Real(0, 5), 0}, c + GeoVec3{Real(2, 8), Real(-5, 0), 0}, c),
            GeoSegMakeLine(c, d),
            GeoSegMakeCubicBezier(d, out, d + GeoVec3{Real(-8, -2), Real(2, 8), 0}, d),
            GeoSegMakeLine(d, a),
        };
        Add(std::make_unique<GLoop>(std::span<const GeoSeg>(pieces), Name("loop with Bezier pieces")));
    }

    std::unique_ptr<GRect> Rect(const GeoVec3& corner, double length, double width) {
        auto rect = std::make_unique<GRect>(Name("rect"));
        // The fields and the placement are set before BuildShape, which makes the outline from
        // them. The third value is zero or at most 2, small against the sides, which are 10 or
        // more in all calls here.
        rect->SetFields(length, width, Chance() ? 0.0 : Real(0.5, 2), static_cast<uint8_t>(Int(0, 2)),
                        Chance(), Chance());
        rect->SetPlacementXYA(corner.x, corner.y, 0, Chance() ? 0.0 : Real(-1, 1), Chance(0.2));
        rect->BuildShape();
        return rect;
    }

    void AddForms(bool withPark) {
        Add(Rect(Point(), Real(10, 80), Real(10, 80)));
        Add(std::make_unique<GPolygon>(Frame(), Int(3, 12), Real(5, 40), Name("polygon")));
        const GeoVec3 a = Point();
        Add(std::make_unique<GTrapez>(a, a + GeoVec3{Real(20, 60), 0, 0},
                                      a + GeoVec3{Real(5, 15), Real(5, 30), 0}, Name("trapez")));
        // A symmetric oblong has one radius.
        const bool symmetric = Chance();
        const double firstRadius = Real(2, 5);
        Add(std::make_unique<GOblong>(a, a + GeoVec3{Real(10, 50), Real(-10, 10), 0}, symmetric,
                                      Name("oblong"), firstRadius, symmetric ? firstRadius : Real(5, 9)));
        const double r = Real(5, 30);
        Add(std::make_unique<GSector>(a, a + GeoVec3{r, 0, 0}, a + GeoVec3{0, r, 0}, gUnitZ, Name("sector")));
        // The middle point is between 2 and r - 1 high. As r is at least 5 the range is never
        // empty, and as the height stays below r the cap is flatter than a half circle.
        Add(std::make_unique<GCirCap>(a - GeoVec3{r, 0, 0}, a + GeoVec3{0, Real(2, r - 1), 0},
                                      a + GeoVec3{r, 0, 0}, Name("cap")));
        Add(std::make_unique<GPolylob>(Frame(), Int(3, 7), Real(35, 45), Real(20, 30), Real(4, 9),
                                       Name("lob")));
        Add(std::make_unique<GSpokes>(Frame(), Real(15, 25), Real(45, 60), Int(3, 6), Real(5, 8), 1,
                                      Name("spokes")));
        Add(std::make_unique<GHoleCircle>(Frame(), Real(20, 40), Real(2, 6), Name("holes")));
        Add(std::make_unique<GHoleLine>(a, a + GeoVec3{Real(20, 80), 0, 0}, Real(1, 4), Name("hole line")));
        Add(std::make_unique<GPulley>(Frame(), Name("pulley")));
        Add(std::make_unique<GAirfoil>("NACA 0012", Frame(), Name("airfoil")));
        // The two sizes come from ranges that do not meet, 1 to 2 and 2.5 to 4, so the second is
        // larger in every document.
        Add(std::make_unique<GStepBore>(a, a + GeoVec3{Real(5, 20), 0, 0}, Real(1, 2), Real(2.5, 4),
                                        Name("slot")));
        Add(std::make_unique<GStepBore>(Point(), Real(1, 5), Name("bore")));
        auto thread = std::make_unique<GThread>(Name("thread"));
        thread->SetValues(8, 6.647, 1.25f, Chance());
        thread->RebuildCircle(Point());
        Add(std::move(thread));
        if (withPark) // a document has one park position: its id is fixed
            Add(std::make_unique<GCNCPark>(Point(), Name("park")));
        Add(std::make_unique<GCNCPoint>(Point(), Name("cnc point")));

        // The clone is tied to its source by id and not by pointer. As ids are renewed by a read,
        // this tests that the reference is carried over to the new id.
        GObject* source = Add(Rect(Point(), Real(10, 40), Real(10, 40)));
        auto clone = std::make_unique<GClone>(Point(), source->GetId(), Name("clone"));
        clone->SetFlips(Chance(), Chance());
        clone->SetCloneAngle(Real(-kPi, kPi));
        auto* placed = Add(std::move(clone));
        // The query point is a global, so it is set right before the key is registered with the
        // source instead of keeping what an earlier use left there. The clone's shape is built
        // last, once the source knows its anchor.
        gRefPosQueryPoint = Point();
        source->AddRefPosId(placed->AnchorKey());
        placed->BuildShape();
    }

    GearProfile Profile() {
        GearProfile profile;
        GearProfileSetDefaults(profile, Real(0.5, 3));
        // Set after the defaults, which fill the profile, so that the chosen shift is not
        // overwritten.
        profile.x = Chance() ? 0.0 : Real(-0.5, 0.5);
        return profile;
    }

    void AddGears() {
        // Few teeth undercut the flanks.
        Add(std::make_unique<GSpur>(Profile(), Int(6, 40), Frame(), Name("spur")));
        Add(std::make_unique<GRack>(Profile(), Int(1, 10), Frame(), Name("rack"), Real(3, 10)));
        // Profile and tooth count are kept in variables because the last argument needs both: a
        // profile with m = 2 and 30 teeth gives 60. Drawing them again there would give a size
        // that does not fit the ring.
        const GearProfile ring = Profile();
        const int teeth = Int(20, 50);
        Add(std::make_unique<GRing>(ring, teeth, Frame(), Name("ring"), ring.m * teeth));
        Add(std::make_unique<GSprocket>(Frame(), Real(2, 6), Name("sprocket")));
    }

    // A free outline operand: a rectangle form, or a group of a closed polyline and a diagonal
    // line.
    std::unique_ptr<GObject> Operand(const GeoVec3& at) {
        if (Chance(0.7))
            return Rect(at, Real(10, 40), Real(10, 40));
        auto group = std::make_unique<GGroup>(Name("operand group"));
        const double w = Real(10, 40);
        const double h = Real(10, 40);
        // Five points for four corners: the first is repeated at the end, which makes the polyline
        // closed.
        const std::vector<GeoVec3> square{at, at + GeoVec3{w, 0, 0}, at + GeoVec3{w, h, 0},
                                          at + GeoVec3{0, h, 0}, at};
        group->InsertOwnedAfter(std::make_unique<GPolyline>(square, Name("outline")));
        // The group owns the line; the plain pointer is kept so that it can be switched on later.
        // Each operand group made here adds one, also those for other operators and machining
        // sets, and they stay listed until AddNestedOperators next clears the list, so the groups
        // have to live until then.
        diagonals_.push_back(static_cast<GLine*>(
            group->InsertOwnedAfter(std::make_unique<GLine>(at, at + GeoVec3{w, h, 0}, Name("diagonal")))));
        return group;
    }

    std::unique_ptr<GOperator> Boolean() {
        switch (Int(0, 2)) {
        case 0:
            return std::make_unique<GOpAdd>(Name("add"));
        case 1:
            return std::make_unique<GOpSub>(Name("sub"));
        default:
            return std::make_unique<GOpInt>(Name("int"));
        }
    }

    // Operators three deep: each level's first operand is the level below, a few switched off.
    void AddNestedOperators() {
        const GeoVec3 at = Point();
        std::unique_ptr<GObject> inner;
        for (int level = 0; level < 3; ++level) {
            std::unique_ptr<GOperator> op = Boolean();
            // At the lowest level there is no inner operator yet, so a free outline takes its
            // place. On the levels above, the finished operator moves in as first operand, and
            // inner is empty until it receives the new one at the end of the pass.
            op->AppendOperand(inner ? std::move(inner) : Operand(at));
            for (int i = Int(1, 2); i > 0; --i)
                op->AppendOperand(Operand(at + GeoVec3{Real(-10, 10), Real(-10, 10), 0}));
            // The operator is not part of a model yet, so there is none to pass. It is regenerated
            // before it may be switched off and before it becomes an operand, so each level starts
            // from a finished one below.
            op->Regenerate(nullptr);
            // The outermost operator is left on, so that the nest as a whole takes part in the
            // drawing.
            if (level < 2 && Chance(0.4))
                op->SetOn(false);
            inner = std::move(op);
        }
        // Taking an operand switches it off with its children; a user may switch a line inside
        // it on again.
        for (GLine* line : diagonals_)
            line->SetOn(Chance());
        // The lines are switched after the whole nest is built, because each AppendOperand on the
        // way switches the children off again and would undo an earlier choice.
        diagonals_.clear();
        // Added directly and not through Add, which might switch the outermost operator off.
        model_.AddObject(std::move(inner));
    }

    // Shared steps for operators outside the nest: the outline goes in first, then the optional
    // second operand that steers the operation, such as a scale point, mirror axis, step line or
    // pivot. The result is computed before the model takes ownership. These operators do not pass
    // through Add, so they stay switched on.
    template <class Op>
    Op* AddOperator(std::unique_ptr<Op> op, std::unique_ptr<GObject> operand,
                    std::unique_ptr<GObject> second = nullptr) {
        op->AppendOperand(std::move(operand));
        if (second)
            op->AppendOperand(std::move(second));
        op->Regenerate(nullptr);
        return static_cast<Op*>(model_.AddObject(std::move(op)));
    }

    void AddOtherOperators() {
        auto thick = std::make_unique<GOpThick>(Name("thick"));
        thick->SetThickness(Real(0.5, 3));
        thick->SetSharp(Chance());
        AddOperator(std::move(thick), Operand(Point()));
        auto wall = std::make_unique<GOpWall>(Name("wall"));
        wall->SetThickness(Real(0.5, 3));
        wall->SetSide(Chance() ? 1 : -1);
        AddOperator(std::move(wall), Operand(Point()));
        auto fillet = std::make_unique<GOpFillet>(Name("fillet"));
        fillet->SetRadiusConvex(Real(0.5, 2));
        fillet->SetRadiusConcave(Real(0.5, 2));
        AddOperator(std::move(fillet), Operand(Point()));
        const GeoVec3 at = Point();
        auto scale = std::make_unique<GOpScale>(Name("scale"));
        scale->SetRatio(Real(0.5, 3));
        AddOperator(std::move(scale), Operand(at), std::make_unique<GPoint>(at, Name("scale point")));
        auto mirror = std::make_unique<GOpMirror>(Name("mirror"));
        mirror->SetKeepsCopy(Chance());
        // Operands are at most 40 wide, so for an upright one an axis 50 to the right leaves a gap
        // between original and image. The linear pattern below steps by at least 45 along x for
        // the same reason.
        AddOperator(std::move(mirror), Operand(at),
                    std::make_unique<GCenter>(at + GeoVec3{50, 0, 0}, at + GeoVec3{50, 10, 0}, Name("axis")));
        auto linear = std::make_unique<GOpLinPatt>(Name("linear"));
        linear->SetCount(Int(2, 5));
        AddOperator(std::move(linear), Operand(at),
                    std::make_unique<GLine>(at, at + GeoVec3{Real(45, 60), Real(-5, 5), 0}, Name("step")));
        auto rotary = std::make_unique<GOpRotPatt>(Name("rotary"));
        rotary->SetCount(static_cast<uint32_t>(Int(2, 6)));
        rotary->SetAngle(Real(0.2, 1.2));
        AddOperator(std::move(rotary), Operand(at + GeoVec3{60, 0, 0}),
                    std::make_unique<GPoint>(at, Name("pivot")));

        // An extract of a hole, turned about a point of its own, and a blank of the same kind.
        const GeoVec3 plate = Point();
        // The plate runs from 0 to 40 and the hole from 15 to 25, both counted from the plate
        // corner and before any turn that Rect may add. The point at (14, 20) lies 1 left of the
        // middle of the hole's left side, and the blank's point at (-1, 20) lies 1 left of the
        // plate, so each is nearest to another outline.
        auto* source = AddOperator(std::make_unique<GOpSub>(Name("plate")), Rect(plate, 40, 40),
                                   Rect(plate + GeoVec3{15, 15, 0}, 10, 10));
        GObject* reference =
            model_.AddObject(std::make_unique<GPoint>(plate + GeoVec3{14, 20, 0}, Name("ref")));
        auto* extract = static_cast<GOpExtract*>(
            model_.AddObject(std::make_unique<GOpExtract>(source->GetId(), reference, Name("extract"))));
        extract->SetModified(true);
        // Unlike the operators above, the extract gets the model, because it knows its source by
        // id alone and has to look it up there.
        extract->Regenerate(&model_);
        if (Chance())
            extract->Rotate(GeoGrd(plate + GeoVec3{20, 20, 0}, gUnitZ), Real(-kPi, kPi));
        // Marked once more after the possible turn, so that the extract still counts as changed
        // when Fill regenerates the whole model at the end.
        extract->SetModified(true);
        GObject* blankReference =
            model_.AddObject(std::make_unique<GPoint>(plate + GeoVec3{-1, 20, 0}, Name("blank ref")));
        auto* blank = static_cast<GCNCBlank*>(
            model_.AddObject(std::make_unique<GCNCBlank>(source->GetId(), blankReference, Name("blank"))));
        blank->SetModified(true);
        blank->Regenerate(&model_);

        auto layout = std::make_unique<GGroup>(Name("layout"));
        const GeoVec3 pad = Point();
        layout->InsertOwnedAfter(std::make_unique<GPoint>(pad, Name("pad")));
        layout->InsertOwnedAfter(std::make_unique<GPoint>(pad + GeoVec3{10, 0, 0}, Name("pad")));
        layout->InsertOwnedAfter(std::make_unique<GLine>(pad, pad + GeoVec3{10, 0, 0}, Name("track")));
        GObject* group = model_.AddObject(std::move(layout));
        // Each call makes and adds a link of its own to the same group, so the three circuits
        // share the layout but not the link. The call is an argument of the circuit's constructor,
        // so the link enters the model before the circuit that uses it.
        const auto link = [&] { return model_.AddObject(GLinkMakeTo(*group)); };
        model_.AddObject(
            std::make_unique<GOpCircuit>(Real(0.5, 2), link(), Name("circuit"), Real(2, 3), Real(0.5, 1)));
        model_.AddObject(std::make_unique<GOpCircuitBore>(Real(0.5, 1), link(), Name("circuit bore")));
        model_.AddObject(
            std::make_unique<GOpCircuitPath>(Real(0.5, 1.5), Real(2, 3), link(), Name("circuit path")));
    }

    void AddMachiningSets() {
        // A machining set owns what it machines as children, so the tree comparison goes down into
        // it. Just a few tool and cut values are drawn here; the others keep their defaults and
        // are written like that.
        auto mill = std::make_unique<GCNCMill>(Name("mill"));
        mill->params.roughTool.number = Int(1, 20);
        mill->params.roughTool.dia = Real(1, 12);
        mill->params.rough.depth = Real(1, 10);
        mill->params.rough.stepz = Real(0.5, 3);
        mill->params.pathType = Int(0, 2);
        mill->InsertOwnedAfter(Operand(Point()));
        Add(std::move(mill));
        auto beam = std::make_unique<GCNCBeam>(Point(), Name("beam"));
        beam->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(Point(), Real(2, 20)), Name("cut")));
        Add(std::move(beam));
        auto drag = std::make_unique<GCNCDrag>(Point(), Name("drag"));
        drag->InsertOwnedAfter(std::make_unique<GLine>(Point(), Point(), Name("cut")));
        Add(std::move(drag));
        auto carve = std::make_unique<GCNCCarve>(Name("carve"));
        carve->InsertOwnedAfter(Operand(Point()));
        Add(std::move(carve));
        auto bore = std::make_unique<GCNCBore>(Name("bore set"));
        bore->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(Point(), Real(1, 5)), Name("hole")));
        Add(std::move(bore));
    }

    // The text is a copy, so unit and tolerance take effect when it is handed back. UpdateGeometry
    // comes last because the length of the text has a part in the geometry. Int includes both
    // ends, hence count - 1.
    template <class Dimension> void WithUnit(Dimension& dimension, const char* const* units, size_t count) {
        DimText text = dimension.GetDimText();
        text.SetUnitText(units[Int(0, static_cast<int>(count) - 1)]);
        if (Chance(0.3))
            text.SetTolerance(3, "+0.1", "-0.1");
        dimension.SetDimText(text);
        dimension.UpdateGeometry();
    }

    void AddDimensions() {
        // The units hold the awkward cases: a leading blank that must not be trimmed, a double
        // quote that has to be escaped inside a quoted string, and the word deg beside the degree
        // sign.
        static const char* const kLengthUnits[] = {"", "mm", " mm", "cm"};
        static const char* const kAngleUnits[] = {"\xC2\xB0", "'", "\"", "rad", "deg"};
        const GeoVec3 a = Point();
        const GeoVec3 b = a + GeoVec3{Real(10, 60), Real(-30, 30), 0};
        auto distance =
            GDimDist::FromTwoPoints(a, b, (a + b) * 0.5 + GeoVec3{0, 10, 0}, Chance() ? gUnitX : gUnitY);
        WithUnit(*distance, kLengthUnits, std::size(kLengthUnits));
        // The name is set after the factory has made the dimension, because the factory takes
        // none. A default name would be renumbered by the read and show up as a difference.
        distance->SetName(Name("distance"));
        Add(std::move(distance));
        GeoVec3 end;
        auto length = GDimLen::FromSegment(GeoSegMakeLine(a, b), b + GeoVec3{5, 5, 0}, GeoVec3{}, end);
        WithUnit(*length, kLengthUnits, std::size(kLengthUnits));
        length->SetName(Name("length"));
        Add(std::move(length));
        const GeoVec3 c = Point();
        const double r = Real(3, 30);
        auto diameter = GDimDia::FromCircle(GeoSegMakeCircle(c, r), c + GeoVec3{r + 10, 5, 0});
        WithUnit(*diameter, kLengthUnits, std::size(kLengthUnits));
        diameter->SetName(Name("diameter"));
        Add(std::move(diameter));
        const double a0 = Real(-kPi, kPi);
        auto radius =
            GDimRad::FromCircle(GeoSegMakeArc(c, r, a0, a0 + Real(0.5, 3)), c + GeoVec3{0, r + 8, 0});
        WithUnit(*radius, kLengthUnits, std::size(kLengthUnits));
        radius->SetName(Name("radius"));
        Add(std::move(radius));
        auto arcAngle = std::make_unique<GDimAng>(GeoSegMakeArc(c, r, a0, a0 + Real(0.3, 2.5)),
                                                  c + GeoVec3{r + 5, r + 5, 0}, Chance());
        WithUnit(*arcAngle, kAngleUnits, std::size(kAngleUnits));
        arcAngle->SetName(Name("arc angle"));
        Add(std::move(arcAngle));
        const GeoVec3 vertex = Point();
        const GeoSeg first = GeoSegMakeLine(vertex, vertex + GeoVec3{40, 0, 0});
        // The turn lies between 0.3 and 2.5 radians, about 17 to 143 degrees, so the two legs are
        // never parallel and the angle between them is well defined.
        const double turn = Real(0.3, 2.5);
        const GeoSeg second =
            GeoSegMakeLine(vertex, vertex + GeoVec3{40 * std::cos(turn), 40 * std::sin(turn), 0});
        // The picks lie equally far out on both legs: 30 of 40 on the first, and three quarters of
        // the parameter range on the second.
        auto lineAngle = std::make_unique<GDimAng>(first, vertex + GeoVec3{30, 0, 0}, second,
                                                   second.PointAt(second.t0 + 0.75 * (second.t1 - second.t0)),
                                                   vertex + GeoVec3{20, 8, 0}, Chance());
        WithUnit(*lineAngle, kAngleUnits, std::size(kAngleUnits));
        lineAngle->SetName(Name("line angle"));
        Add(std::move(lineAngle));
        std::vector<GeoVec3> leader;
        for (int i = Int(2, 4); i > 0; --i)
            leader.push_back(Point());
        Add(std::make_unique<GDimNote>(leader, Name("note")));
    }

    // The font is passed by value, so the height, slant and alignment drawn here do not reach the
    // caller's font, which serves for several texts. The index range 0 to 4 has to follow the
    // number of sample texts; these include a line break, quotes and letters beyond ASCII.
    template <class Text> void AddText(GFont font, const char* kind, GObject* path, float letterAngle) {
        static const char* const kTexts[] = {"A", "Quillmar", "two\nlines", "\xC3\x84\xC3\xB6 \"q\"",
                                             "10 mm"};
        font.height = static_cast<float>(Real(2, 10));
        font.alignh = Int(0, 2);
        font.slant = Chance() ? 0.0f : static_cast<float>(Real(-20, 20));
        font.tangle = letterAngle;
        auto text = std::make_unique<Text>(font, Frame(), kTexts[Int(0, 4)], Name(kind));
        // A text without a path stays straight in its random frame. Otherwise it gets both the
        // object, for the reference that is stored, and the contour as it is now, for placing the
        // letters.
        if (path) {
            text->AttachToPath(path);
            text->AttachToSegment(path->GetContour());
        }
        Add(std::move(text));
    }

    void AddTexts() {
        GFont stroke("Standard");
        GFont face("DejaVu Sans");
        const double a0 = Real(-kPi, kPi);
        // Both curves go into the model before the texts that refer to them. The arc is at least
        // 20 long, from a radius of 20 or more and a sweep of 1 to 3 radians.
        GObject* arc = Add(
            std::make_unique<GArc>(GeoSegMakeArc(Point(), Real(20, 60), a0, a0 + Real(1, 3)), Name("bow")));
        GObject* line = Add(std::make_unique<GLine>(Point(), Point(), Name("base")));
        AddText<GVText>(stroke, "stroke text", nullptr, GFont::kFollowPath);
        AddText<GTTText>(face, "face text", nullptr, GFont::kFollowPath);
        // Along a curve, the letters follow it, stand upright (at the fixed angle 0) or stand at
        // another fixed angle: every text kind gets each in turn.
        const float letterAngles[] = {GFont::kFollowPath, 0.0f, static_cast<float>(Real(-kPi, kPi))};
        AddText<GVText>(stroke, "stroke text on a path", Chance() ? arc : line, letterAngles[strokeTurn_++ % 3]);
        AddText<GTTText>(face, "face text on a path", Chance() ? arc : line, letterAngles[faceTurn_++ % 3]);
    }

    void AddHatches() {
        // The region is built from a closed curve, so the hatch has an inside. The second family
        // is switched off in about half the cases but still gets its values, so that those are
        // tested with either state.
        auto hatch = std::make_unique<GHatch>(GeoBer(RandomClosedCurve(Point())), Name("hatch"));
        HatchFamily first;
        first.Set(static_cast<float>(Real(0, kPi)), static_cast<float>(Real(1, 8)),
                  static_cast<float>(Real(0, 1)));
        first.SetLineType(Int(1, 4));
        HatchFamily second;
        second.Set(static_cast<float>(Real(0, kPi)), static_cast<float>(Real(1, 8)), 0.0f);
        second.SetOn(Chance());
        hatch->SetFamilies(first, second);
        Add(std::move(hatch));
    }

    // Held by reference, so the model has to outlive the generator. The other way round is fine:
    // the test drops the generator as soon as Fill is done.
    DraftingModel& model_;
    // Every choice draws from this one engine, so adding or moving a draw changes all that
    // follows. The numbers of the engine are fixed by the standard, but the distributions and the
    // order in which arguments are evaluated are not, so a seed can give another document with
    // another compiler or library.
    std::mt19937 random_;
    int names_ = 0;
    int strokeTurn_ = 0; // which letter angle the next single-stroke text along a curve takes
    int faceTurn_ = 0;   // and the next TrueType text
    std::vector<GLine*> diagonals_; // the lines of the operand groups of the nest being built
};

// The objects of the drawing: the children of the planes at the top, and the other objects at
// the top.
std::vector<GObject*> DrawnObjects(DraftingModel& model) {
    std::vector<GObject*> objects;
    for (GObject* top = model.LiveRoot()->FirstChild(); top; top = top->Next()) {
        // A plane is replaced by its direct children and is not listed itself. Its own class, name
        // and flags are covered by CompareTrees, its record by the comparison of the whole texts.
        if (!dynamic_cast<GPlane*>(top)) {
            objects.push_back(top);
            continue;
        }
        for (GObject* child = top->FirstChild(); child; child = child->Next())
            objects.push_back(child);
    }
    return objects;
}

std::string WriteText(DraftingModel& model) {
    TestTextStream file;
    // A write that reports a problem fails the test here, but the text is returned all the same,
    // so the comparisons still run on what was written.
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

TEST(DocumentRoundTrip, RandomDocumentsOfEveryObjectKindAreWrittenTheSameAfterReading) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DraftingModel written;
        // The generator is a temporary that ends with this statement; the objects stay, as the
        // model owns them.
        RandomDocument(written, seed).Fill();
        const std::string first = WriteText(written);

        DraftingModel read;
        TestTextStream input(first);
        const GDocumentRead result = GReadDocument(read, input.get(), "random");
        // The first problem is shown if there is one. An incomplete read does not stop the test,
        // because the comparisons below tell which object it concerns.
        EXPECT_TRUE(result.IsComplete()) << (result.Problems().empty() ? "not read" : result.Problems()[0]);
        read.RegenerateAll();
        const std::string second = WriteText(read);

        // The texts are compared whole as well, since parts outside the drawn objects would not
        // show up in the comparisons object by object.
        const bool same = WithNumberedIds(first) == WithNumberedIds(second);
        EXPECT_TRUE(same) << "the second write differs from the first";
        // Object by object, so that one object read back with another count of records leaves
        // the others compared.
        std::vector<std::string> notes;
        const std::vector<GObject*> writtenObjects = DrawnObjects(written);
        const std::vector<GObject*> readObjects = DrawnObjects(read);
        if (writtenObjects.size() != readObjects.size())
            notes.push_back(std::to_string(writtenObjects.size()) + " objects written, " +
                            std::to_string(readObjects.size()) + " read");
        for (size_t i = 0; i < std::min(writtenObjects.size(), readObjects.size()); ++i) {
            // Ids are numbered afresh for each object, so a reference that differs inside one
            // object does not shift the numbers in the next.
            for (const std::string& note :
                 RecordDifferences(WithNumberedIds(RecordText(*writtenObjects[i], written)),
                                   WithNumberedIds(RecordText(*readObjects[i], read))))
                notes.push_back(writtenObjects[i]->GetName() + ": " + note);
        }
        // The empty start path makes the notes begin with a slash and the name of the top object,
        // followed by the names down to the one that differs.
        CompareTrees(*written.LiveRoot(), *read.LiveRoot(), "", notes);
        for (const std::string& note : notes)
            ADD_FAILURE() << note;
        // The notes are checked besides the texts because a class or flag can differ in the model
        // and still leave both texts alike.
        if (!same || !notes.empty()) {
            // Both texts left for a look with a diff tool.
            const std::string stem = ::testing::TempDir() + "roundtrip_seed" + std::to_string(seed);
            // Binary mode keeps line ends from being translated, so the files hold just what was
            // compared. Each stream is a temporary and is closed at the end of its statement, and
            // the seed in the name keeps one failing document from overwriting another.
            std::ofstream(stem + "_written.riro", std::ios::binary) << first;
            std::ofstream(stem + "_again.riro", std::ios::binary) << second;
            ADD_FAILURE() << "the two texts are in " << stem << "_written.riro and " << stem << "_again.riro";
        }
    }
}

} // namespace
