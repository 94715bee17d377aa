// The records of the operators in a whole document: the header, the parameters and the operand
// block of each, reading back through the container's record factory, the result evaluated at
// the regeneration after the read, and damaged records.
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPoint.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GClone.h"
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
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/RecordTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TextMutation.h"

namespace {

std::unique_ptr<GObject> PointAt(double x, double y) {
    return std::make_unique<GPoint>(GeoVec3{x, y, 0}, "point");
}

std::unique_ptr<GObject> LineFrom(double x0, double y0, double x1, double y1) {
    return std::make_unique<GLine>(GeoVec3{x0, y0, 0}, GeoVec3{x1, y1, 0}, "line");
}

// A rectangle form of the size placed with its corner at (x, y).
std::unique_ptr<GObject> RectForm(double x, double y, double length, double width) {
    auto rect = std::make_unique<GRect>("rect");
    rect->SetFields(length, width, 0, 0, false, false);
    rect->SetPlacementXYA(x, y, 0, 0, false);
    rect->BuildShape();
    return rect;
}

// The rectangle form from (x0, y0) to (x1, y1). Forms, not areas, are the operands of the
// round trips: an area's loops take new default names from their class's counter at each read.
std::unique_ptr<GObject> RectBetween(double x0, double y0, double x1, double y1) {
    return RectForm(x0, y0, x1 - x0, y1 - y0);
}

// The add of the two rectangles (0,0)-(40,20) and (30,0)-(70,20).
std::unique_ptr<GOpAdd> AddOfTwoRectangles() {
    return MakeOperator(std::make_unique<GOpAdd>("add"), RectForm(0, 0, 40, 20), RectForm(30, 0, 40, 20));
}

template <class Op> Op* Added(ShapesModel& model, std::unique_ptr<Op> op) {
    return static_cast<Op*>(model.AddObject(std::move(op)));
}

// One operator of every class with parameters off their defaults, a subtraction holding an
// intersection, an extract of the hole of a subtraction, the circuits on a layout of two pads and a track,
// and a clone anchored on the add.
void AddEveryOperator(ShapesModel& model) {
    GOpAdd* add = Added(model, AddOfTwoRectangles());
    Added(model, MakeOperator(std::make_unique<GOpSub>("sub"), RectBetween(100, 0, 140, 40),
                              std::unique_ptr<GObject>(MakeOperator(std::make_unique<GOpInt>("inter"),
                                                                    RectBetween(110, 10, 130, 30),
                                                                    RectBetween(115, 5, 125, 35)))));
    auto thick = std::make_unique<GOpThick>("thick");
    thick->SetThickness(2);
    thick->SetSharp(true);
    Added(model, MakeOperator(std::move(thick), RectBetween(200, 0, 210, 10)));
    auto wall = std::make_unique<GOpWall>("wall");
    wall->SetThickness(2);
    wall->SetSide(-1);
    Added(model, MakeOperator(std::move(wall), RectBetween(250, 0, 260, 10)));
    auto fillet = std::make_unique<GOpFillet>("fillet");
    fillet->SetRadiusConvex(1);
    fillet->SetRadiusConcave(2);
    Added(model, MakeOperator(std::move(fillet), RectBetween(300, 0, 310, 10)));
    auto scale = std::make_unique<GOpScale>("scale");
    scale->SetRatio(2);
    Added(model, MakeOperator(std::move(scale), RectBetween(350, 0, 360, 10), PointAt(350, 0)));
    auto mirror = std::make_unique<GOpMirror>("mirror");
    mirror->SetKeepsCopy(false);
    Added(model, MakeOperator(std::move(mirror), RectBetween(400, 0, 410, 10),
                              std::unique_ptr<GObject>(std::make_unique<GCenter>(
                                  GeoVec3{415, 0, 0}, GeoVec3{415, 10, 0}, "axis"))));
    auto linear = std::make_unique<GOpLinPatt>("linear");
    linear->SetCount(3);
    Added(model, MakeOperator(std::move(linear), RectBetween(0, 100, 10, 110), LineFrom(0, 95, 15, 95)));
    auto rotary = std::make_unique<GOpRotPatt>("rotary");
    rotary->SetCount(5);
    rotary->SetAngle(std::numbers::pi / 3);
    Added(model, MakeOperator(std::move(rotary), RectBetween(120, 98, 124, 102), PointAt(100, 100)));

    GObject* source =
        Added(model, MakeOperator(std::make_unique<GOpSub>("plate"), RectBetween(200, 100, 240, 140),
                                  RectBetween(215, 115, 225, 125)));
    GObject* point = model.AddObject(PointAt(214, 120));
    auto* extract = Added(model, std::make_unique<GOpExtract>(source->GetId(), point, "->plate"));
    extract->SetModified(true);
    extract->Regenerate(&model);
    extract->Rotate(GeoGrd({220, 120, 0}, gUnitZ), std::numbers::pi / 6);
    // Evaluated again where it stands, as a later edit would: the reference point follows the
    // hole, and the result is the one every later evaluation gives.
    extract->SetModified(true);

    auto layout = std::make_unique<GGroup>("layout");
    layout->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{300, 100, 0}, "pad1"));
    layout->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{310, 100, 0}, "pad2"));
    layout->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{300, 100, 0}, GeoVec3{310, 100, 0}, "track"));
    GObject* group = model.AddObject(std::move(layout));
    const auto link = [&] { return model.AddObject(GLinkMakeTo(*group)); };
    model.AddObject(std::make_unique<GOpCircuit>(1.5, link(), "circuit", 2.5, 0.8));
    model.AddObject(std::make_unique<GOpCircuitBore>(0.9, link(), "bore"));
    model.AddObject(std::make_unique<GOpCircuitPath>(1.1, 2.2, link(), "path"));

    auto* clone = static_cast<GClone*>(
        model.AddObject(std::make_unique<GClone>(GeoVec3{0, -100, 0}, add->GetId(), "clone")));
    gRefPosQueryPoint = {0, 0, 0};
    add->AddRefPosId(clone->AnchorKey());
    clone->BuildShape();
    model.RegenerateAll();
}

