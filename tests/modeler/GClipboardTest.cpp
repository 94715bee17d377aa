// The internal clipboard and its commands: id renewal on paste, cut and paste back, links inside
// a copied group, the source identity, duplicate and the zoom to the model.
#include "modeler/GClipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Empties the process clipboard before and after each test.
class ClipboardTest : public ::testing::Test {
protected:
    // The clipboard is a global shared by all containers, so whatever one test leaves in it would
    // be pasted by the next.
    void SetUp() override { gClipboard.Clear(); }
    void TearDown() override { gClipboard.Clear(); }

    // Opens a change of its own for each point. The cast is unchecked and holds as long as
    // AddObject returns the very point it was given.
    GPoint* Add(GKernova& model, const char* name, double x) {
        model.BeginChange();
        return static_cast<GPoint*>(model.AddObject(NewPoint(name, x)));
    }
    // Selecting adds to what is selected already; the tests call this once per object to build a
    // selection of several.
    static void Select(GKernova& model, GObject* object) {
        model.SelectionList().SetSelected(object, 1, nullptr);
    }
    // NextSelected takes no argument, so the model itself keeps the position of the walk.
    // Collecting the objects first lets a test call the model freely while it goes through them.
    static std::vector<GObject*> Selected(GKernova& model) {
        std::vector<GObject*> objects;
        for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
            objects.push_back(object);
        return objects;
    }
};

TEST_F(ClipboardTest, PastingTwiceGivesFreshIdsAndDefaultNames) {
    GKernova model;
    GPoint* a = Add(model, "drill A", 1.0);
    GPoint* b = Add(model, "drill B", 2.0);
    const std::set<uint64_t> originals{a->GetId(), b->GetId()};
    Select(model, a);
    Select(model, b);
    model.CopySelection();
    // Starts with the ids of the originals and grows with each pasted one, so the second round is
    // compared with the originals and with the first round as well.
    std::set<uint64_t> seen = originals;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        model.PasteClipboard();
        const std::vector<GObject*> pasted = Selected(model);
        ASSERT_EQ(pasted.size(), 2u);
        for (GObject* object : pasted) {
            // The insertion reports false for an id that is in the set already, so one call both
            // checks the id and records it.
            EXPECT_TRUE(seen.insert(object->GetId()).second) << object->GetId();
            EXPECT_NE(object->Name(), "drill A");
            EXPECT_NE(object->Name(), "drill B");
            EXPECT_EQ(object->TopRoot(), model.LiveRoot());
        }
    }
    // Pasting must not take the id away from the original: looking it up still finds the first
    // point.
    EXPECT_EQ(model.FindObjectById(a->GetId()), a);
}

TEST_F(ClipboardTest, CutThenPasteIntoTheSourceKeepsIdsAndNames) {
    GKernova model;
    GPoint* a = Add(model, "keep", 1.0);
    const uint64_t id = a->GetId();
    Select(model, a);
    model.CopySelection(); // makes this model the source
    Select(model, a);
    model.CutSelection();
    // The id is free after the cut, which is what allows the first paste to bring the object back
    // under it.
    EXPECT_EQ(model.FindObjectById(id), nullptr);
    EXPECT_TRUE(model.SelectionList().IsEmpty());
    model.PasteClipboard();
    GObject* back = model.FindObjectById(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "keep");
    // A second paste of the same contents renews the ids.
    model.PasteClipboard();
    const std::vector<GObject*> second = Selected(model);
    ASSERT_EQ(second.size(), 1u);
    // The id is in use again after the first paste, so keeping it here would give two objects the
    // same one.
    EXPECT_NE(second.front()->GetId(), id);
}

