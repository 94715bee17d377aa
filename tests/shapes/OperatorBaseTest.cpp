// The operator base: the operand list and its switch-off rule, ownership moves, display
// choices, change propagation of transforms, aborted evaluations, id renewal of copies, the
// filter, and operators kept in a saved document.
#include <algorithm>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GRoot.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCut.h"
#include "tests/shapes/OperatorTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/ObjectSearch.h"
#include "tests/support/TestTextStream.h"

namespace {

// A union that counts its evaluations.
class CountingAdd : public GOpAdd {
public:
    explicit CountingAdd(std::string_view name) : GOpAdd(name) {}
    int evaluations = 0;

protected:
    GOpResult Combine(GModelContainer* container) override {
        ++evaluations;
        return GOpAdd::Combine(container);
    }
};

// The result loops of a shown operator are its region's, contour by contour: same curve, and
// inner exactly for a clockwise contour.
void ExpectLoopsMatchRegion(GOperator& op) {
    const GeoBer& region = op.GetRegion();
    unsigned k = 0;
    for (GObject* child = op.FirstChild(); child; child = child->Next(), ++k) {
        ASSERT_LT(k, region.Count());
        auto* loop = dynamic_cast<GLoop*>(child);
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->GetContour().Equals(region.SegmentAt(k))) << k;
        EXPECT_EQ(loop->IsInner(), region.SegmentAt(k).Orientation(gUnitZ) < 0) << k;
    }
    EXPECT_EQ(k, region.Count());
}

// Clears the abort flag on leaving, whatever the test did.
class AbortFlagScope {
public:
    AbortFlagScope() = default;
    ~AbortFlagScope() { gAbortRequested.store(0); }
    AbortFlagScope(const AbortFlagScope&) = delete;
    AbortFlagScope& operator=(const AbortFlagScope&) = delete;
};

TEST(OperatorBase, NewOperatorIsOneUnitButNotRigidWithAnEmptyExpandedOperandList) {
    GOpAdd add("add");
    EXPECT_TRUE(add.HasFlag(GOF_UNIT));
    EXPECT_FALSE(add.HasFlag(GOF_RIGID));
    EXPECT_EQ(add.Operands().Name(), "Op");
    EXPECT_TRUE(add.Operands().HasState(GSF_EXPANDED));
    EXPECT_EQ(add.Operands().Parent(), &add);
    EXPECT_TRUE(add.IsEmpty());
    EXPECT_FALSE(add.HasOperands());
}

// An object taken as operand leaves its list; taken again by another operator it leaves the
// first operand list: it is never a child of two lists.
TEST(OperatorBase, TakenOperandsLeaveTheirListFirst) {
    GGroup host("host");
    host.InsertOwnedAfter(RectArea(0, 0, 10, 10));
    GObject* square = host.FirstChild();
    GOpAdd first("first");
    ASSERT_TRUE(first.TakeOperand(square));
    EXPECT_TRUE(host.IsEmpty());
    EXPECT_EQ(square->Parent(), &first.Operands());
    EXPECT_FALSE(square->IsOn()) << "an operand of a shown operator is off";

    GOpAdd second("second");
    ASSERT_TRUE(second.TakeOperand(square));
    EXPECT_TRUE(first.Operands().IsEmpty());
    EXPECT_EQ(second.Operands().ChildCount(), 1);
    EXPECT_EQ(square->Parent(), &second.Operands());
}

TEST(OperatorBase, InsertionSwitchesTheOperandOffOnlyUnderAShownOperator) {
    GOpAdd shown("shown");
    std::unique_ptr<GObject> a = RectArea(0, 0, 1, 1);
    GObject* first = a.get();
    ASSERT_TRUE(shown.AppendOperand(a));
    EXPECT_FALSE(first->IsOn());

    GOpAdd hidden("hidden");
    hidden.SetOn(false);
    std::unique_ptr<GObject> b = RectArea(0, 0, 1, 1);
    GObject* second = b.get();
    ASSERT_TRUE(hidden.AppendOperand(b));
    EXPECT_TRUE(second->IsOn());
}

// The two squares of a model become the operands of a union inserted in the model.
struct ModelWithUnion {
    ShapesModel model;
    GOperator* op = nullptr;
    GObject* a = nullptr;
    GObject* b = nullptr;

    ModelWithUnion() {
        a = model.AddObject(RectArea(0, 0, 10, 10));
        b = model.AddObject(RectArea(5, 0, 15, 10));
        op = static_cast<GOperator*>(model.AddObject(std::make_unique<GOpAdd>(a, b, "add")));
        op->Regenerate(&model);
    }
};

