// The selection list and the container's selection commands.
#include "modeler/GSelectList.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Builds small line drawings in a GKernova container and checks what its selection list holds
// after one selection command. Most tests add lines with AddLine, mark them through
// Selection().SetSelected, run the command and read the outcome back with Selected, ChildNames or
// WrittenSelection. Selection order is part of the result in the group, heal and resolve tests, so
// the sequence of the SetSelected calls there matters. WrittenSelection turns the written record
// into a string by way of a temporary file.
std::string WrittenSelection(GKernova& model) {
    std::FILE* file = std::tmpfile();
    model.Selection().WriteRecord(file, &model, kCurrentFileVersion);
    // Moves from writing to reading: the write leaves the position at the end, and a stream needs
    // a repositioning call between output and input.
    std::rewind(file);
    std::string text;
    // The character is held as an int so that EOF stays distinct from a byte of value 255.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    // Closing also removes the file, since tmpfile files vanish when closed.
    std::fclose(file);
    return text;
}

// Opens a change of its own for each line, so that a single Undo can take back a single line. The
// container takes ownership; the returned pointer only observes and must not be used once the
// object is gone.
GObject* AddLine(GKernova& model, GeoVec3 p, GeoVec3 q, const char* name) {
    model.BeginChange();
    return model.AddObject(std::make_unique<GLine>(p, q, name));
}

// Walks the cursor that the container keeps itself: FirstSelected places it and NextSelected
// advances it until null. The vector has the order of that walk, which the tests compare with the
// order of selecting.
std::vector<GObject*> Selected(GKernova& model) {
    std::vector<GObject*> objects;
    for (GObject* object = model.FirstSelected(); object; object = model.NextSelected())
        objects.push_back(object);
    return objects;
}

TEST(GSelectList, EmptySelectionWritesTheFramingLinesOnly) {
    GKernova model;
    // The expected text fixes the version line at 2 for a write with kCurrentFileVersion;
    // WrittenSelectionHoldsTheSelectedRecords expects the same prefix.
    EXPECT_EQ(WrittenSelection(model), "#FILEVERSION 2\n#MODEL\n#BEGIN\n#END\n");
}

TEST(GSelectList, SelectChainFollowsJoinedEndsOnly) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    GObject* b = AddLine(model, {10, 0, 0}, {20, 0, 0}, "b");
    GObject* c = AddLine(model, {30, 0, 0}, {20, 0, 0}, "c");  // reversed: joined by its end
    GObject* d = AddLine(model, {15, 0, 0}, {15, 10, 0}, "d"); // touches b in its middle
    // The chain starts at the middle line, so it has to grow both ways: to a through b's start at
    // x 10 and to c through b's end at x 20.
    model.SelectChain(b, 1);
    EXPECT_TRUE(model.IsSelected(a));
    EXPECT_TRUE(model.IsSelected(b));
    EXPECT_TRUE(model.IsSelected(c));
    EXPECT_FALSE(model.IsSelected(d));
    const GeoSeg contour = model.SelectionContour();
    ASSERT_TRUE(contour.IsValid());
    // Three lines of length 10 give 30. The total would differ if the reversed c were left out or
    // d were taken in.
    EXPECT_NEAR(contour.Length(), 30.0, 1e-9);
}

TEST(GSelectList, AlignCentresHorizontallyWithoutVerticalMoves) {
    GKernova model;
    GObject* first = AddLine(model, {0, 0, 0}, {10, 0, 0}, "first");
    GObject* second = AddLine(model, {40, 5, 0}, {44, 7, 0}, "second");
    GObject* third = AddLine(model, {-30, -5, 0}, {-10, -9, 0}, "third");
    // The line named first is also selected first, and it is the one expected to stay put as the
    // reference.
    for (GObject* object : {first, second, third})
        model.Selection().SetSelected(object, 1, nullptr);
    model.AlignSelection(AlignKind::HorizontalCentres);
    for (GObject* object : {second, third}) {
        SCOPED_TRACE(object->Name());
        const GBox2 box = object->GetBox2D();
        // The reference spans x 0 to 10, so its centre is 5. The second line has its centre at 42
        // and moves by -37; the third has its centre at -20 and moves by 25.
        EXPECT_NEAR((box.xmin + box.xmax) / 2.0, 5.0, 1e-4);
    }
    // The boxes keep their height: the second still starts at y 5 and the third still ends at y
    // -5, although the reference lies at y 0.
    EXPECT_NEAR(second->GetBox2D().ymin, 5.0, 1e-4);
    EXPECT_NEAR(third->GetBox2D().ymax, -5.0, 1e-4);
    EXPECT_NEAR(first->GetBox2D().xmin, 0.0, 1e-4) << "the reference stays";
}

