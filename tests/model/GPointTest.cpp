// Tests of points and the machining origin: records, transforms, picking, code emission into a
// fake program and the origin searches.
#include "model/GCNCOrigin.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GCNCCodeTarget.h"
#include "model/GInteraction.h"
#include "model/GObjectRecord.h"
#include "model/GPoint.h"
#include "model/GRecordReader.h"
#include "model/GSelection.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"

namespace {

// A program that records what an origin asks of it, in order.
class FakeProgram : public GCNCCodeTarget {
public:
    // Calls go into one list in the order they arrive, so a test can check sequence as well as
    // content. An origin call has no numbering, and its entry keeps the default false.
    struct Call {
        std::string what; // "origin" or "line"
        std::string code;
        GeoVec3 point;
        bool numbered = false;
    };
    void SetOrigin(const GeoVec3& point, const std::string& code) override {
        calls.push_back({"origin", code, point});
    }
    // The parameters come in a different order from the fields of Call: the position is stored
    // before the numbered flag, so the initialiser must swap them.
    void AppendOriginLine(const std::string& code, bool numbered, const GeoVec3& position) override {
        calls.push_back({"line", code, position, numbered});
    }
    std::vector<Call> calls;
};

// A CNC model container: it has a program (or not yet).
class CncContainer : public FakeModelContainer {
public:
    // The container only borrows the program. The pointer stays null until a test sets it, which
    // is how the state without a program is produced.
    GCNCCodeTarget* CodeList() const override { return program; }
    GCNCCodeTarget* program = nullptr;
};

// Ownership passes to the list, and the returned raw pointer only observes the object, so it must
// not be used once the list is gone. The cast is sound because the inserted object is known to be
// a T.
template <class T> T* Add(GList& list, std::unique_ptr<T> object) {
    return static_cast<T*>(list.InsertOwnedAfter(std::move(object)));
}

// Writes the object's record and reads it back into `copy` (after the keyword).
void RoundTrip(GObject& original, GObject& copy, const char* keyword) {
    TestTextStream stream;
    original.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    stream.Contents();
    // ReadRecord expects the stream just behind the keyword, so the keyword has to be consumed
    // here first. A failed ASSERT leaves only this helper: the calling test runs on with an unread
    // copy, and its own comparisons then report the loss.
    ASSERT_TRUE(ExpectKeyword(stream.get(), keyword));
    copy.ReadRecord(stream.get(), nullptr);
}

TEST(GPointRecord, KeepsAllThreeCoordinatesUnderAGermanLocale) {
    // The locale object has to live through both writing and reading, since a German locale uses a
    // comma as decimal separator. A writer or reader that followed it would break 1.25 apart.
    GermanNumericLocale german;
    // All three values are exact binary fractions (3.0625 is 3 + 1/16), so the comparison after
    // the trip through decimal text can demand equality. The copy starts at the zero point, so a
    // coordinate that was dropped would show.
    GPoint original({1.25, -2.5, 3.0625}, "p");
    GPoint copy(gOrigin, "");
    RoundTrip(original, copy, "POINT");
    EXPECT_EQ(copy.GetPoint(), original.GetPoint());
    EXPECT_EQ(copy.Name(), "p");
}

TEST(GCNCOriginRecord, KeepsPositionAndCode) {
    GCNCOrigin original({10.5, 20.25, -1.5}, "G54", "o");
    GCNCOrigin copy("");
    RoundTrip(original, copy, "CNCORIGIN");
    EXPECT_EQ(copy.GetPoint(), original.GetPoint());
    EXPECT_EQ(copy.Code(), "G54");
}

TEST(GCNCOriginRecord, CodeWithQuoteAndBackslashReadsBackWhole) {
    // The stored text is G54 ("a\b"), with two quotes and one backslash. Written without escaping,
    // the first inner quote would end the quoted string early and the rest would be read as record
    // text.
    GCNCOrigin original({1, 2, 3}, "G54 (\"a\\b\")", "o");
    GCNCOrigin copy("");
    RoundTrip(original, copy, "CNCORIGIN");
    EXPECT_EQ(copy.Code(), original.Code());
}

TEST(GCNCOriginRecord, MissingHeightIsZeroNotTheUndefinedValue) {
    // The body gives cx and cy but no third coordinate, and its blanks, tabs and line breaks are
    // irregular on purpose. The reader has to go by the words, not by a fixed layout.
    TestTextStream stream(" ID 5 # \n\t     cx 4.0  cy 5.0\n\tcode \"G55\"\n#NEXT");
    GCNCOrigin origin(""); // as the record factory makes it: at the undefined point
    origin.ReadRecord(stream.get(), nullptr);
    EXPECT_EQ(origin.GetPoint(), GeoVec3(4.0, 5.0, 0.0));
    EXPECT_EQ(origin.Code(), "G55");
    // Reading must stop right after the closing quote of the code. If it took the line break or
    // the # as well, whoever reads the next record would start in the wrong place.
    EXPECT_EQ(stream.Rest(), "\n#NEXT") << "the body ends before the next record";
}

TEST(GCNCOriginCode, GenerateOnADisplayedOriginSetsTheOriginThenAppendsOneLine) {
    CncContainer container;
    FakeProgram program;
    container.program = &program;
    auto* origin = Add(*container.LiveRoot(), std::make_unique<GCNCOrigin>(GeoVec3{1, 2, 3}, "G54", "o"));
    // The notification is sent to the root, not to the origin, so this also checks that the list
    // passes it on to its children.
    container.LiveRoot()->Notify({GNotifyCode::NOTIFY_GENERATE_CODE});
    // This is an ASSERT because the lines below index calls[0] and calls[1], which would be out of
    // range if fewer calls had arrived.
    ASSERT_EQ(program.calls.size(), 2u);
    EXPECT_EQ(program.calls[0].what, "origin");
    EXPECT_EQ(program.calls[0].code, "G54");
    EXPECT_EQ(program.calls[0].point, GeoVec3(1, 2, 3));
    EXPECT_EQ(program.calls[1].what, "line");
    EXPECT_EQ(program.calls[1].code, "G54");
    EXPECT_EQ(program.calls[1].point, GeoVec3(1, 2, 3));
    EXPECT_TRUE(program.calls[1].numbered);

    program.calls.clear();
    // Two separate conditions hide an origin: its own on switch and the visibility of its layer.
    // The switch is turned back on before the layer state is cleared, so the second notification
    // tests the layer alone.
    origin->SetOn(false);
    container.LiveRoot()->Notify({GNotifyCode::NOTIFY_GENERATE_CODE});
    origin->SetOn(true);
    origin->SetState(GSF_LAYER_VISIBLE, false);
    container.LiveRoot()->Notify({GNotifyCode::NOTIFY_GENERATE_CODE});
    EXPECT_TRUE(program.calls.empty()) << "a hidden origin emits nothing";

    // Visibility is restored first, so that the null program is the only thing left that can stop
    // the emission. The origin must check CodeList() for null before calling it, for both
    // notification codes.
    origin->SetState(GSF_LAYER_VISIBLE, true);
    container.program = nullptr;
    container.LiveRoot()->Notify({GNotifyCode::NOTIFY_GENERATE_CODE}); // no program yet: nothing to do
    container.LiveRoot()->Notify({GNotifyCode::NOTIFY_CNC_CHANGED});
    EXPECT_TRUE(program.calls.empty());
}

TEST(GCNCOriginSearch, VisitsEverySubListNotOnlyTheFirst) {
    TestList list("model");
    // The first group holds a plain point and no origin. A search that returned the result of the
    // first sub-list, found or not, would end here with null and miss G55 in the second group.
    auto* first = Add(list, std::make_unique<TestList>("first", RoleBits(GObjectRole::Group)));
    Add(*first, std::make_unique<GPoint>(GeoVec3{}, "p"));
    auto* second = Add(list, std::make_unique<TestList>("second", RoleBits(GObjectRole::Group)));
    auto* g55 = Add(*second, std::make_unique<GCNCOrigin>(GeoVec3{}, "G55", "a"));
    auto* path = Add(list, std::make_unique<TestList>("path", RoleBits(GObjectRole::Path)));
    Add(*path, std::make_unique<GCNCOrigin>(GeoVec3{}, "G56", "in a path"));
    auto* g57 = Add(list, std::make_unique<GCNCOrigin>(GeoVec3{}, "G57", "b"));

    EXPECT_EQ(GCNCOriginFindByCode(&list, "G55"), g55);
    EXPECT_EQ(GCNCOriginFindByCode(&list, "G57"), g57) << "an origin after the sub-lists";
    EXPECT_EQ(GCNCOriginFindByCode(&list, "G56"), nullptr) << "paths are not entered";
    EXPECT_EQ(GCNCOriginFindByCode(&list, "g55"), nullptr) << "byte for byte";
    // The search goes in list order and enters a group when it meets it. G55 inside the second
    // group therefore comes before G57, although G57 lies directly in the outer list.
    EXPECT_EQ(GCNCOriginFindFirst(&list), g55);
    EXPECT_EQ(GCNCOriginFindFirst(first), nullptr);
}

// ---- Transforms and picking -------------------------------------------------------------

TEST(GPointTransform, FrozenPointsStayAndAreNotMarked) {
    // ownFlags go on the point and parentFlags on the group around it. In the last row the point
    // has no flag itself, so it can only be frozen by looking at its parent.
    struct Row {
        const char* name;
        uint8_t ownFlags;
        uint8_t parentFlags;
    };
    const Row rows[] = {
        {"fixed point", GOF_FIXED, 0},
        {"point of a foreign plane", GOF_FOREIGN_PLANE, 0},
        {"parent fixed", 0, GOF_FIXED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The plane above the group matters for Mirror, which leaves a point without a plane in
        // place anyway. Here an unfrozen (1,2,0) would be mirrored to (1,-2,0), so staying put
        // proves the freeze.
        TestList plane("plane", RoleBits(GObjectRole::Plane));
        auto* group = Add(plane, std::make_unique<TestList>("g", RoleBits(GObjectRole::Group)));
        group->SetFlags(row.parentFlags, true);
        auto* point = Add(*group, std::make_unique<GPoint>(GeoVec3{1, 2, 0}, "p"));
        point->SetFlags(row.ownFlags, true);
        // Cleared after insertion and flag changes, so that a mark found at the end can only come
        // from the five transforms that follow.
        point->SetState(GSF_MODIFIED, false);
        point->Move({5, 0, 0});
        point->Rotate(GeoGrd(gOrigin, gUnitZ), 1.0);
        point->Mirror(GeoGrd(gOrigin, gUnitX));
        point->Scale(gOrigin, 3.0);
        // The request keeps its default kind and sets only the vector; it covers the path taken by
        // drags of a selection, which must respect the same flags as the direct calls.
        TransformRequest request;
        request.moveVector = {1, 1, 0};
        point->TransformSelected(request);
        EXPECT_EQ(point->GetPoint(), GeoVec3(1, 2, 0));
        EXPECT_FALSE(point->HasState(GSF_MODIFIED));
    }
}

TEST(GPointTransform, MirrorReflectsOnlyBelowAPlaneButAlwaysMarks) {
    GPoint loose({1, 2, 0}, "p");
    // This point is in no list and so below no plane: its coordinates stay, yet it is marked as
    // modified. Code that relies on the mark must not take it as proof of a changed position.
    loose.Mirror(GeoGrd(gOrigin, gUnitX));
    EXPECT_EQ(loose.GetPoint(), GeoVec3(1, 2, 0));
    EXPECT_TRUE(loose.HasState(GSF_MODIFIED));

    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* point = Add(plane, std::make_unique<GPoint>(GeoVec3{1, 2, 5}, "p"));
    // The mirror line runs along x through y = 1, so y goes from 2 to 2 * 1 - 2 = 0. The height 5
    // stays; a half turn about the line would give the same y but a height of -5.
    point->Mirror(GeoGrd({0, 1, 0}, gUnitX));
    EXPECT_NEAR(point->GetPoint().x, 1.0, 1e-12);
    EXPECT_NEAR(point->GetPoint().y, 0.0, 1e-12);
    EXPECT_NEAR(point->GetPoint().z, 5.0, 1e-12) << "the mirror plane is vertical";
}

TEST(GPointTransform, RotateScaleAndRequests) {
    GPoint point({2, 0, 0}, "p");
    point.Rotate(GeoGrd(gOrigin, gUnitZ), M_PI / 2);
    EXPECT_NEAR(point.GetPoint().x, 0.0, 1e-12);
    EXPECT_NEAR(point.GetPoint().y, 2.0, 1e-12);
    // Scaling works on the distance from the centre: the point is at y = 2 and the centre at 1,
    // which gives 1 + 3 * (2 - 1) = 4.
    point.Scale({0, 1, 0}, 3.0);
    EXPECT_NEAR(point.GetPoint().y, 4.0, 1e-12);
    TransformRequest scale;
    scale.kind = GDragMode::Scale;
    scale.scaleCentre = {0, 4, 0};
    scale.scaleFactor = 0.5;
    // The point is set afresh so that rounding from the rotation does not carry over. With the
    // centre at (0,4,0) and factor 0.5, x becomes 0 + 0.5 * 2 = 1.
    point.SetPoint({2, 4, 0});
    point.TransformSelected(scale);
    EXPECT_NEAR(point.GetPoint().x, 1.0, 1e-12);
}

TEST(GPointPick, HitInsideOnePointOneToleranceCountingThreeCatchRadiiNearer) {
    struct Row {
        const char* name;
        double offset; // distance of the point from the pick line, in tolerances
        bool hit;
    };
    const Row rows[] = {
        {"0.9 tolerance is a hit", 0.9, true},
        {"1.1 tolerance is no hit", 1.1, false},
        {"1.5 tolerance is no hit", 1.5, false},
    };
    const double tolerance = 2.0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The pick line is the z axis, so the x coordinate is the distance itself: 1.8, 2.2 and
        // 3.0 for a tolerance of 2.
        GPoint point({row.offset * tolerance, 0, 0}, "p");
        PickHit record;
        record.filterMask = kPickPointsBit;
        record.catchRadius = 0.25;
        GObject* result = point.Pick(GeoGrd(gOrigin, gUnitZ), tolerance, record);
        EXPECT_EQ(result != nullptr, row.hit);
        EXPECT_EQ(record.hitObject != nullptr, row.hit);
        if (row.hit) {
            // The reported distance is lowered by three catch radii, 3 * 0.25 = 0.75, so 1.8
            // becomes 1.05 and the point competes better with other hits. The reduction must come
            // after the tolerance test: 2.2 - 0.75 = 1.45 would otherwise turn the second row into
            // a hit.
            EXPECT_NEAR(record.hitDistance, row.offset * tolerance - 0.75, 1e-9);
            EXPECT_EQ(record.hitPoint, point.GetPoint());
        }
    }
    GPoint point(gOrigin, "p");
    PickHit noPoints;
    // The pick line passes exactly through the point, so distance cannot be the reason for the
    // null result; only the filter mask can.
    noPoints.filterMask = 0x1000;
    EXPECT_EQ(point.Pick(GeoGrd(gOrigin, gUnitZ), 1.0, noPoints), nullptr)
        << "the record does not ask for points";
}

TEST(GPointBox, PointMappedThroughTheFrameAndEmptyWhenHidden) {
    GPoint point({1, 2, 0}, "p");
    GeoAxes frame;
    frame.origin = {10, 0, 0};
    const GBox2 box = point.GetBoxIn(frame);
    // The frame maps from its own coordinates outwards by adding its origin, so x = 1 becomes 10 +
    // 1 = 11. Both x bounds are equal because a plain point has no extent.
    EXPECT_FLOAT_EQ(box.xmin, 11.0f);
    EXPECT_FLOAT_EQ(box.xmax, 11.0f);
    EXPECT_FLOAT_EQ(box.ymin, 2.0f);
    point.SetOn(false);
    EXPECT_TRUE(point.GetBoxIn(frame).IsEmpty());
}

} // namespace

