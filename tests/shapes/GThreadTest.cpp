// The thread object: construction from the tool values, the clamping of copies, the "THREAD"
// record through the CNC container's factory and the thread symbol.
#include "shapes/GThread.h"

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "shapes/ThreadTable.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Checks a thread in three ways: built from the global tool values, cloned after its setters were
// given inconsistent numbers, and written to a text record that the model's factory reads back.
// The record tests set values and any depths first, then rebuild the circle about a centre, then
// write. The circle's radius is half the core diameter for an internal thread and half the nominal
// one for an external thread, so 6 with pitch 1 gives 4.9175 / 2 = 2.4587 here.
TEST(GThread, NewThreadIsInternalWithTheCoreCircleOfTheToolValues) {
    ThreadToolValuesScope scope;
    gThreadToolDiameter = 6.0;
    gThreadToolPitch = 1.0f;
    const GThread thread({3, 4, 0}, "M6");
    EXPECT_FALSE(thread.IsExternal());
    EXPECT_DOUBLE_EQ(thread.NominalDiameter(), 6.0);
    EXPECT_DOUBLE_EQ(thread.CoreDiameter(), 4.917468245269452);
    ArcParams circle;
    ASSERT_EQ(thread.GetCircleParams(circle), 8);
    EXPECT_NEAR(circle.semiAxisA, 2.458734122634726, 1e-12);
    EXPECT_VEC_NEAR(thread.Centre(), GeoVec3{3, 4, 0}, 1e-12);
    EXPECT_TRUE(thread.IsClosed());
}

// One row of setter inputs, followed by the values expected on the clone; the nominal diameter has
// no expected column because it must come through unchanged.
struct ClampCase {
    const char* why;
    double dn, dk;
    float pitch;
    bool external;
    float t1, t2, t3;
    double expectDk;
    float expectPitch, expectT1, expectT2, expectT3;
};

TEST(GThread, ClonesClampPitchCoreDiameterAndDepths) {
    // Each depth is capped by the one before it, and the first by 0: 2, 1, -3 becomes 0, 0, -3,
    // and -2, -5, -1 becomes -2, -5, -5. A core above the nominal diameter is replaced by nominal
    // minus twice the pitch times a profile factor, about 0.5413 internal and 0.6134 external.
    const ClampCase cases[] = {
        {"core above nominal follows from the pitch; depths fall in order", 6, 7, 1.0f, false, 2, 1, -3,
         4.917468245269452, 1.0f, 0, 0, -3},
        {"an external core uses the bolt's profile", 6, 7, 1.0f, true, 0, -1, -2, 4.773130677972045, 1.0f, 0,
         -1, -2},
        {"a negative pitch becomes 0.001 before the core is derived", 6, 7, -1.0f, false, -1, -2, -3,
         6.0 - 2.0 * static_cast<double>(0.001f) * kInternal, 0.001f, -1, -2, -3},
        {"a consistent thread stays as it is", 10, 8.376, 1.5f, false, -1, -2, -3, 8.376, 1.5f, -1, -2, -3},
        {"a deeper second depth is kept, a shallower third is lowered", 8, 6.6, 1.25f, false, -2, -5, -1, 6.6,
         1.25f, -2, -5, -5},
    };
    for (const ClampCase& row : cases) {
        SCOPED_TRACE(row.why);
        GThread thread("T");
        thread.SetValues(row.dn, row.dk, row.pitch, row.external);
        thread.SetDepths(row.t1, row.t2, row.t3);
        const std::unique_ptr<GObject> copy = thread.Clone();
        // Clone returns the base type, so the cast also proves that the copy is still a thread. A
        // null ends the whole test, before the dereferences below.
        const auto* clamped = dynamic_cast<const GThread*>(copy.get());
        ASSERT_NE(clamped, nullptr);
        EXPECT_NEAR(clamped->CoreDiameter(), row.expectDk, 1e-12);
        EXPECT_FLOAT_EQ(clamped->Pitch(), row.expectPitch);
        EXPECT_FLOAT_EQ(clamped->Depth1(), row.expectT1);
        EXPECT_FLOAT_EQ(clamped->Depth2(), row.expectT2);
        EXPECT_FLOAT_EQ(clamped->Depth3(), row.expectT3);
        // When the two diameters conflict, the core gives way and the nominal stays.
        EXPECT_DOUBLE_EQ(clamped->NominalDiameter(), row.dn);
    }
}