TEST(OperatorBase, DisplayChoiceShowsTheOperandsOrTheResult) {
    ModelWithUnion m;
    ASSERT_TRUE(m.op->IsOn());
    ASSERT_FALSE(m.a->IsOn());
    EXPECT_NEAR(RegionAreaOf(m.op->GetRegion()), 150, 1e-9);

    GOperatorApplyDisplayChoice(*m.op, 16);
    EXPECT_FALSE(m.op->IsOn());
    EXPECT_TRUE(m.a->IsOn());
    EXPECT_TRUE(m.b->IsOn());
    EXPECT_TRUE(m.op->IsDisplayed()) << "shown through its operands";

    GOperatorApplyDisplayChoice(*m.op, 8);
    EXPECT_TRUE(m.op->IsOn());
    EXPECT_FALSE(m.a->IsOn());
    EXPECT_FALSE(m.b->IsOn());

    GOperatorApplyDisplayChoice(*m.op, 4);
    EXPECT_TRUE(m.op->IsOn());
    EXPECT_FALSE(m.a->IsOn());
}

// The program's containers apply the dialog's display choice through their services.
TEST(OperatorBase, ProgramServicesApplyTheDisplayChoice) {
    ModelWithUnion m;
    const GOperatorDisplayChoice& choice = ShapesServices()->OperatorDisplayChoice();
    ASSERT_TRUE(choice);
    choice(*m.op, 16);
    EXPECT_FALSE(m.op->IsOn());
    EXPECT_TRUE(m.a->IsOn());
}

TEST(OperatorBase, MovedOperatorStaysCurrentWhileTheEnclosingOneBecomesStale) {
    auto inner = MakeOperator(std::make_unique<GOpAdd>("inner"), RectArea(0, 0, 10, 10));
    GOpAdd* innerRaw = inner.get();
    auto outer = MakeOperator(std::make_unique<GOpAdd>("outer"), std::unique_ptr<GObject>(std::move(inner)),
                              RectArea(20, 0, 30, 10));
    ASSERT_FALSE(outer->IsStale());
    ASSERT_FALSE(innerRaw->IsStale());

    TransformRequest request;
    request.kind = GDragMode::Move;
    request.moveVector = {0, 5, 0};
    innerRaw->TransformSelected(request);
    EXPECT_FALSE(innerRaw->IsStale()) << "its result moved with its operands";
    ExpectBox(innerRaw->GetRegion(), 0, 5, 10, 15);
    EXPECT_TRUE(outer->IsStale());
    outer->Regenerate(nullptr);
    ExpectBox(outer->GetRegion(), 0, 0, 30, 15);
}

// An evaluation that the abort flag cuts short is no result: the previous region stays and
// the operator stays stale, so that the next occasion evaluates it again. Escape pressed before
// the evaluation (in a dialog) stops nothing.
TEST(OperatorBase, AbortedEvaluationCountsAsFailed) {
    AbortFlagScope scope;
    auto add = MakeOperator(std::make_unique<GOpAdd>("add"), RectArea(0, 0, 10, 10));
    add->Operands().FirstChild()->Move({100, 0, 0});
    ASSERT_TRUE(add->IsStale());
    {
        const EscapeWhileRunning escape;
        add->Regenerate(nullptr);
    }
    EXPECT_TRUE(add->IsStale());
    ExpectBox(add->GetRegion(), 0, 0, 10, 10);
    gAbortRequested.store(1);
    add->Regenerate(nullptr);
    EXPECT_FALSE(add->IsStale());
    ExpectBox(add->GetRegion(), 100, 0, 110, 10);
}

TEST(OperatorBase, CopiesRenewOnlyTheirOwnIdOrEveryId) {
    auto add = MakeOperator(std::make_unique<GOpAdd>("add"), RectArea(0, 0, 10, 10));
    add->NewId(false);
    const uint64_t operandId = add->Operands().FirstChild()->GetId();

    std::unique_ptr<GObject> own = add->CloneWithNewOwnId(false);
    auto* ownOp = dynamic_cast<GOpAdd*>(own.get());
    ASSERT_NE(ownOp, nullptr);
    EXPECT_NE(ownOp->GetId(), add->GetId());
    EXPECT_EQ(ownOp->Operands().FirstChild()->GetId(), operandId);

    std::unique_ptr<GObject> fresh = add->CloneWithNewId(false);
    auto* freshOp = dynamic_cast<GOpAdd*>(fresh.get());
    ASSERT_NE(freshOp, nullptr);
    EXPECT_NE(freshOp->GetId(), add->GetId());
    EXPECT_NE(freshOp->Operands().FirstChild()->GetId(), operandId);
}