// Every operator of the model with its region, in tree order.
std::vector<GOperator*> OperatorsOf(ShapesModel& model) {
    return FindObjectsOf<GOperator>(model.LiveRoot());
}

// Every operator class, nested operators and a clone anchored on an operator are written, read
// into a fresh model, regenerated and written again: the texts are the same bytes (ids
// numbered), every result came back and the reference positions kept their entries.
TEST(OperatorRecords, EveryOperatorRoundTripsByteForByteWithItsResult) {
    ForOwnAndGermanNumericLocale([](const char* locale) {
        SCOPED_TRACE(locale);
        ShapesModel written;
        AddEveryOperator(written);
        std::vector<GeoBer> results;
        for (GOperator* op : OperatorsOf(written)) {
            ASSERT_FALSE(op->IsStale()) << op->Name();
            results.push_back(op->GetRegion());
        }
        const std::string text = WriteText(written);
        for (const char* keyword :
             {"#ADD", "#SUB", "#INTER", "#THICK", "#WALL", "#FILLET", "#SCALE", "#MIRROR", "#TRANS_PATT",
              "#ROT_PATT", "#EXTRACT", "#CIRCUIT ", "#CIRCUIT_BORE", "#CIRCUIT_PATH"})
            EXPECT_NE(text.find(keyword), std::string::npos) << keyword;
        EXPECT_EQ(text.find("#LOOP"), std::string::npos) << "results are derived, never written";

        ShapesModel read;
        ASSERT_TRUE(ReadText(read, text).IsComplete()) << text;
        EXPECT_EQ(WithNumberedIds(WriteText(read)), WithNumberedIds(text));
        const std::vector<GOperator*> back = OperatorsOf(read);
        ASSERT_EQ(back.size(), results.size());
        for (size_t k = 0; k < back.size(); ++k) {
            SCOPED_TRACE(back[k]->Name());
            EXPECT_FALSE(back[k]->IsStale());
            EXPECT_TRUE(SameOutline(back[k]->GetRegion(), results[k], 1e-9));
        }
        ASSERT_NE(back[0]->RefPositions(), nullptr);
        EXPECT_EQ(back[0]->RefPositions()->Count(), OperatorsOf(written)[0]->RefPositions()->Count());
        GClone* clone = OnlyOf<GClone>(read);
        ASSERT_NE(clone, nullptr);
        EXPECT_NEAR(RegionArea(*clone), 1400, 1e-6) << "the clone follows the add read before it";
    });
}