TEST(GThread, RecordWritesItsFieldsInTheFixedFormats) {
    ShapesModel model;
    GThread thread("T");
    thread.SetValues(10, 8.376, 1.5f, true);
    thread.SetDepths(-1, -2, -3);
    thread.RebuildCircle({1.5, -2, 0});
    std::string text;
    ReadBackThroughFactory(thread, model, &text);
    // The centre carries ten decimals and the other values three, each padded to a fixed width, so
    // a change of spacing fails the test too.
    const std::string body = "\n\t     cx     1.5000000000  cy    -2.0000000000"
                             "\n\t  dn    10.000 dk     8.376"
                             "\n\t   p     1.500  f     0.000 out 1"
                             "\n\t  t1    -1.000 t2    -2.000 t3    -3.000\n";
    // Without this check a shorter text would wrap the unsigned subtraction below, and substr
    // would throw.
    ASSERT_GE(text.size(), body.size());
    EXPECT_EQ(text.substr(text.size() - body.size()), body) << text;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("#THREAD", 0), 0u) << text;
}

TEST(GThread, ExternalThreadReadsBackAsItsNominalCircle) {
    ShapesModel model;
    GThread thread("bolt");
    // The core is 10 - 2 * 1.5 * 0.6134 = 8.1597, which three decimals store as 8.160; hence the
    // 1e-3 tolerance when it is read back.
    thread.SetValues(10, ThreadCoreDiameter(10, 1.5, true), 1.5f, true);
    thread.SetDepths(0, -4, -8);
    thread.SetFurtherValue(2.5f);
    thread.RebuildCircle({20, 30, 0});
    std::string text;
    const std::unique_ptr<GObject> object = ReadBackThroughFactory(thread, model, &text);
    const auto* read = dynamic_cast<const GThread*>(object.get());
    ASSERT_NE(read, nullptr) << text;
    EXPECT_TRUE(read->IsExternal());
    EXPECT_NEAR(read->NominalDiameter(), 10.0, 1e-3);
    EXPECT_NEAR(read->CoreDiameter(), thread.CoreDiameter(), 1e-3);
    EXPECT_FLOAT_EQ(read->Pitch(), 1.5f);
    EXPECT_FLOAT_EQ(read->Depth2(), -4.0f);
    EXPECT_FLOAT_EQ(read->Depth3(), -8.0f);
    EXPECT_FLOAT_EQ(read->FurtherValue(), 2.5f);
    ArcParams circle;
    ASSERT_EQ(read->GetCircleParams(circle), 8);
    EXPECT_NEAR(circle.semiAxisA, 5.0, 1e-3) << "an external thread shows its nominal diameter";
    // The centre is written with ten decimals, so it can be held to a much tighter tolerance than
    // the diameters.
    EXPECT_VEC_NEAR(read->Centre(), GeoVec3{20, 30, 0}, 1e-9);
}

TEST(GThread, RecordWithoutKeysGivesAnInternalThreadAtTheOrigin) {
    ShapesModel model;
    GThread thread("bolt");
    thread.SetValues(10, 8.4, 1.5f, true);
    thread.RebuildCircle({20, 30, 0});
    std::string text;
    // Only the text is wanted here; the object read back is dropped.
    ReadBackThroughFactory(thread, model, &text);
    // The header as written, then only a pitch: no centre, no diameters, no "out".
    const std::string damaged = text.substr(0, text.find("\n\t     cx")) + "\n\t   p 1.25\n#END\n";
    TestTextStream record(damaged);
    char keyword[64] = {};
    // The keyword is taken off the stream first, as the factory receives it separately and reads
    // on from there. The width 63 leaves room for the terminating zero.
    ASSERT_EQ(std::fscanf(record.get(), "%63s", keyword), 1);
    std::unique_ptr<GObject> object = model.CreateObjectForKeyword(keyword, record.get());
    const auto* read = dynamic_cast<const GThread*>(object.get());
    ASSERT_NE(read, nullptr) << damaged;
    EXPECT_FALSE(read->IsExternal());
    EXPECT_FLOAT_EQ(read->Pitch(), 1.25f);
    // An absent diameter reads as 0 and is not filled in from the pitch.
    EXPECT_DOUBLE_EQ(read->NominalDiameter(), 0.0);
    EXPECT_FALSE(read->GetContour().IsValid()) << "no diameter: a circle of radius 0";
    const std::string rest = record.Rest();
    // The two positions agree when #END is the first thing after any blanks; unread fields in
    // front of it would make the second position smaller.
    EXPECT_EQ(rest.find("#END"), rest.find_first_not_of(" \t\r\n"))
        << "the next record is left in the stream";
}

} // namespace