TEST(OperatorBase, FilterMatchesOperatorBitsOnly) {
    GOpAdd add("add");
    EXPECT_TRUE(add.MatchesFilter(0x1000000));
    EXPECT_FALSE(add.MatchesFilter(0x20000));
    EXPECT_FALSE(add.MatchesFilter(0x800000)) << "no gear among the operands";
}

// A saved document keeps the operator itself, with its operands; the read document evaluates
// its result again.
TEST(OperatorBase, SavedDocumentKeepsTheOperatorAndItsResult) {
    ModelWithUnion m;
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(m.model, file.get()).IsComplete());
    ShapesModel read;
    TestTextStream input(file.Contents());
    ASSERT_TRUE(GReadDocument(read, input.get(), "read").IsComplete());
    const std::vector<GOpAdd*> unions = FindObjectsOf<GOpAdd>(read.LiveRoot());
    ASSERT_EQ(unions.size(), 1u) << file.Contents();
    EXPECT_FALSE(unions[0]->IsStale());
    EXPECT_NEAR(RegionAreaOf(unions[0]->GetRegion()), 150, 1e-9);
}

// A re-evaluation after one operand moved: the loops are the new region's, contour by contour,
// and the loops of the contours that did not change are the same objects with the same ids.
TEST(OperatorBase, ReevaluationKeepsTheLoopsOfUnchangedContours) {
    auto add = MakeOperator(std::make_unique<GOpAdd>("add"), RectArea(0, 0, 10, 10), RectArea(20, 0, 30, 10),
                            RectArea(40, 0, 50, 10));
    ASSERT_EQ(add->GetRegion().Count(), 3u);
    std::vector<uint64_t> before;
    for (GObject* loop = add->FirstChild(); loop; loop = loop->Next())
        before.push_back(loop->GetId());
    GObject* middle = add->Operands().FirstChild()->Next();
    middle->Move({0, 30, 0});
    add->SetModified(true);
    add->Regenerate(nullptr);
    const GeoBer& region = add->GetRegion();
    ASSERT_EQ(region.Count(), 3u);
    size_t k = 0;
    size_t kept = 0;
    for (GObject* loop = add->FirstChild(); loop; loop = loop->Next(), ++k) {
        ASSERT_LT(k, region.Count());
        EXPECT_TRUE(loop->GetContour().Equals(region.SegmentAt(static_cast<unsigned>(k)))) << k;
        kept += std::find(before.begin(), before.end(), loop->GetId()) != before.end() ? 1 : 0;
    }
    EXPECT_EQ(k, region.Count());
    EXPECT_EQ(kept, 2u) << "only the moved square's loop is built anew";
    EXPECT_TRUE(region.ContainsPoint({25, 35, 0}));
}

// Operators over operators: after one operand moved, the operators above it evaluate again and
// no other, neither the sibling operator nor the operator beside the moved operand.
TEST(OperatorBase, NestedOperatorsEvaluateAgainOnlyAboveTheMovedOperand) {
    auto steady = MakeOperator(std::make_unique<CountingAdd>("steady"), RectArea(0, 0, 10, 10),
                               RectArea(20, 0, 30, 10));
    auto sibling = MakeOperator(std::make_unique<CountingAdd>("sibling"), RectArea(0, 20, 10, 30));
    CountingAdd* steadyRaw = steady.get();
    CountingAdd* siblingRaw = sibling.get();
    auto middle = std::make_unique<CountingAdd>("middle");
    CountingAdd* middleRaw = middle.get();
    middle->AppendOperand(std::unique_ptr<GObject>(std::move(steady)));
    std::unique_ptr<GObject> moved = RectArea(40, 0, 50, 10);
    GObject* movedRaw = moved.get();
    middle->AppendOperand(std::move(moved));
    auto outer =
        MakeOperator(std::make_unique<CountingAdd>("outer"), std::unique_ptr<GObject>(std::move(middle)),
                     std::unique_ptr<GObject>(std::move(sibling)));
    ASSERT_FALSE(outer->IsStale());
    const int steadyBefore = steadyRaw->evaluations;
    const int siblingBefore = siblingRaw->evaluations;
    const int middleBefore = middleRaw->evaluations;
    const int outerBefore = outer->evaluations;

    movedRaw->Move({0, 5, 0});
    EXPECT_TRUE(outer->IsStale());
    EXPECT_TRUE(middleRaw->IsStale());
    EXPECT_FALSE(steadyRaw->IsStale());
    EXPECT_FALSE(siblingRaw->IsStale());
    outer->Regenerate(nullptr);
    EXPECT_EQ(outer->evaluations, outerBefore + 1);
    EXPECT_EQ(middleRaw->evaluations, middleBefore + 1);
    EXPECT_EQ(steadyRaw->evaluations, steadyBefore);
    EXPECT_EQ(siblingRaw->evaluations, siblingBefore);
    EXPECT_FALSE(outer->IsStale());
    EXPECT_EQ(outer->GetRegion().Count(), 4u);
    EXPECT_NEAR(RegionAreaOf(outer->GetRegion()), 400, 1e-9);
    ExpectBox(outer->GetRegion(), 0, 0, 50, 30);
    ExpectLoopsMatchRegion(*outer);
}