// The add is its header, the operand block right after it, and nothing else: the result is not
// written. Read back, it is one loop over both rectangles.
TEST(OperatorRecords, AddIsItsHeaderAndTheBlockOfItsOperands) {
    ShapesModel model;
    Added(model, AddOfTwoRectangles());
    const std::string text = WriteText(model);
    const size_t add = text.find("#ADD");
    ASSERT_NE(add, std::string::npos) << text;
    const size_t block = text.find("\n# \n#BEGIN\n#RECTANGLE", add);
    ASSERT_NE(block, std::string::npos) << "nothing between the header and the block\n" << text;
    const size_t second = text.find("#RECTANGLE", text.find("#RECTANGLE", block) + 1);
    ASSERT_NE(second, std::string::npos);
    const size_t afterSecond = text.find("\n#", text.find("\n# ", second) + 1);
    EXPECT_EQ(text.substr(afterSecond, 6), "\n#END\n") << "the two records, then the end of the block";

    // Read as opening a document reads it: the read's own regeneration evaluates the result.
    ShapesModel read;
    TestTextStream input(text);
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    GOpAdd* back = OnlyOf<GOpAdd>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsStale());
    EXPECT_EQ(back->GetRegion().Count(), 1u);
    EXPECT_NEAR(RegionAreaOf(back->GetRegion()), 1400, 1e-9);
    size_t operands = 0;
    for (GObject* operand = back->Operands().FirstChild(); operand; operand = operand->Next())
        operands += dynamic_cast<GRect*>(operand) ? 1 : 0;
    EXPECT_EQ(operands, 2u) << "both rectangles read into the block";
}

// A clone of an operator that the text holds before the operator: opening the document gives the
// clone the operator's result, not the empty region the operator has before it is evaluated.
TEST(OperatorRecords, CloneReadBeforeItsOperatorTakesTheResult) {
    ShapesModel written;
    GOpAdd* add = Added(written, AddOfTwoRectangles());
    auto* clone = static_cast<GClone*>(
        written.AddObject(std::make_unique<GClone>(GeoVec3{0, -100, 0}, add->GetId(), "clone")));
    gRefPosQueryPoint = {0, 0, 0};
    add->AddRefPosId(clone->AnchorKey());
    // The operator is put after the clone, so that the reader meets the clone first.
    auto* parent = static_cast<GList*>(add->Parent());
    parent->InsertOwnedAfter(parent->Unlink(add));
    const std::string text = WriteText(written);
    ASSERT_LT(text.find("#CLONE"), text.find("#ADD"));
    ShapesModel read;
    TestTextStream input(text);
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    GClone* back = OnlyOf<GClone>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(RegionArea(*back), 1400, 1e-6);
}

// An operator among the operands of another is written whole inside the outer block.
TEST(OperatorRecords, NestedOperatorIsWrittenInsideTheOuterBlock) {
    ShapesModel model;
    Added(model, MakeOperator(std::make_unique<GOpSub>("sub"), RectArea(0, 0, 40, 40),
                              std::unique_ptr<GObject>(AddOfTwoRectangles())));
    const std::string text = WriteText(model);
    const size_t sub = text.find("#SUB");
    const size_t outer = text.find("#BEGIN", sub);
    const size_t add = text.find("#ADD", outer);
    const size_t inner = text.find("#BEGIN", add);
    const size_t innerEnd = text.find("#END", inner);
    const size_t outerEnd = text.find("#END", innerEnd + 1);
    ASSERT_NE(outerEnd, std::string::npos) << text;
    EXPECT_LT(sub, outer);
    EXPECT_EQ(text.substr(innerEnd, 10), "#END\n#END\n") << text;
    ShapesModel read;
    ASSERT_TRUE(ReadText(read, text).IsComplete());
    GOpSub* back = OnlyOf<GOpSub>(read);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(dynamic_cast<GOpAdd*>(back->Operands().LastChild()), nullptr);
    EXPECT_NEAR(RegionAreaOf(back->GetRegion()), 1600 - 40 * 20, 1e-9);
}