namespace {

// A model shown on a device whose mark unit is 2.
class ShownContainer : public FakeModelContainer {
public:
    ShownContainer() { device.SetMarkUnit(2.0); }
    // The override is const but callers need a device they can draw on, hence the cast. The device
    // belongs to the container and lives as long as it does.
    GDevice* CurrentDevice() const override { return const_cast<RecordingDevice*>(&device); }
    // An unset painter is reported as a null pointer, so callers have one test for a missing
    // painter and never call an empty function.
    const GStrokeTextPainter* StrokeTextPainter() const override { return painter ? &painter : nullptr; }
    RecordingDevice device;
    GStrokeTextPainter painter;
};

TEST(GCNCOriginDraw, MarkThenCodeTextBesideItAndOnlyPrintedWithCamSymbols) {
    struct PainterCall {
        std::string text;
        GeoVec3 origin;
        double height = 0;
    };
    std::vector<PainterCall> painted;
    ShownContainer model;
    model.painter = [&](GDevice&, const std::string& text, const GeoAxes& placement, double height) {
        painted.push_back({text, placement.origin, height});
    };
    RecordingDevice device;
    device.SetMarkUnit(2.0);
    GCNCOrigin& origin = *static_cast<GCNCOrigin*>(
        model.LiveRoot()->InsertOwnedAfter(std::make_unique<GCNCOrigin>(GeoVec3{10, 20, 0}, "G54", "o")));
    origin.Draw(device);
    EXPECT_GT(device.Lines().size(), 0u) << "the origin mark";
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].text, "G54");
    // With a mark unit of 2 the text starts at 10 + 0.2 * 2 = 10.4 and 20 - 1 * 2 = 18. Its height
    // is one mark unit, so text and mark scale together.
    EXPECT_EQ(painted[0].origin, GeoVec3(10.4, 18, 0)) << "0.2 mark units right, one below";
    EXPECT_DOUBLE_EQ(painted[0].height, 2.0);

    device.Clear();
    painted.clear();
    origin.Output(device);
    EXPECT_TRUE(device.calls.empty()) << "printouts leave CAM symbols out by default";
    // The draw style is shared state that outlives this test. The switch is turned off again
    // straight after the output, before the check, so that later tests see the default.
    CurrentDrawStyle().printCamSymbols = true;
    origin.Output(device);
    CurrentDrawStyle().printCamSymbols = false;
    EXPECT_FALSE(device.calls.empty());
}