TEST(GSelectList, UndoEmptiesTheSelection) {
    GKernova model;
    GObject* line = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    model.Selection().SetSelected(line, 1, nullptr);
    // Without this check the test would also pass if the line had never been selected.
    ASSERT_TRUE(model.SelectionNotEmpty());
    // The undo takes back the change that added the line, so no entry for it may remain. Both the
    // emptiness query and a full walk are checked.
    model.Undo();
    EXPECT_FALSE(model.SelectionNotEmpty());
    EXPECT_TRUE(Selected(model).empty());
}

TEST(GSelectList, GroupAndUngroupKeepOrderAndSelection) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    GObject* b = AddLine(model, {10, 0, 0}, {20, 0, 0}, "b");
    AddLine(model, {20, 0, 0}, {30, 0, 0}, "c");
    // b is selected before a, and that order is expected three times: in the group's members, in
    // the base plane after ungrouping and in the selection restored then.
    model.Selection().SetSelected(b, 1, model.BasePlane());
    model.Selection().SetSelected(a, 1, model.BasePlane());
    GGroup* group = model.GroupSelection();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ChildNames(group), "b a") << "members in selection order";
    EXPECT_EQ(Selected(model), std::vector<GObject*>{group});
    EXPECT_EQ(model.CurrentObject(), group);

    // Works on the selection that GroupSelection left behind, which is the group alone, so nothing
    // is selected in between.
    model.UngroupSelection();
    EXPECT_EQ(ChildNames(model.BasePlane()), "c b a") << "members take the group's place, in order";
    EXPECT_EQ(Selected(model), (std::vector<GObject*>{b, a}));
}

TEST(GSelectList, ForwardedColourReachesEveryObjectAndLeavesNoCursor) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    GObject* b = AddLine(model, {10, 0, 0}, {20, 0, 0}, "b");
    GObject* c = AddLine(model, {20, 0, 0}, {30, 0, 0}, "c");
    model.Selection().SetSelected(c, 1, nullptr);
    model.Selection().SetSelected(a, 1, nullptr);
    const GColour red(255, 0, 0, 1);
    // One call on the list reaches the pens of both selected lines; b is not selected and serves
    // as the counter-check.
    model.Selection().SetColourAll(red);
    EXPECT_EQ(a->Pen().colour.r, 255);
    EXPECT_EQ(c->Pen().colour.r, 255);
    EXPECT_NE(b->Pen().colour.r, 255);
    // Asks for the next entry without a FirstSelected before it. A forwarding walk that left its
    // cursor on an entry could return an object here.
    EXPECT_EQ(model.Selection().NextSelected(), nullptr);
}

TEST(GSelectList, WrittenSelectionHoldsTheSelectedRecords) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "first line");
    AddLine(model, {10, 0, 0}, {20, 0, 0}, "other line");
    model.Selection().SetSelected(a, 1, nullptr);
    const std::string text = WrittenSelection(model);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("#FILEVERSION 2\n#MODEL\n#BEGIN\n", 0), 0u);
    EXPECT_NE(text.find("first line"), std::string::npos);
    EXPECT_EQ(text.find("other line"), std::string::npos);
    // "#END\n" is five characters long, hence the last five of the text.
    EXPECT_EQ(text.substr(text.size() - 5), "#END\n");
}

TEST(GSelectList, HealWithoutAHealerHealsNothing) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    model.Selection().SetSelected(a, 1, nullptr);
    // The command must come back with a report that says not healed when the container has no
    // healer to run.
    EXPECT_FALSE(model.HealSelection().healed);
}