// The on/off states of the curve objects of the plain areas below the object (the loops' lines),
// in tree order; an operator's operands are visited, its derived result loops are not.
void CollectAreaLineStates(GObject& object, std::vector<bool>& states, bool inArea = false) {
    for (GObject* child = object.FirstChild(); child; child = child->Next()) {
        if (inArea && child->HasRole(GObjectRole::Segment))
            states.push_back(child->IsOn());
        if (auto* op = dynamic_cast<GOperator*>(child)) {
            CollectAreaLineStates(op->Operands(), states);
            continue;
        }
        const bool area = inArea || (child->HasRole(GObjectRole::Area) && !dynamic_cast<GFormObj*>(child));
        CollectAreaLineStates(*child, states, area);
    }
}

std::vector<bool> AreaLineStates(ShapesModel& model) {
    std::vector<bool> states;
    CollectAreaLineStates(*model.LiveRoot(), states);
    return states;
}

// The lines of the areas among the operands of nested operators keep their on/off state through
// a save and a read at every depth: switched off below an operator that shows its result, on
// where the outer operator shows its operands. Only the outermost operator switches its operands
// off when they enter its list, so deeper ones must give their operands the state they were
// written with.
TEST(OperatorRecords, AreaLinesKeepTheirStateInNestedOperators) {
    struct Case {
        const char* what;
        int depth;
        bool showOperands;
    };
    const Case cases[] = {
        {"one operator", 1, false},
        {"two deep", 2, false},
        {"three deep", 3, false},
        {"three deep, the outer one showing its operands", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GOperator> op =
            MakeOperator(std::make_unique<GOpAdd>("level 1"), RectArea(0, 0, 10, 10), RectArea(5, 0, 20, 10));
        for (int level = 2; level <= c.depth; ++level) {
            const double d = 5.0 * level;
            op = MakeOperator(std::make_unique<GOpSub>("level " + std::to_string(level)),
                              RectArea(-d, -d, 20 + d, 10 + d), std::unique_ptr<GObject>(std::move(op)));
        }
        ShapesModel written;
        GObject* outer = written.AddObject(std::move(op));
        if (c.showOperands)
            GOperatorApplyDisplayChoice(*outer, 16);
        written.RegenerateAll();
        const std::vector<bool> states = AreaLineStates(written);
        ASSERT_EQ(states.size(), 4u * static_cast<size_t>(c.depth) + 4u) << "four lines an area";
        const std::string text = WriteText(written);

        ShapesModel read;
        ASSERT_TRUE(ReadText(read, text).IsComplete());
        EXPECT_EQ(AreaLineStates(read), states);
        EXPECT_EQ(WithoutNames(WriteText(read)), WithoutNames(text));
    }
}

// The parameter lines as they stand in the file.
TEST(OperatorRecords, BodiesHaveTheirFixedBytes) {
    ShapesModel model;
    AddEveryOperator(model);
    const std::string text = WriteText(model);
    struct Case {
        const char* keyword;
        const char* body;
    };
    const Case cases[] = {
        {"ADD", "\n"},
        {"THICK", "\n\t     t     2.0000000000\n\t sharp 1\n"},
        {"WALL", "  \t     t     2.0000000000\n\t   dir -1\n\t sharp 0\n"},
        {"FILLET",
         "  \tr_convex      1.0000000000\n\tr_concave     2.0000000000\n\tr_individ    -1.0000000000\n"},
        {"SCALE", "\t  ratio     2.0000000000\n"},
        {"MIRROR", "  \t    copy  0\n"},
        {"TRANS_PATT", "\n\t  num 3\n"},
        {"ROT_PATT", "  \t  num 5\n\tangle     1.0471975512\n"},
        {"CIRCUIT ", "\t     w     1.5000000000  od     2.5000000000   id    0.8000000000\n"},
        {"CIRCUIT_BORE", "\t    id    0.9000000000\n"},
        {"CIRCUIT_PATH", "\t     w     1.1000000000  od     2.2000000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(BodyOf(text, c.keyword), c.body);
    }
    const std::string extract = BodyOf(text, "EXTRACT");
    EXPECT_NE(extract.find("  loop 1  pos 1\n\t     cx "), std::string::npos) << extract;
    EXPECT_NE(extract.find("\n\t  angle     0.5235987756\n"), std::string::npos) << extract;
}

// What a record keeps and what it does not: defaults that stand for "not used", the bore of a
// path that is not stored, the step of a linear pattern taken from its line, and the frame of
// an extract stored without its mirror.
TEST(OperatorRecords, ReadBackGivesWhatTheRecordHolds) {
    struct Case {
        const char* what;
        std::function<void(ShapesModel&)> build;
        std::function<void(ShapesModel&)> check;
    };
    const Case cases[] = {
        {"fillet with every radius unused",
         [](ShapesModel& m) {
             auto fillet = std::make_unique<GOpFillet>("fillet");
             fillet->SetRadiusConvex(-1);
             Added(m, MakeOperator(std::move(fillet), RectArea(0, 0, 10, 10)));
         },
         [](ShapesModel& m) {
             GOpFillet* fillet = OnlyOf<GOpFillet>(m);
             ASSERT_NE(fillet, nullptr);
             EXPECT_EQ(fillet->RadiusConvex(), -1);
             EXPECT_EQ(fillet->RadiusConcave(), -1);
             EXPECT_EQ(fillet->RadiusIndividual(), -1);
             EXPECT_EQ(OutlinePieces(*fillet).size(), 4u) << "no corner rounded";
         }},
        {"circuit path keeps no bore diameter",
         [](ShapesModel& m) {
             GObject* point = m.AddObject(PointAt(0, 0));
             auto* path = static_cast<GOpCircuitPath*>(m.AddObject(
                 std::make_unique<GOpCircuitPath>(1.27, 2.0, m.AddObject(GLinkMakeTo(*point)), "p")));
             path->SetDrillDiameter(3.0);
         },
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GOpCircuitPath>(m), nullptr);
             EXPECT_EQ(OnlyOf<GOpCircuitPath>(m)->DrillDiameter(), 1.0);
         }},
        {"linear pattern whose line was edited",
         [](ShapesModel& m) {
             auto linear = std::make_unique<GOpLinPatt>("linear");
             linear->SetCount(1);
             GOpLinPatt* op =
                 Added(m, MakeOperator(std::move(linear), RectArea(0, 0, 10, 10), LineFrom(0, 0, 15, 0)));
             op->Operands().LastChild()->SetContour(GeoSegMakeLine({0, 0, 0}, {0, 30, 0}));
         },
         [](ShapesModel& m) {
             ASSERT_NE(OnlyOf<GOpLinPatt>(m), nullptr);
             ExpectBox(OnlyOf<GOpLinPatt>(m)->GetRegion(), 0, 0, 10, 40);
         }},
        {"extract placed by a mirrored frame",
         [](ShapesModel& m) {
             GObject* plate = m.AddObject(RectArea(0, 0, 20, 10));
             GObject* point = m.AddObject(PointAt(0, 5));
             auto* extract = Added(m, std::make_unique<GOpExtract>(plate->GetId(), point, "->plate"));
             extract->SetModified(true);
             extract->Regenerate(&m);
             GeoAxes mirrored = GeoAxesFromAngle({50, 0, 0}, 0.0);
             mirrored.yAxis = -1.0 * mirrored.yAxis;
             mirrored.zAxis = -1.0 * mirrored.zAxis;
             extract->SetPlacement(mirrored);
             extract->SetPlaced(true);
         },
         [](ShapesModel& m) {
             GOpExtract* extract = OnlyOf<GOpExtract>(m);
             ASSERT_NE(extract, nullptr);
             EXPECT_GT(extract->Placement().zAxis.z, 0) << "the record stores no mirror";
             EXPECT_NEAR(extract->Placement().origin.x, 50, 1e-9);
             ExpectBox(extract->GetRegion(), 50, -5, 70, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapesModel written;
        c.build(written);
        const std::string text = WriteText(written);
        ShapesModel read;
        ASSERT_TRUE(ReadText(read, text).IsComplete()) << text;
        c.check(read);
    }
}

// A 40 x 40 plate with rounded corners and a 10 x 10 hole in its middle, its corner at `at`
// and turned by `turn`: its outline evaluated from written values is the writer's only to the
// digits written.
std::unique_ptr<GObject> PlateWithHole(const GeoVec3& at, double turn) {
    const auto rect = [&](double x, double y, double size) {
        auto made = std::make_unique<GRect>("rect");
        made->SetFields(size, size, 1.5, 0, false, false);
        made->SetPlacementXYA(at.x + x * std::cos(turn) - y * std::sin(turn),
                              at.y + x * std::sin(turn) + y * std::cos(turn), 0, turn, false);
        made->BuildShape();
        return made;
    };
    return MakeOperator(std::make_unique<GOpSub>("plate"), rect(0, 0, 40), rect(15, 15, 10));
}

// An extract's reference point snaps onto its source's outline, and the extract sits there. Read
// back and evaluated, a point already on the outline stays where the file put it: the document
// is written again byte for byte, so the point and the placement are the values written.
TEST(OperatorRecords, ExtractReferencePointStaysWhereItWasWritten) {
    struct Case {
        const char* what;
        double px, py; // the reference point in the plate's frame, off the outline
        bool turned;   // the extract is turned about its reference point after it snapped
        bool blank;
    };
    const Case cases[] = {
        {"extract of the hole", 14, 20, false, false},
        {"extract of the hole turned about its reference point", 14, 20, true, false},
        {"extract of the outer loop near a rounded corner", 1, 1, false, false},
        {"stock blank with its reference point 1 mm outside", -1, 20, false, true},
        {"stock blank with its reference point outside a rounded corner", -1, -1.2, false, true},
    };
    const unsigned seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-200, 200);
    std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int trial = 0; trial < 20; ++trial) {
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            const GeoVec3 at{coordinate(random), coordinate(random), 0};
            const double turn = angle(random);
            ShapesModel written;
            GObject* plate = written.AddObject(PlateWithHole(at, turn));
            GObject* point = written.AddObject(PointAt(at.x + c.px * std::cos(turn) - c.py * std::sin(turn),
                                                       at.y + c.px * std::sin(turn) + c.py * std::cos(turn)));
            std::unique_ptr<GOpExtract> made =
                c.blank ? std::make_unique<GCNCBlank>(plate->GetId(), point, "blank")
                        : std::make_unique<GOpExtract>(plate->GetId(), point, "->plate");
            auto* extract = Added(written, std::move(made));
            const GeoVec3 start = static_cast<GPoint*>(point)->GetPoint();
            extract->SetModified(true);
            extract->Regenerate(&written);
            ASSERT_GT(GeoVec3Distance(static_cast<GPoint*>(point)->GetPoint(), start), 0.5)
                << "a point off the outline snaps onto it";
            if (c.turned) {
                extract->Rotate(GeoGrd(extract->ReferencePoint()->GetPoint(), gUnitZ), angle(random));
                extract->SetModified(true);
            }
            written.RegenerateAll();
            const std::string text = WriteText(written);

            ShapesModel read;
            ASSERT_TRUE(ReadText(read, text).IsComplete()) << text;
            ASSERT_EQ(WithNumberedIds(WriteText(read)), WithNumberedIds(text));
        }
    }
}