// An operator whose only operand is another operator takes that operator's result as it stands.
// Three levels: the top one shown (with loops), the middle one off, the bottom one a union of two
// squares whose loop count changes when one square moves. Each level holds a region of its own:
// evaluating the bottom one again leaves the stale ones above it as they were.
TEST(OperatorBase, OperatorOverOneOperatorHoldsACopyOfItsResult) {
    struct Case {
        const char* name;
        std::unique_ptr<GOperator> (*make)(std::string_view);
        double secondX0;
        double moveX;
        unsigned loopsAfter;
        double areaAfter;
    };
    const auto add = [](std::string_view name) -> std::unique_ptr<GOperator> {
        return std::make_unique<GOpAdd>(name);
    };
    const auto sub = [](std::string_view name) -> std::unique_ptr<GOperator> {
        return std::make_unique<GOpSub>(name);
    };
    const auto inter = [](std::string_view name) -> std::unique_ptr<GOperator> {
        return std::make_unique<GOpInt>(name);
    };
    const Case cases[] = {
        {"unions, two loops become one", add, 20, -15, 1, 150},
        {"unions, one loop becomes two", add, 5, 15, 2, 200},
        {"differences over one operand", sub, 20, -15, 1, 150},
        {"intersections over one operand", inter, 5, 15, 2, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bottom = std::make_unique<GOpAdd>("bottom");
        GOpAdd* bottomRaw = bottom.get();
        bottom->AppendOperand(RectArea(0, 0, 10, 10));
        std::unique_ptr<GObject> square = RectArea(c.secondX0, 0, c.secondX0 + 10, 10);
        GObject* squareRaw = square.get();
        bottom->AppendOperand(std::move(square));
        std::unique_ptr<GOperator> middle = c.make("middle");
        GOperator* middleRaw = middle.get();
        middle->AppendOperand(std::unique_ptr<GObject>(std::move(bottom)));
        std::unique_ptr<GOperator> top =
            MakeOperator(c.make("top"), std::unique_ptr<GObject>(std::move(middle)));
        ASSERT_FALSE(top->IsStale());
        ASSERT_TRUE(top->IsOn());
        ASSERT_FALSE(middleRaw->IsOn());

        squareRaw->Move({c.moveX, 0, 0});
        top->Regenerate(nullptr);
        EXPECT_FALSE(top->IsStale());
        for (GOperator* op : {top.get(), middleRaw, static_cast<GOperator*>(bottomRaw)}) {
            SCOPED_TRACE(op->GetName());
            EXPECT_EQ(op->GetRegion().Count(), c.loopsAfter);
            EXPECT_NEAR(RegionAreaOf(op->GetRegion()), c.areaAfter, 1e-9);
        }
        EXPECT_EQ(top->ChildCount(), static_cast<int>(c.loopsAfter));
        ExpectLoopsMatchRegion(*top);

        // The bottom union alone follows a second move; the stale levels above keep their region.
        squareRaw->Move({0, 100, 0});
        bottomRaw->Regenerate(nullptr);
        EXPECT_EQ(bottomRaw->GetRegion().Count(), 2u);
        for (GOperator* op : {top.get(), middleRaw}) {
            SCOPED_TRACE(op->GetName());
            EXPECT_TRUE(op->IsStale());
            EXPECT_EQ(op->GetRegion().Count(), c.loopsAfter);
            ExpectBox(op->GetRegion(), 0, 0, c.loopsAfter == 1 ? 15 : 30, 10);
        }
        ExpectLoopsMatchRegion(*top);
    }
}

} // namespace