// The code text is the text layer's to draw: an origin in a container made without its painter,
// or in none, shows its mark alone.
TEST(GCNCOriginDraw, WithoutThePainterOnlyTheMarkIsDrawn) {
    int painted = 0;
    ShownContainer withPainter;
    withPainter.painter = [&](GDevice&, const std::string&, const GeoAxes&, double) { ++painted; };
    ShownContainer withoutPainter;
    struct Case {
        const char* name;
        ShownContainer* model;
        int painted;
    };
    const Case cases[] = {
        {"in a container with the painter", &withPainter, 1},
        {"in a container made without it", &withoutPainter, 0},
        {"in no container", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        painted = 0;
        auto made = std::make_unique<GCNCOrigin>(GeoVec3{10, 20, 0}, "G54", "o");
        // With a model, ownership moves into its root; without one, the object stays in made,
        // which lives to the end of the loop pass. Either way the pointer is valid for the drawing
        // below.
        GObject* origin = c.model ? c.model->LiveRoot()->InsertOwnedAfter(std::move(made)) : made.get();
        RecordingDevice device;
        origin->Draw(device);
        EXPECT_GT(device.Lines().size(), 0u) << "the origin mark";
        EXPECT_EQ(painted, c.painted);
    }
}

TEST(GCNCOriginBox, GrownByTheMarkUnitOfTheModelsDevice) {
    ShownContainer container;
    auto* origin = static_cast<GCNCOrigin*>(
        container.LiveRoot()->InsertOwnedAfter(std::make_unique<GCNCOrigin>(GeoVec3{1, 1, 0}, "G54", "o")));
    const GBox2 box = origin->GetBoxIn(GeoAxes{});
    // The box grows by one mark unit on each side: 1 - 2 = -1 and 1 + 2 = 3. The unit comes from
    // the container's current device, since GetBoxIn is given none.
    EXPECT_FLOAT_EQ(box.xmin, -1.0f);
    EXPECT_FLOAT_EQ(box.xmax, 3.0f);
    GCNCOrigin loose({1, 1, 0}, "G54", "o");
    EXPECT_FLOAT_EQ(loose.GetBoxIn(GeoAxes{}).xmin, 1.0f) << "outside a model there is no device";
}

TEST(GPointSelect, WindowSelectsThePointMappedThroughItsFrame) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* point =
        static_cast<GPoint*>(plane.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{5, 5, 0}, "p")));
    SelectionBox window;
    window.window = GBox2FromCorners({4, 4, 0}, {6, 6, 0});
    point->SelectInRect(window);
    EXPECT_NE(point->SelectionMark(), 0u);
    SelectionBox elsewhere;
    elsewhere.window = GBox2FromCorners({0, 0, 0}, {1, 1, 0});
    elsewhere.mode = 0;
    point->SelectInRect(elsewhere);
    EXPECT_NE(point->SelectionMark(), 0u) << "a window that misses the point leaves it";
    point->SetFlags(GOF_PICKABLE, false);
    // This window does enclose the point, so only the cleared pickable flag can protect the mark.
    // The flag has to be checked before the selection is changed in either direction.
    window.mode = 0;
    point->SelectInRect(window);
    EXPECT_NE(point->SelectionMark(), 0u) << "a point that cannot be picked is not deselected either";
}

TEST(GPointFlat, LiesInAPlaneWithinTheFineTolerance) {
    GPoint point({1, 2, 3}, "p");
    EXPECT_TRUE(point.IsFlatIn(GeoPlaneFromPointNormal({0, 0, 3}, gUnitZ)));
    // A plane 0.001 away already counts as a different one, so the tolerance used by IsFlatIn has
    // to stay below that.
    EXPECT_FALSE(point.IsFlatIn(GeoPlaneFromPointNormal({0, 0, 3.001}, gUnitZ)));
}

} // namespace