// An operator whose operands are all gone still holds its parameters and the reference positions
// that clones hang on: it is written with an empty operand block and read back as it was.
TEST(OperatorRecords, OperatorWithoutOperandsIsKeptWithItsReferencePositions) {
    ShapesModel written;
    auto* add = Added(written, std::make_unique<GOpAdd>("empty"));
    gRefPosQueryPoint = {5, 5, 0};
    add->AddRefPosId(0x2222);
    const std::string text = WriteText(written);
    EXPECT_NE(text.find("#ADD"), std::string::npos) << text;
    EXPECT_NE(text.find("\n#BEGIN\n#END\n", text.find("#ADD")), std::string::npos) << text;
    ShapesModel read;
    ASSERT_TRUE(ReadText(read, text).IsComplete());
    GOpAdd* back = OnlyOf<GOpAdd>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Operands().IsEmpty());
    ASSERT_NE(back->RefPositions(), nullptr);
    EXPECT_EQ(back->RefPositions()->Count(), 1u);
    EXPECT_EQ(WithNumberedIds(WriteText(read)), WithNumberedIds(text));
}

// A record whose operand block is missing ends before the next record, which the list reads as
// its own; the read says what was missing.
TEST(OperatorRecords, RecordWithoutOperandBlockLeavesTheNextRecordToTheList) {
    ShapesModel written;
    Added(written, MakeOperator(std::make_unique<GOpThick>("thick"), RectForm(0, 0, 10, 10)));
    written.AddObject(RectForm(50, 0, 40, 20));
    std::string text = WriteText(written);
    const size_t block = text.find("\n#BEGIN\n#RECTANGLE");
    const size_t blockEnd = text.find("#END\n", block) + 5;
    ASSERT_NE(block, std::string::npos) << text;
    text.erase(block, blockEnd - block);
    ShapesModel read;
    const GDocumentRead result = ReadText(read, text);
    EXPECT_NE(result.problem.find("operand block"), std::string::npos) << result.problem;
    GOpThick* thick = OnlyOf<GOpThick>(read);
    ASSERT_NE(thick, nullptr);
    EXPECT_TRUE(thick->Operands().IsEmpty());
    GRect* rect = OnlyOf<GRect>(read);
    ASSERT_NE(rect, nullptr) << "the next record was not eaten";
    EXPECT_EQ(rect->Parent(), thick->Parent());
    EXPECT_NEAR(RegionArea(*rect), 800, 1e-9);
}

