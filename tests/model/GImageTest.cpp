// Raster pictures and their commands: sizing at the first draw, corner and edge drags, window
// selection, the PICTURE record, cache references given back, the growing data table, the
// insert command and the align command.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "model/GDocument.h"
#include "model/GImage.h"
#include "model/GImageTools.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "tests/model/CurveRecordRoundTrip.h"
#include "tests/model/DocumentTestModel.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/model/RecordingDevice.h"
#include "tests/model/RecordingImageList.h"
#include "tests/support/TestTextStream.h"

namespace {

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

// A 100 x 50 picture with its lower-left corner at the origin.
std::unique_ptr<GImage> Picture100x50() {
    auto image = std::make_unique<GImage>("pic");
    image->SetLength(100.0);
    image->SetWidth(50.0);
    return image;
}

// Compares x and y within 1e-6 and does not look at z.
void ExpectPoint(const GeoVec3& actual, const GeoVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

// The size of 100 fixes the area, not the longer side: length is 100 times the root of the aspect
// and width 100 divided by it. Aspect 2 gives 141.42 x 70.71, and in both cases the product stays
// 10000.
TEST(GImage, NewPictureTakesThePictureProportionsAtItsFirstDraw) {
    auto shared = std::make_shared<RecordingImageList>();
    RecordingImageList& cache = *shared;
    struct Case {
        double aspect;
        double length;
        double width;
    };
    for (const Case c : {Case{1.0, 100.0, 100.0}, Case{2.0, 141.42135623730951, 70.710678118654755}}) {
        SCOPED_TRACE(c.aspect);
        cache.aspect = c.aspect;
        GImage image(GeoAxes{}, 100.0, "scan.png", "");
        // Given before the first draw, because that draw asks the cache for the proportions it
        // sizes the picture by.
        image.SetImageList(shared);
        RecordingDevice device;
        image.Draw(device);
        EXPECT_NEAR(image.Length(), c.length, 1e-9);
        EXPECT_NEAR(image.Width(), c.width, 1e-9);
        ASSERT_FALSE(cache.drawnCorners.empty());
        // Corner 2 is diagonal to the origin, so its coordinates are the length and the width.
        // This shows that the first draw already uses the new size, not the one from before.
        ExpectPoint(cache.drawnCorners.back()[2], P(c.length, c.width));
    }
}

// The negative length and width mark a picture that is still to be sized, so Draw would normally
// size it from the aspect. With a ratio of 0 it must leave the length at -70 and the width finite.
TEST(GImage, DamagedRatioLeavesThePictureUnsizedInsteadOfInfinite) {
    auto cache = std::make_shared<RecordingImageList>();
    cache->aspect = 2.0;
    GImage image;
    image.SetImageList(cache);
    ReadRecordBody(image, "PICTURE", "\n\t  length -70.0\n\t   width -70.0\n\t   ratio 0.0\n");
    RecordingDevice device;
    image.Draw(device);
    EXPECT_DOUBLE_EQ(image.Length(), -70.0);
    EXPECT_TRUE(std::isfinite(image.Width()));
}

// Neither given a cache nor in a container that has one: the picture is neither loaded nor
// drawn, and stays unsized.
TEST(GImage, WithoutACacheThePictureStaysUnsized) {
    FakeModelContainer model;
    auto* inModel = static_cast<GImage*>(
        model.LiveRoot()->InsertOwnedAfter(std::make_unique<GImage>(GeoAxes{}, 100.0, "scan.png", "")));
    GImage loose(GeoAxes{}, 100.0, "scan.png", "");
    // One picture sits in a container without a cache, the other in no container at all. Both keep
    // the negative length that marks them unsized, and key 0, which means that no cache reference
    // is held.
    for (GImage* image : {inModel, &loose}) {
        RecordingDevice device;
        image->Draw(device);
        EXPECT_LT(image->Length(), 0.0);
        EXPECT_EQ(image->CacheKey(), 0);
    }
}

// Handles 100 to 103 are the corners P0 to P3, and the corner held still is the one two further
// on: 102 holds P0, 101 holds P3.
TEST(GImage, CornerDragsKeepTheProportionsAndTheOppositeCorner) {
    struct Case {
        const char* what;
        int handle;
        GeoVec3 target;
        GeoVec3 fixedCorner;
        int fixedIndex;
    };
    // All targets but (125, 55) lie on the diagonal through the fixed corner. For P1 that is 110
    // across and 55 down from (0, 50), again 2 to 1. The one off the diagonal shows that the
    // proportions win over the exact cursor position.
    const Case cases[] = {
        {"P2 outwards", 102, P(120, 60), P(0, 0), 0},   {"P2 off the diagonal", 102, P(125, 55), P(0, 0), 0},
        {"P0 inwards", 100, P(20, 10), P(100, 50), 2},  {"P1 outwards", 101, P(110, -5), P(0, 50), 3},
        {"P3 outwards", 103, P(-10, 55), P(100, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = Picture100x50();
        // TrackHandle moves the handle that is hovered, so the hover has to be set first.
        image->SetHoverHandle(c.handle);
        GHandleDrag drag;
        drag.inputPoint = c.target;
        image->TrackHandle(drag);
        EXPECT_NEAR(image->Length() / image->Width(), 2.0, 1e-9);
        ExpectPoint(image->HandlePoints()[static_cast<size_t>(c.fixedIndex)], c.fixedCorner);
        EXPECT_GT(image->Length(), 0.0);
    }
}

// P2 goes to (-40, -20), beyond P0 at the origin. The extents become 40 x 20 rather than negative,
// and the axes take over the change of side.
TEST(GImage, CornerDraggedPastTheOppositeCornerFlipsAxesAndKeepsExtentsPositive) {
    auto image = Picture100x50();
    image->SetHoverHandle(102);
    GHandleDrag drag;
    drag.inputPoint = P(-40, -20);
    image->TrackHandle(drag);
    EXPECT_NEAR(image->Length(), 40.0, 1e-9);
    EXPECT_NEAR(image->Width(), 20.0, 1e-9);
    const GeoAxes frame = image->GetFrameCopy();
    // The triple product of the axes is 1 for a right-handed frame of unit axes, so the flip must
    // act as a half turn and not as a mirroring.
    EXPECT_NEAR(GeoVec3Dot(GeoVec3Cross(frame.xAxis, frame.yAxis), frame.zAxis), 1.0, 1e-9);
}

// The right edge goes from x = 100 to 200. A free picture keeps its width of 50, so its ratio
// falls from 1 to 100 / 200 = 0.5. A fixed one doubles its width to 100 and keeps ratio 1.
TEST(GImage, EdgeMiddleDragChangesTheRatioOrKeepsThePictureCentred) {
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        auto image = Picture100x50();
        image->SetFixed(fixed);
        image->SetHoverHandle(113); // the right edge
        GHandleDrag drag;
        drag.inputPoint = P(200, 25);
        image->TrackHandle(drag);
        EXPECT_NEAR(image->Length(), 200.0, 1e-9);
        if (fixed) {
            EXPECT_NEAR(image->Width(), 100.0, 1e-9);
            EXPECT_NEAR(image->Ratio(), 1.0, 1e-12);
            // The middle line stays at y = 25 while the width grows from 50 to 100, so the lower
            // edge moves to 25 - 50 = -25.
            ExpectPoint(image->HandlePoints()[0], P(0, -25)); // centred across
        } else {
            EXPECT_NEAR(image->Width(), 50.0, 1e-9);
            EXPECT_NEAR(image->Ratio(), 0.5, 1e-12);
        }
    }
}

// The other three window sides clear the picture, so ymax alone decides. At 100 it cuts off P2,
// whose y is 106.1; at 110 all four corners are inside.
TEST(GImage, WindowSelectsOnlyWithAllFourCorners) {
    struct Case {
        const char* what;
        float ymax;
        bool selected;
    };
    // Turned by 45 degrees: P0 (0, 0), P1 (70.7, 70.7), P2 (35.4, 106.1), P3 (-35.4, 35.4).
    for (const Case c : {Case{"three corners", 100.0f, false}, Case{"all four", 110.0f, true}}) {
        SCOPED_TRACE(c.what);
        auto image = Picture100x50();
        // The length runs along the turned x axis, which puts P1 at 100 times the cosine of 45
        // degrees, 70.7, in both coordinates.
        image->SetFrame(GeoAxesFromAngle(P(0, 0), std::numbers::pi / 4.0));
        GSelectListBase list;
        SelectionBox box;
        box.list = &list;
        box.window.xmin = -40.0f;
        box.window.xmax = 75.0f;
        box.window.ymin = -1.0f;
        box.window.ymax = c.ymax;
        image->SelectInRect(box);
        EXPECT_EQ(image->SelectedBits() != 0, c.selected);
        list.DeleteAll();
    }
}

TEST(GImage, PictureRecordRoundTrip) {
    auto image = Picture100x50();
    GeoAxes frame = GeoAxesFromAngle(P(12.5, -3), 0.5);
    image->SetFrame(frame);
    // Set apart from length and width, which must still read back as 100 and 50. The reader must
    // not derive one from the other.
    image->SetRatio(1.25);
    image->SetFixed(true);
    // Holds both characters that need escaping, the backslash and the quote. The record doubles
    // the backslashes and puts one before each quote, and reading undoes this.
    image->SetFileName("C:\\scans\\part \"A\".png");
    // Unlike the file name, the data text goes out exactly as the table holds it. Its backslash
    // and quote are written without further escaping and come back with the backslash still there.
    image->SetDataIndex(GImageDataAdd("iVBORw0KGgo\\\"AAA"));

    GImage copy;
    std::string text;
    RecordRoundTrip(*image, copy, "PICTURE", &text);
    EXPECT_NE(text.find("\n\t opacity 1.000"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t    file \"C:\\\\scans\\\\part \\\"A\\\".png\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t    data \"iVBORw0KGgo\\\"AAA\"\n"), std::string::npos) << text;
    EXPECT_EQ(copy.FileName(), image->FileName());
    EXPECT_NEAR(copy.Length(), 100.0, 1e-9);
    EXPECT_NEAR(copy.Width(), 50.0, 1e-9);
    EXPECT_NEAR(copy.Ratio(), 1.25, 1e-9);
    EXPECT_TRUE(copy.IsFixed());
    EXPECT_NEAR(copy.Opacity(), 1.0, 1e-9);
    ExpectPoint(copy.HandlePoints()[0], P(12.5, -3));
    EXPECT_NEAR(GeoVec3AngleXY(copy.GetFrameCopy().xAxis), 0.5, 1e-9);
    // Checked before the next line dereferences the entry.
    ASSERT_NE(GImageDataAt(copy.DataIndex()), nullptr);
    EXPECT_EQ(*GImageDataAt(copy.DataIndex()), "iVBORw0KGgo\\\"AAA");
    // Reading adds an entry of its own to the data table, even for a text that is already there,
    // so equal data does not mean equal indices.
    EXPECT_NE(copy.DataIndex(), image->DataIndex());
}

// A mirrored frame cannot be told from its x axis angle alone, so the record has to carry the
// mirroring. Corner 2 depends on both axes and would land elsewhere if it were lost.
TEST(GImage, MirroredPictureReadsBackMirrored) {
    auto image = Picture100x50();
    image->Mirror(GeoGrd(P(0, 0), gUnitY));
    GImage copy;
    RecordRoundTrip(*image, copy, "PICTURE");
    EXPECT_EQ(copy.GetFrameCopy().mirrored, 1);
    ExpectPoint(copy.HandlePoints()[2], image->HandlePoints()[2]);
}

// Embedded pictures are not limited to 256 per run, and every data index names an entry.
TEST(GImage, DataTableGrowsPast256Entries) {
    // The table is shared by the whole run and other tests add to it, so the test counts from what
    // is there already.
    const int32_t start = GImageDataCount();
    for (int i = 0; i < 300; ++i)
        GImageDataAdd("x" + std::to_string(i));
    EXPECT_EQ(GImageDataCount(), start + 300);
    GImage image;
    // Read after the 300 additions, so its index is at least 300. An index cut down to one byte
    // would name another entry and not give "late".
    ReadRecordBody(image, "PICTURE", "\n\t    data \"late\"\n");
    ASSERT_NE(GImageDataAt(image.DataIndex()), nullptr);
    EXPECT_EQ(*GImageDataAt(image.DataIndex()), "late");
    // Valid indices run from 0 to the count minus 1. The count itself and -1 both give null rather
    // than a neighbouring entry.
    EXPECT_EQ(GImageDataAt(GImageDataCount()), nullptr);
    EXPECT_EQ(GImageDataAt(-1), nullptr);
    // The insert command can be begun without a host. Taking the data index then yields a real
    // table entry, and the run's picture carries the same index.
    const std::shared_ptr<GImageToolRun> run = GImageBeginInsert(nullptr, "scan.png", "");
    const int32_t taken = GImageTemplateTakeDataIndex(*run);
    EXPECT_NE(GImageDataAt(taken), nullptr);
    EXPECT_EQ(run->picture->DataIndex(), taken);
}

// Every cache reference a picture takes is given back: when it is destroyed, when it is
// regenerated (it acquires a new one at its next draw), when its file changes, and copies
// acquire their own.
TEST(GImage, CacheReferencesAreGivenBack) {
    auto shared = std::make_shared<RecordingImageList>();
    RecordingImageList& cache = *shared;
    {
        auto image = Picture100x50();
        image->SetImageList(shared);
        image->SetFileName("a.png");
        RecordingDevice device;
        image->Draw(device);
        EXPECT_EQ(cache.Outstanding(), 1);
        // Regenerating gives the reference back at once, before any new draw.
        image->Regenerate(nullptr);
        EXPECT_EQ(cache.Outstanding(), 0);
        image->Draw(device);
        // The second draw reuses the key the first one took, so the count stays at 1.
        image->Draw(device);
        EXPECT_EQ(cache.Outstanding(), 1);
        std::unique_ptr<GObject> copy = image->Clone();
        // The copy starts with key 0. Had it taken over the original's key, both would give back
        // the same reference when destroyed.
        EXPECT_EQ(static_cast<GImage*>(copy.get())->CacheKey(), 0);
        copy->Draw(device);
        EXPECT_EQ(cache.Outstanding(), 2);
        copy.reset();
        EXPECT_EQ(cache.Outstanding(), 1);
        image->SetFileName("b.png");
        // The change of name releases the reference for the old file straight away. The next draw
        // then acquires one under the new name.
        EXPECT_EQ(cache.Outstanding(), 0);
        image->Draw(device);
        EXPECT_EQ(cache.acquiredNames.back(), "b.png");
    }
    // The picture still held its reference for "b.png" when the block ended, so this covers the
    // release on destruction.
    EXPECT_EQ(cache.Outstanding(), 0);
}

// A model container made with an image cache: its pictures are shown through it.
class CachedModel : public FakeModelContainer {
public:
    // Overrides what FakeModelContainer offers, so a picture in this model finds a cache without
    // SetImageList being called on it.
    std::shared_ptr<GImageList> ImageList() const override { return cache; }
    std::shared_ptr<RecordingImageList> cache = std::make_shared<RecordingImageList>();
};

// Draw passes over pictures, and DrawImages draws them. If both did, the picture would be drawn
// twice.
TEST(GImage, InAModelPicturesAreDrawnOnlyInTheImagePass) {
    CachedModel model;
    RecordingImageList& cache = *model.cache;
    GRoot& root = *model.LiveRoot();
    root.InsertOwnedAfter(Picture100x50());
    root.ResetImageIndex();
    RecordingDevice device;
    root.Draw(device);
    EXPECT_TRUE(cache.drawnKeys.empty());
    root.DrawImages(device);
    EXPECT_EQ(cache.drawnKeys.size(), 1u);
}

TEST(GImage, PickOnAHandleOfAnUnselectedPictureHoversIt) {
    auto image = Picture100x50();
    PickHit record;
    record.catchRadius = 2.0;
    // (100.5, 50.5) is about 0.71 from corner P2, well inside the catch radius of 2, so that
    // corner's handle 102 becomes hovered.
    const GObject* hit = image->Pick(GeoGrd(P(100.5, 50.5), gUnitZ), 2.0, record);
    EXPECT_EQ(hit, image.get());
    EXPECT_EQ(image->HoverHandle(), 102);
    // Half a unit from the lower edge but away from the handles: the picture is hit, and the hover
    // from the pick before is cleared to 0.
    const GObject* edge = image->Pick(GeoGrd(P(30, 0.5), gUnitZ), 2.0, record);
    EXPECT_EQ(edge, image.get());
    EXPECT_EQ(image->HoverHandle(), 0);
    // Deep inside, 25 from the nearest long edge. The picture is caught by its outline, not by its
    // area.
    EXPECT_EQ(image->Pick(GeoGrd(P(30, 25), gUnitZ), 2.0, record), nullptr);
}

TEST(GImage, DocumentReadsPicturesBackAsPictures) {
    TestDocumentModel model;
    auto image = Picture100x50();
    image->SetFileName("scan.png");
    model.BasePlane()->InsertOwnedAfter(std::move(image));
    TestTextStream out;
    EXPECT_TRUE(GWriteDocument(model, out.get()).IsComplete());
    TestDocumentModel read;
    TestTextStream in(out.Contents());
    EXPECT_TRUE(GReadDocument(read, in.get(), "read").IsComplete());
    // Gives a picture only if the object was read back as this class; "pic" is the name
    // Picture100x50 sets.
    const auto* back = GObjectAs<GImage>(read.BasePlane()->FindByName("pic"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->FileName(), "scan.png");
    EXPECT_NEAR(back->Length(), 100.0, 1e-9);
}

// ---- The commands ----------------------------------------------------------------------------

class RecordingToolHost : public GImageToolHost {
public:
    // Host calls in order, with prompts logged by their text. AddObject is not logged here, so
    // tests look at added for it.
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<GObject>> added;
    // What FindObjectById answers from. The pointers do not own, so the test has to keep the
    // objects alive as long as the host may be asked.
    std::map<uint64_t, GObject*> objects;
    // False plays a user who cancels the prompt.
    bool confirm = true;
    // The values the user types, as opposed to offered, which keeps those the command proposed.
    // For the align command these are a distance and an angle.
    std::array<double, 2> answer{};
    std::array<double, 2> offered{};

    // Keeps a share in the run, so tests can check that the host got the same run as the caller. A
    // repeating tool is logged under a different text.
    void BeginTool(std::shared_ptr<GImageToolRun> run, int, bool repeat) override {
        calls.push_back(repeat ? "begin repeat" : "begin");
        begun = std::move(run);
    }
    void EndTool() override { calls.push_back("end"); }
    void BeginChange() override { calls.push_back("change"); }
    // Takes ownership and returns a plain pointer, which stays good as long as the entry remains
    // in added.
    GObject* AddObject(std::unique_ptr<GObject> object) override {
        added.push_back(std::move(object));
        return added.back().get();
    }
    void SetModified() override { calls.push_back("modified"); }
    // An unknown id gives null, as when the object has been deleted in the meantime.
    GObject* FindObjectById(uint64_t id) const override {
        const auto found = objects.find(id);
        return found == objects.end() ? nullptr : found->second;
    }
    void SetPickFilter(uint64_t, uint64_t) override {}
    void ShowPrompt(std::string_view text) override { calls.push_back(std::string(text)); }
    bool PromptValues(const std::array<std::string, 2>&, std::array<double, 2>& values) override {
        // Stored before the answer overwrites values. On a cancel the values are left as they came
        // in.
        offered = values;
        if (confirm)
            values = answer;
        return confirm;
    }
    std::shared_ptr<GImageList> ImageList() const override { return cache; }
    std::shared_ptr<RecordingImageList> cache;
    // The run the last started tool was given.
    std::shared_ptr<GImageToolRun> begun;
};

TEST(GImageTools, InsertedPictureSitsAtTheCursorWithItsProportions) {
    RecordingToolHost host;
    host.cache = std::make_shared<RecordingImageList>();
    host.cache->aspect = 2.0; // 400 x 200 pixels
    const int32_t tableBefore = GImageDataCount();
    const std::shared_ptr<GImageToolRun> run = GImageBeginInsert(&host, "scan.png", "");
    // Beginning the command adds nothing to the data table.
    EXPECT_EQ(GImageDataCount(), tableBefore);
    EXPECT_EQ(host.calls.front(), "begin");
    ASSERT_EQ(host.begun, run);
    RecordingDevice device;
    GImageInsertPreview(*run, P(10, 20), device);
    GImage* preview = run->picture.get();
    ASSERT_NE(preview, nullptr);
    // The displayed size is checked to within 0.005 of two decimals: 100 times the root of 2 is
    // 141.42, and 100 divided by it is 70.71.
    EXPECT_NEAR(preview->DisplayedLength(), 141.42, 0.005);
    EXPECT_NEAR(preview->DisplayedWidth(), 70.71, 0.005);
    // The lower-left corner follows the cursor, not the middle of the picture.
    ExpectPoint(preview->HandlePoints()[0], P(10, 20));

    GImageInsertEvent(host, *run, P(10, 20), GImageToolEvent::Click);
    ASSERT_EQ(host.added.size(), 1u);
    auto* placed = GObjectAs<GImage>(host.added.front().get());
    ASSERT_NE(placed, nullptr);
    // A placed picture needs an id and a name of its own; neither was given by the test.
    EXPECT_NE(placed->GetId(), 0u);
    EXPECT_FALSE(placed->Name().empty());
    // The placed picture holds no cache reference yet, although the preview has been drawn. It
    // acquires its own at its first draw.
    EXPECT_EQ(placed->CacheKey(), 0);
    EXPECT_EQ(host.calls.back(), "end");
}

TEST(GImageTools, AlignDoublesThePictureAboutA) {
    auto image = Picture100x50();
    image->SetId(777);
    RecordingToolHost host;
    // Registered under its id, so that the host can find the picture again between the events.
    host.objects[777] = image.get();
    const std::shared_ptr<GImageToolRun> run = GImageStartAlignTool(&host, 1);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(host.begun, run);
    EXPECT_EQ(host.calls.front(), "begin repeat");
    // The events come in this order: the click picks the picture, the second point is the fixed
    // point A, and the third point is the end whose distance and angle from A are offered in the
    // prompt.
    GImageAlignEvent(host, *run, P(10, 10), image.get(), GImageToolEvent::Click);
    GImageAlignEvent(host, *run, P(20, 10), nullptr, GImageToolEvent::SecondPoint);
    // Has to be set before the third point, since that event raises the prompt.
    host.answer = {100.0, 0.0};
    GImageAlignEvent(host, *run, P(70, 10), nullptr, GImageToolEvent::ThirdPoint);
    // From A (20, 10) to (70, 10) is 50 at angle 0. The answer of 100 then means a factor of 100 /
    // 50 = 2, which scales length and width alike.
    EXPECT_NEAR(host.offered[0], 50.0, 1e-9);
    EXPECT_NEAR(host.offered[1], 0.0, 1e-9);
    EXPECT_NEAR(image->Length(), 200.0, 1e-9);
    EXPECT_NEAR(image->Width(), 100.0, 1e-9);
    // Worked out: 20 - 2 * 20 = -20 and 10 - 2 * 10 = -10.
    ExpectPoint(image->HandlePoints()[0], P(-20, -10)); // the origin doubled about A (20, 10)
    EXPECT_NEAR(GeoVec3AngleXY(image->GetFrameCopy().xAxis), 0.0, 1e-12);
    EXPECT_EQ(host.calls.back(), "end");
}

TEST(GImageTools, AlignEndsOnAClickBesidePicturesAndACancelledPromptChangesNothing) {
    RecordingToolHost host;
    std::shared_ptr<GImageToolRun> run = GImageStartAlignTool(&host, 1);
    // A click that hits no object ends the command instead of waiting for another.
    GImageAlignEvent(host, *run, P(0, 0), nullptr, GImageToolEvent::Click);
    EXPECT_EQ(host.calls.back(), "end");

    auto image = Picture100x50();
    image->SetId(778);
    host.objects[778] = image.get();
    host.confirm = false;
    run = GImageStartAlignTool(&host, 1);
    GImageAlignEvent(host, *run, P(0, 0), image.get(), GImageToolEvent::Click);
    GImageAlignEvent(host, *run, P(0, 0), nullptr, GImageToolEvent::SecondPoint);
    // The prompt would offer 30 at a right angle here. Since it is cancelled, neither the size nor
    // the direction may change.
    GImageAlignEvent(host, *run, P(0, 30), nullptr, GImageToolEvent::ThirdPoint);
    EXPECT_NEAR(image->Length(), 100.0, 1e-12);
    EXPECT_NEAR(GeoVec3AngleXY(image->GetFrameCopy().xAxis), 0.0, 1e-12);
}

// Each start of the align command is a run of its own: a second drawing starting the command
// between the first drawing's fixed point and end point leaves the first drawing's run as it was.
TEST(GImageTools, AlignRunsOfTwoDrawingsKeepTheirOwnPoints) {
    auto first = Picture100x50();
    first->SetId(801);
    auto second = Picture100x50();
    second->SetId(802);
    RecordingToolHost firstHost;
    firstHost.objects[801] = first.get();
    RecordingToolHost secondHost;
    secondHost.objects[802] = second.get();
    const std::shared_ptr<GImageToolRun> firstRun = GImageStartAlignTool(&firstHost, 1);
    GImageAlignEvent(firstHost, *firstRun, P(0, 0), first.get(), GImageToolEvent::Click);
    GImageAlignEvent(firstHost, *firstRun, P(0, 0), nullptr, GImageToolEvent::SecondPoint);
    // Starts after the first run has its fixed point and before it has its end point, which is
    // when state shared between runs would be overwritten.
    const std::shared_ptr<GImageToolRun> secondRun = GImageStartAlignTool(&secondHost, 1);
    GImageAlignEvent(secondHost, *secondRun, P(5, 5), second.get(), GImageToolEvent::Click);
    firstHost.answer = {100.0, 0.0};
    GImageAlignEvent(firstHost, *firstRun, P(50, 0), nullptr, GImageToolEvent::ThirdPoint);
    // Measured from the first run's own point: (0, 0) to (50, 0) is 50. The answer of 100 doubles
    // the first picture to 200, and the second picture stays at 100.
    EXPECT_NEAR(firstHost.offered[0], 50.0, 1e-9);
    EXPECT_NEAR(first->Length(), 200.0, 1e-9);
    EXPECT_NEAR(second->Length(), 100.0, 1e-9);
    // The second command is still waiting for its points; finishing the first one must not end it.
    EXPECT_TRUE(secondHost.calls.back() != "end");
}

} // namespace