TEST_F(ClipboardTest, LinkInsideACopiedGroupPointsAtThePastedMember) {
    GKernova model;
    auto group = std::make_unique<GGroup>("frame");
    group->InsertOwnedAfter(NewPoint("member"));
    // The link starts with target 0 because the member has no known id yet. The insertion order
    // matters: the member becomes the first child and the link its next sibling, and the test
    // finds both by that position.
    group->InsertOwnedAfter(std::make_unique<GLink>(0));
    model.BeginChange();
    GObject* placed = model.AddObject(std::move(group));
    ASSERT_NE(placed, nullptr);
    // The member's id is known once it is in the model.
    GObject* member = placed->FirstChild();
    const uint64_t memberId = member->GetId();
    ASSERT_NE(memberId, 0u);
    static_cast<GLink*>(member->Next())->SetTargetId(memberId);
    // Makes sure that the link resolves in the original group, so that a failure further down can
    // only come from copying or pasting.
    ASSERT_EQ(static_cast<GLink*>(member->Next())->Target(), member);
    Select(model, placed);
    model.CopySelection();
    model.PasteClipboard();
    const std::vector<GObject*> pasted = Selected(model);
    ASSERT_EQ(pasted.size(), 1u);
    GObject* copyMember = pasted.front()->FirstChild();
    ASSERT_NE(copyMember, nullptr);
    auto* link = dynamic_cast<GLink*>(copyMember->Next());
    ASSERT_NE(link, nullptr);
    EXPECT_NE(copyMember->GetId(), memberId);
    // The original member is still in the model, so a link that kept the old id would resolve
    // without complaint but to the wrong group. Both the id and the resolved object are therefore
    // compared with the pasted member.
    EXPECT_EQ(link->TargetId(), copyMember->GetId());
    EXPECT_EQ(link->Target(), copyMember);
}

TEST_F(ClipboardTest, LaterContainerAtTheSameAddressIsNotTheSource) {
    // Both containers are built in this one buffer with placement new, which guarantees the equal
    // address that two ordinary objects could not promise. The alignas is needed because a plain
    // byte array need not be aligned for a GKernova.
    alignas(GKernova) unsigned char storage[sizeof(GKernova)];
    uint64_t cutId = 0;
    {
        auto* first = new (storage) GKernova;
        GPoint* a = Add(*first, "cut", 1.0);
        cutId = a->GetId();
        Select(*first, a);
        first->CopySelection();
        Select(*first, a);
        first->CutSelection();
        // Placement new has no matching delete, so the destructor is called by hand, and it has to
        // run before the second container is built in the same storage.
        first->~GKernova();
    }
    auto* second = new (storage) GKernova;
    second->PasteClipboard();
    const std::vector<GObject*> pasted = Selected(*second);
    ASSERT_EQ(pasted.size(), 1u);
    // If the clipboard knew its source by address alone, this would look like pasting back into
    // the source, and the point would return with its old id and name, as in the cut and paste
    // test above.
    EXPECT_NE(pasted.front()->GetId(), cutId);
    EXPECT_NE(pasted.front()->Name(), "cut");
    second->~GKernova();
}

TEST_F(ClipboardTest, DuplicateMovesTheCopyByTheGridAndKeepsTheClipboard) {
    ProgramOptionsScope options;
    gProgramOptions.grid = 5.0;
    GKernova model;
    GPoint* kept = Add(model, "in clipboard", -7.0);
    Select(model, kept);
    model.CopySelection();
    // Only the point added next may be selected when duplicating, otherwise two copies would come
    // out.
    model.ClearSelection();
    GPoint* a = Add(model, "original", 1.0);
    Select(model, a);
    model.DuplicateSelection();
    const std::vector<GObject*> selected = Selected(model);
    ASSERT_EQ(selected.size(), 1u);
    auto* copy = dynamic_cast<GPoint*>(selected.front());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    // The copy is moved by one grid width in x and in y but not in z: with a grid of 5 the point
    // at x = 1 gives a copy at (6, 5, 0), while the original stays at x = 1.
    EXPECT_EQ(copy->GetPoint().x, 6.0);
    EXPECT_EQ(copy->GetPoint().y, 5.0);
    EXPECT_EQ(copy->GetPoint().z, 0.0);
    EXPECT_EQ(a->GetPoint().x, 1.0);
    ASSERT_FALSE(gClipboard.IsEmpty());
    // The clipboard must still hold the point copied earlier, and nothing else.
    EXPECT_EQ(gClipboard.List().FirstChild()->Name(), "in clipboard");
    EXPECT_EQ(gClipboard.List().FirstChild()->Next(), nullptr);
}

// Keeps the box that the view asks to fit, so that the test can read it afterwards.
class FitRecordingRaster : public QuietRaster {
public:
    void FitBox(const GBox2& box) override { fitted = box; }
    GBox2 fitted;
};