// A bore diameter whose printed form fills the field width is glued to its key; it reads back.
TEST(OperatorRecords, BoreDiameterGluedToItsKeyIsReadBack) {
    struct Case {
        double diameter;
        const char* written;
    };
    const Case cases[] = {
        {12345.5, "id12345.5000000000"}, {-1234.5, "id-1234.5000000000"}, {5.0, "id    5.0000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        ShapesModel written;
        GObject* point = written.AddObject(PointAt(0, 0));
        written.AddObject(
            std::make_unique<GOpCircuitBore>(c.diameter, written.AddObject(GLinkMakeTo(*point)), "b"));
        const std::string text = WriteText(written);
        EXPECT_NE(BodyOf(text, "CIRCUIT_BORE").find(c.written), std::string::npos) << text;
        ShapesModel read;
        EXPECT_TRUE(ReadText(read, text).read);
        ASSERT_NE(OnlyOf<GOpCircuitBore>(read), nullptr);
        EXPECT_EQ(OnlyOf<GOpCircuitBore>(read)->DrillDiameter(), c.diameter);
    }
}

// Damaged operator records: the read ends with what could be read and a problem for the caller;
// no count read sizes anything, and the records after a damaged count still read.
TEST(OperatorRecords, DamagedRecordsGiveAProblemAndSizeNothing) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<GObject>()> make;
        const char* keyword;
        const char* body;
        bool cut; // the text ends right after the body
    };
    const auto linear = [] {
        auto op = std::make_unique<GOpLinPatt>("linear");
        op->SetCount(2);
        return std::unique_ptr<GObject>(
            MakeOperator(std::move(op), RectArea(0, 0, 10, 10), LineFrom(0, 0, 15, 0)));
    };
    const auto rotary = [] {
        auto op = std::make_unique<GOpRotPatt>("rotary");
        op->SetCount(2);
        op->SetAngle(1);
        return std::unique_ptr<GObject>(MakeOperator(std::move(op), RectArea(20, 0, 24, 4), PointAt(0, 0)));
    };
    const auto thick = [] {
        return std::unique_ptr<GObject>(
            MakeOperator(std::make_unique<GOpThick>("thick"), RectArea(0, 0, 10, 10)));
    };
    const Case cases[] = {
        {"negative copy count", linear, "TRANS_PATT", "\n\t  num -1\n", false},
        {"copy count beyond 32 bits read unsigned", rotary, "ROT_PATT", "\tnum 4294967295 angle 1\n", false},
        {"copy count far beyond any integer", rotary, "ROT_PATT", "\tnum 1e300 angle 1\n", false},
        {"body cut inside a number", thick, "THICK", "\n\t     t     2.00", true},
        {"operand block without its end", thick, "THICK", "\n\t t 2\n#BEGIN\n#AREA\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = DocumentWithBody(c.make(), c.keyword, c.body, RectForm(50, 0, 40, 20));
        if (c.cut)
            text.resize(text.find(c.body) + std::string(c.body).size());
        ShapesModel read;
        const GDocumentRead result = ReadText(read, text);
        EXPECT_FALSE(result.problem.empty()) << text;
        const std::vector<GOperator*> ops = FindObjectsOf<GOperator>(read.LiveRoot());
        // A text cut short gives nothing at all; a damaged value leaves the operator stale.
        ASSERT_EQ(ops.size(), c.cut ? 0u : 1u) << text;
        if (!c.cut) {
            EXPECT_TRUE(ops[0]->IsStale()) << "no copies were made from the count";
            ASSERT_NE(OnlyOf<GRect>(read), nullptr) << "the record after the damaged one is read";
            EXPECT_NEAR(RegionArea(*OnlyOf<GRect>(read)), 800, 1e-9);
        }
    }
}