// A healer that records the tolerance it was made with and the objects it is given, and
// reports the run as healed.
class RecordingHealer : public GContourHealing {
public:
    // Holds a reference to the test's vector instead of its own copy, because the command receives
    // the healer as a unique_ptr and the record must be readable after the healer is gone. The
    // vector must outlive the healer.
    explicit RecordingHealer(std::vector<GObject*>& objects) : objects_(objects) {}
    GHealReport HealObjects(std::vector<GObject*>& objects) override {
        objects_ = objects;
        return {true, false};
    }

private:
    std::vector<GObject*>& objects_;
};

// The healer a container is made with is the one the heal command runs, at the command's
// tolerance, over the selected objects in selection order.
TEST(GSelectList, HealRunsTheHealerOfTheContainersServices) {
    // The factory below captures this vector and madeWith by reference. Declared ahead of the
    // services and the container, they are destroyed after both.
    std::vector<GObject*> objects;
    double madeWith = 0.0;
    auto services = std::make_shared<GKernovaServices>();
    services->SetContourHealerFactory([&](double tolerance) {
        madeWith = tolerance;
        return std::make_unique<RecordingHealer>(objects);
    });
    // The tolerance is a global shared with other tests, so it is saved here and put back right
    // after the heal. The check in between is an EXPECT, which does not leave the function, so the
    // restoring line is reached even when it fails.
    const double savedTolerance = gHealTolerance;
    gHealTolerance = 0.25;
    GKernova model(services);
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    GObject* b = AddLine(model, {10.01, 0, 0}, {20, 0, 0}, "b");
    model.Selection().SetSelected(b, 1, nullptr);
    model.Selection().SetSelected(a, 1, nullptr);
    EXPECT_TRUE(model.HealSelection().healed);
    gHealTolerance = savedTolerance;
    // An exact comparison is fine because 0.25 has an exact binary form and is only passed along.
    EXPECT_EQ(madeWith, 0.25);
    const std::vector<GObject*> expected = {b, a};
    EXPECT_EQ(objects, expected);
    // Another container, made without a healer, is not reached by the first one's.
    GKernova plain;
    GObject* c = AddLine(plain, {0, 0, 0}, {10, 0, 0}, "c");
    plain.Selection().SetSelected(c, 1, nullptr);
    // Emptied so that a call reaching the recording healer from the second container would show up
    // in the vector.
    objects.clear();
    EXPECT_FALSE(plain.HealSelection().healed);
    EXPECT_TRUE(objects.empty());
}

} // namespace

namespace {

TEST(GSelectList, GroupLeavesPartlySelectedObjectsOutside) {
    GKernova model;
    GObject* line = AddLine(model, {0, 0, 0}, {10, 0, 0}, "line");
    model.BeginChange();
    const GeoVec3 points[] = {{0, 5, 0}, {10, 5, 0}, {10, 15, 0}};
    GObject* polyline = model.AddObject(std::make_unique<GPolyline>(points, "poly"));
    model.Selection().SetSelected(line, 1, nullptr);
    SelectionBox box;
    box.list = &model.Selection();
    // The mask picks one of the polyline's three vertices. The object then counts as selected, as
    // the next line confirms, but not as a whole, which is what keeps it out of the group.
    box.Apply(polyline, 0x1, 1); // one vertex only
    ASSERT_TRUE(model.IsSelected(polyline));
    GGroup* group = model.GroupSelection();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ChildNames(group), "line");
    // The polyline was not moved: it is still a child of the base plane, beside the new group.
    EXPECT_EQ(polyline->Parent(), model.BasePlane());
}

TEST(GSelectList, MergeJoinsContinuingLinesIntoOneSelectedPiece) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {10, 0, 0}, "a");
    GObject* b = AddLine(model, {10, 0, 0}, {20, 0, 0}, "b");
    AddLine(model, {0, 5, 0}, {10, 5, 0}, "apart");
    model.Selection().SetSelected(a, 1, nullptr);
    model.Selection().SetSelected(b, 1, nullptr);
    model.MergeSelection();
    // The merged piece is read from the selection afterwards; a and b are not used again, as the
    // merge may have replaced them.
    const std::vector<GObject*> selected = Selected(model);
    // Has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->Parent(), model.BasePlane());
    EXPECT_NEAR(selected.front()->GetContour().Length(), 20.0, 1e-9);
    // Three lines went in and two objects remain, so the two merged lines count as one child now.
    EXPECT_EQ(model.BasePlane()->ChildCount(), 2) << "the merged line and the line apart";
}