TEST_F(ClipboardTest, ZoomToModelOnAnEmptyModelFitsTheDefaultBoxWithItsMargin) {
    GKernova model;
    FitRecordingRaster view;
    view.SetViewport(0, 0, 400, 400);
    model.View().AttachDevice(&view);
    model.ZoomToModel();
    // The box reaches 1080 to each side of the origin, a square of side 2160 that has the same
    // proportions as the 400 by 400 viewport.
    EXPECT_FLOAT_EQ(view.fitted.xmin, -1080.0f);
    EXPECT_FLOAT_EQ(view.fitted.xmax, 1080.0f);
    EXPECT_FLOAT_EQ(view.fitted.ymin, -1080.0f);
    EXPECT_FLOAT_EQ(view.fitted.ymax, 1080.0f);
    // The raster is declared after the model and so is destroyed before it. Detaching it first
    // keeps the model from holding a pointer to a dead device.
    model.View().AttachDevice(nullptr);
}

} // namespace

namespace {

TEST_F(ClipboardTest, PasteAtPositionHangsTheContentsAtTheCursorByTheirCentre) {
    GKernova model;
    HeadlessDriver driver(model);
    model.BeginChange();
    GObject* line = model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "L"));
    Select(model, line);
    model.CopySelection();
    model.ClearSelection();
    model.PasteAtPosition();
    // PasteAtPosition only begins the placing; the click supplies the position, and the pasted
    // line is selected after it.
    driver.Click(100, 100);
    const std::vector<GObject*> pasted = Selected(model);
    ASSERT_EQ(pasted.size(), 1u);
    auto* copy = dynamic_cast<GLine*>(pasted.front());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, line);
    // The line from (0, 0) to (10, 0) has its centre at (5, 0). Bringing that to (100, 100) is a
    // shift of (95, 100), which gives the ends (95, 100) and (105, 100).
    EXPECT_TRUE(GeoVec3Equal(copy->StartPoint(), GeoVec3{95, 100, 0}));
    EXPECT_TRUE(GeoVec3Equal(copy->EndPoint(), GeoVec3{105, 100, 0}));
}

} // namespace

// A clipboard text read into the clipboard for a drawing renames, while the drawing renames on
// reading, the default names the drawing holds already; other names stay as copied.
TEST_F(ClipboardTest, ReadingRenamesDefaultNamesTheDrawingHoldsAlready) {
    GKernova source;
    GPoint* held = Add(source, "", 1.0);
    GPoint* free = Add(source, "", 2.0);
    GPoint* own = Add(source, "drill A", 3.0);
    // The default names are read back from the points that were added with an empty name, so the
    // test does not depend on how such names are formed.
    const std::string heldName = held->Name();
    const std::string freeName = free->Name();
    ASSERT_NE(heldName, freeName);
    for (GObject* object :
         {static_cast<GObject*>(held), static_cast<GObject*>(free), static_cast<GObject*>(own)})
        Select(source, object);
    source.CopySelection();
    // The temporary file vanishes when it is closed, and the deleter closes it on every way out of
    // the test, failed assertions included.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    gClipboard.Write(file.get(), &source);

    for (const bool renames : {true, false}) {
        SCOPED_TRACE(renames);
        GKernova target;
        // Only the first of the three names is taken in the target, so only that one can clash
        // while reading.
        Add(target, heldName.c_str(), 5.0);
        target.SetRenameOnRead(renames);
        // The position is at the end of the data after writing, and again after the first pass, so
        // each pass has to start over.
        std::rewind(file.get());
        // Empties the list first, so that the three names counted below come from this pass alone.
        gClipboard.List().DeleteAll();
        gClipboard.Read(file.get(), &target);
        std::vector<std::string> names;
        for (GObject* object = gClipboard.List().FirstChild(); object; object = object->Next())
            names.push_back(object->Name());
        ASSERT_EQ(names.size(), 3u);
        // One comparison covers both passes: the name must differ from the held one when renaming
        // is on and equal it when renaming is off.
        EXPECT_EQ(names[0] != heldName, renames) << names[0];
        // This is a default name too, but the target does not hold it, so it stays even while
        // renaming is on.
        EXPECT_EQ(names[1], freeName);
        EXPECT_EQ(names[2], "drill A");
    }
}