// A stored document with one record of every form and operator class, a clone anchored on an
// operator among them, is read into a fresh model, regenerated and written again: the records
// come back byte for byte (ids numbered); a second read gives every region again.
TEST(OperatorRecords, StoredDocumentOfEveryFormAndOperatorIsWrittenBackUnchanged) {
    const std::string text = ShapesFixtureText("every_form_and_operator.riro");
    ASSERT_FALSE(text.empty());
    ShapesModel read;
    ASSERT_TRUE(ReadText(read, text).IsComplete());
    const std::string written = WriteText(read);
    EXPECT_EQ(WithNumberedIds(written), WithNumberedIds(text));

    ShapesModel second;
    ASSERT_TRUE(ReadText(second, written).IsComplete());
    const std::vector<GFormObj*> first = FindObjectsOf<GFormObj>(read.LiveRoot());
    const std::vector<GFormObj*> again = FindObjectsOf<GFormObj>(second.LiveRoot());
    ASSERT_EQ(again.size(), first.size());
    for (const char* keyword :
         {"#RECTANGLE", "#POLYGON",    "#TRAPEZ",   "#OBLONG",       "#SECTOR",      "#CIRCAP", "#POLYLOB",
          "#SPOKES",    "#HOLECIRCLE", "#HOLELINE", "#PULLEY",       "#CLONE",       "#ADD",    "#SUB",
          "#INTER",     "#THICK",      "#WALL",     "#FILLET",       "#SCALE",       "#MIRROR", "#TRANS_PATT",
          "#ROT_PATT",  "#EXTRACT",    "#CIRCUIT ", "#CIRCUIT_BORE", "#CIRCUIT_PATH"})
        EXPECT_NE(text.find(keyword), std::string::npos) << keyword;
    for (size_t k = 0; k < first.size(); ++k) {
        SCOPED_TRACE(first[k]->Name());
        EXPECT_TRUE(SameOutline(again[k]->GetRegion(), first[k]->GetRegion(), 1e-9));
        const GRefPosList* positions = first[k]->RefPositions();
        const GRefPosList* positionsAgain = again[k]->RefPositions();
        EXPECT_EQ(positions ? positions->Count() : 0u, positionsAgain ? positionsAgain->Count() : 0u);
    }
}

// Seeded byte damage to the document of every form and operator, read as opening a document
// reads it (the operators evaluated from whatever parameters were read): no crash, hang or
// oversize allocation under the sanitizers, and what was read can be written again.
TEST(OperatorRecords, DamagedDocumentsOfEveryOperatorReadSafely) {
    const std::string original = ShapesFixtureText("every_form_and_operator.riro");
    ASSERT_FALSE(original.empty());
    const uint32_t seed = 20261215;
    std::mt19937 random(seed);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        std::string text = original;
        MutateBytes(text, random);
        ShapesModel read;
        TestTextStream input(text);
        // A damaged text may be refused or read in part; the model stays usable either way.
        const GDocumentRead outcome = GReadDocument(read, input.get(), "damaged");
        EXPECT_TRUE(outcome.read || !outcome.problem.empty());
        ASSERT_NE(read.BasePlane(), nullptr);
        EXPECT_FALSE(WriteText(read).empty());
    }
}

} // namespace