TEST(GSelectList, SelectRangeTakesTheSiblingsInEitherOrder) {
    GKernova model;
    GObject* a = AddLine(model, {0, 0, 0}, {1, 0, 0}, "a");
    GObject* b = AddLine(model, {1, 0, 0}, {2, 0, 0}, "b");
    GObject* c = AddLine(model, {2, 0, 0}, {3, 0, 0}, "c");
    GObject* d = AddLine(model, {3, 0, 0}, {4, 0, 0}, "d");
    // The range is given from c back to a, yet the selection is expected as a, b, c, with b taken
    // in although it was not named. d lies outside the range.
    model.SelectRange(c, a);
    EXPECT_EQ(Selected(model), (std::vector<GObject*>{a, b, c}));
    EXPECT_FALSE(model.IsSelected(d));
}

} // namespace

namespace {

// A selected member of a selected group goes with the group and is not deleted twice.
TEST(GSelectList, DeleteObjectsWithAMemberOfASelectedGroup) {
    GKernova model;
    model.BeginChange();
    auto* group = static_cast<GGroup*>(model.AddObject(std::make_unique<GGroup>("g")));
    GObject* member = group->InsertOwnedAfter(std::make_unique<GLine>(gOrigin, gUnitX, "m"));
    // The member enters the group directly and not through AddObject, so the test gives it an id
    // itself.
    member->SetId(GTakeNextObjectId());
    GObject* other = AddLine(model, {0, 5, 0}, {1, 5, 0}, "other");
    model.Selection().SetSelected(group, 1, nullptr);
    model.Selection().SetSelected(member, 1, nullptr);
    model.Selection().DeleteObjects();
    EXPECT_EQ(ChildNames(model.BasePlane()), "other");
    EXPECT_FALSE(model.IsSelected(other));
    // The member's own entry has to go as well, although its object was deleted along with the
    // group.
    EXPECT_TRUE(model.Selection().IsEmpty());
}

} // namespace

namespace {

// Entries are resolved by id in the live model: an entry whose object was taken out while a
// copy with the same id took its place moves to the copy with the marks it had; an entry
// whose object left the model goes; the others stay, in selection order.
TEST(GSelectList, ResolvingEntriesFollowsIdsIntoTheLiveModel) {
    GKernova model;
    GObject* first = AddLine(model, {0, 0, 0}, {1, 0, 0}, "first");
    GObject* second = AddLine(model, {0, 1, 0}, {1, 1, 0}, "second");
    GObject* third = AddLine(model, {0, 2, 0}, {1, 2, 0}, "third");
    for (GObject* object : {first, second, third})
        model.Selection().SetSelected(object, 1, nullptr);
    GList* plane = model.BasePlane();
    // From here until the unlinking both the original and its copy are in the plane.
    GObject* placedCopy = plane->InsertOwnedAfter(first->Clone(), first);
    ASSERT_NE(placedCopy, nullptr);
    // Because the copy was made earlier, a mark of 1 on it later can only have come from resolving
    // the entry, not from cloning.
    first->SetSelectionMark(1u); // the start point only, set after the copy was taken
    // The unique_ptr keeps the unlinked object alive, so first can still be inspected after
    // resolving. The same holds for second and its owner below.
    std::unique_ptr<GObject> taken = plane->Unlink(first);
    ASSERT_EQ(taken.get(), first);
    std::unique_ptr<GObject> gone = plane->Unlink(second);
    ASSERT_NE(gone, nullptr);

    model.Selection().ResolveEntries();
    EXPECT_EQ(Selected(model), (std::vector<GObject*>{placedCopy, third}));
    EXPECT_EQ(placedCopy->SelectionMark(), 1u);
    // An object outside the model loses both its link to the entry and its mark, so the selection
    // and the objects agree from either side.
    EXPECT_EQ(first->SelectionEntry(), nullptr);
    EXPECT_EQ(first->SelectionMark(), 0u);
    EXPECT_EQ(second->SelectionEntry(), nullptr);
    // The lookup in the list and the object's own back link must name the same entry.
    EXPECT_EQ(model.Selection().FindEntry(placedCopy), placedCopy->SelectionEntry());
}

} // namespace
