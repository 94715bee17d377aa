// The bore parameters: their clean-up into a consistent order, their comparison, and the checks
// that decide whether a thread can be milled.
#include <gtest/gtest.h>

#include <cmath>

#include "cnc/CNCBoreParams.h"

namespace {

// EXPECT_NEAR can match two undefined values only because this marker equals itself; a NaN would
// fail every row that expects U.
constexpr double U = CNCUndefined;

// One row: `in` goes through Validate with `threadOn`, and the result must match `expected`.
// Members that a row doesn't set hold the same defaults on both sides.
struct ValidateCase {
    const char* why;
    bool threadOn;
    CNCBoreParams in;
    CNCBoreParams expected;
};

// The default arguments describe a bore without a counterbore; the depths keep the defaults of the
// struct.
CNCBoreParams Bore(double dn, double dc, double p, double ds = U, bool sink = false) {
    CNCBoreParams b;
    b.dn = dn;
    b.dc = dc;
    b.p = p;
    b.ds = ds;
    b.sink = sink;
    return b;
}

// Takes the bore by value, so it can wrap a Bore() call inside a table row.
CNCBoreParams WithDepths(CNCBoreParams b, double t0, double t1, double t2, double t3) {
    b.t0 = t0;
    b.t1 = t1;
    b.t2 = t2;
    b.t3 = t3;
    return b;
}

} // namespace

// The sharp profile is sqrt(3)/2 = 0.8660 high per unit of pitch, and 5/8 of that is 0.5413.
TEST(CNCBoreParams, ThreadDepthFactorIsFiveEighthsOfTheProfileHeight) {
    EXPECT_NEAR(gThreadDepthFactor, 0.5412658773652741, 1e-15);
}

TEST(CNCBoreParams, ValidatePutsTheValuesInOrder) {
    // The smallest core is dn - 2 x p x factor, hence the 3 for a pitch of 1.5. The row with pitch
    // -1 also fixes the order of steps: the pitch becomes 0.001 first, and only then is the core
    // 9.9 raised to 10 - 0.002 x factor. Depths act as a running maximum: 3, 1, 2, 2.5 gives 3, 3,
    // 3, 3.
    const ValidateCase cases[] = {
        {"core below the smallest inner-thread core is raised to it", true, Bore(10, 8, 1.5),
         Bore(10, 10 - 3 * gThreadDepthFactor, 1.5)},
        {"core wider than the thread is cut to the nominal diameter", true, Bore(10, 11, 1.5),
         Bore(10, 10, 1.5)},
        {"an undefined nominal diameter makes a threaded core undefined", true, Bore(U, 8, 1.5),
         Bore(U, U, 1.5)},
        {"without a thread a missing nominal diameter comes from the core", false, Bore(U, 6.8, U),
         Bore(6.8, 6.8, U)},
        {"without a thread a missing core comes from the nominal diameter", false, Bore(8, U, U),
         Bore(8, 8, U)},
        {"a counterbore narrower than the hole is widened past it", false, Bore(8, 8, U, 5, true),
         Bore(8, 8, U, 8.2, true)},
        {"a counterbore wider than the hole stays", false, Bore(8, 8, U, 12, true), Bore(8, 8, U, 12, true)},
        {"without a counterbore its diameter is dropped", false, Bore(8, 8, U, 12, false),
         Bore(8, 8, U, U, false)},
        {"a negative pitch becomes the finest pitch", true, Bore(10, 9.9, -1),
         Bore(10, 10 - 0.002 * gThreadDepthFactor, 0.001)},
        {"a zero pitch passes", true, Bore(10, 9.9, 0), Bore(10, 9.9, 0)},
        {"a negative counterbore top becomes the material top and raises t1", true,
         WithDepths(Bore(10, 9, 1.5), -2, -3, 4, 6), WithDepths(Bore(10, 9, 1.5), 0, 0, 4, 6)},
        {"depths ordered t0 <= t1 <= t2 <= t3 with a thread", true,
         WithDepths(Bore(10, 9, 1.5), 3, 1, 2, 2.5), WithDepths(Bore(10, 9, 1.5), 3, 3, 3, 3)},
        {"an undefined t0 never raises t1", true, WithDepths(Bore(10, 9, 1.5), U, 1, 2, 3),
         WithDepths(Bore(10, 9, 1.5), U, 1, 2, 3)},
        {"without a thread t2 is dropped and t3 left alone", false, WithDepths(Bore(8, 8, U), 0, 2, 5, 1),
         WithDepths(Bore(8, 8, U), 0, 2, U, 1)},
    };
    for (const ValidateCase& row : cases) {
        SCOPED_TRACE(row.why);
        // Validate changes the bore in place, so it works on a copy of the const row.
        CNCBoreParams b = row.in;
        b.Validate(row.threadOn);
        // The three arrays run in parallel: a value added to one needs its partner at the same
        // index in the others.
        const double actual[] = {b.dn, b.dc, b.p, b.ds, b.t0, b.t1, b.t2, b.t3};
        const double expected[] = {row.expected.dn, row.expected.dc, row.expected.p,  row.expected.ds,
                                   row.expected.t0, row.expected.t1, row.expected.t2, row.expected.t3};
        const char* names[] = {"dn", "dc", "p", "ds", "t0", "t1", "t2", "t3"};
        for (size_t i = 0; i < std::size(actual); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << names[i];
        // Dropping or widening the counterbore diameter must leave the flag itself as it was.
        EXPECT_EQ(b.sink, row.expected.sink);
    }
}

// Checks the limit against a plain number, since the table above computes its expectation from the
// same factor: 10 - 2 x 1.5 x 0.54127 = 8.3762. The tolerance covers the rounding to three
// decimals.
TEST(CNCBoreParams, SmallestThreadCoreOfM10IsEightPointThreeSevenSix) {
    CNCBoreParams b = Bore(10, 8, 1.5);
    b.Validate(true);
    EXPECT_NEAR(b.dc, 8.376, 5e-4);
}

TEST(CNCBoreParams, EqualsComparesEveryValueAndFlag) {
    // Each row below must really change this bore. The counterbore flag starts true so that its
    // row can clear it; the other flags rely on being false by default.
    const CNCBoreParams base = WithDepths(Bore(10, 8.376, 1.5, 12, true), 0, 1, 5, 6);
    EXPECT_TRUE(base.Equals(base));
    struct Case {
        const char* why;
        void (*change)(CNCBoreParams&);
    };
    // A member added to the comparison needs a row here, or leaving it out of Equals goes
    // unnoticed.
    const Case cases[] = {
        {"dn", [](CNCBoreParams& b) { b.dn += 0.1; }},
        {"dc", [](CNCBoreParams& b) { b.dc += 0.1; }},
        {"ds", [](CNCBoreParams& b) { b.ds += 0.1; }},
        {"p", [](CNCBoreParams& b) { b.p += 0.1; }},
        {"bs", [](CNCBoreParams& b) { b.bs += 0.1; }},
        {"rt", [](CNCBoreParams& b) { b.rt = 2; }},
        {"t0", [](CNCBoreParams& b) { b.t0 += 0.1; }},
        {"t1", [](CNCBoreParams& b) { b.t1 += 0.1; }},
        {"t2", [](CNCBoreParams& b) { b.t2 += 0.1; }},
        {"t3", [](CNCBoreParams& b) { b.t3 += 0.1; }},
        {"cxy", [](CNCBoreParams& b) { b.cxy = 1; }},
        {"cz", [](CNCBoreParams& b) { b.cz = 1; }},
        {"sink", [](CNCBoreParams& b) { b.sink = false; }},
        {"drill", [](CNCBoreParams& b) { b.drill = true; }},
        {"out", [](CNCBoreParams& b) { b.out = true; }},
        {"left", [](CNCBoreParams& b) { b.left = true; }},
        {"down", [](CNCBoreParams& b) { b.down = true; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // A fresh copy for each row keeps exactly one difference between the two bores.
        CNCBoreParams other = base;
        row.change(other);
        EXPECT_FALSE(base.Equals(other));
        // Asked both ways round, so a comparison that depends on its order fails.
        EXPECT_FALSE(other.Equals(base));
    }
}

// The sign is dropped from real depths only; the undefined marker must not come out as a usable
// depth.
TEST(CNCBoreParams, DepthMagnitudeKeepsAnUndefinedDepthUndefined) {
    EXPECT_DOUBLE_EQ(CNCDepthMagnitude(-5.0), 5.0);
    EXPECT_DOUBLE_EQ(CNCDepthMagnitude(5.0), 5.0);
    EXPECT_FALSE(CNCIsDefined(CNCDepthMagnitude(CNCUndefined)));
}

// An undefined depth on either side gives false, so a false result doesn't prove that the depths
// are equal.
TEST(CNCBoreParams, DepthsDifferOnlyWhenBothAreDefined) {
    EXPECT_TRUE(CNCDepthsDiffer(0.0, 5.0));
    EXPECT_FALSE(CNCDepthsDiffer(5.0, 5.0));
    EXPECT_FALSE(CNCDepthsDiffer(0.0, CNCUndefined));
    EXPECT_FALSE(CNCDepthsDiffer(CNCUndefined, 5.0));
}

TEST(CNCBoreParams, ThreadFaultsNameWhatKeepsTheThreadFromEnding) {
    struct Case {
        const char* why;
        double pitch;
        double infeed;
        double resolution;
        bool fault;
    };
    // Half the pitch and the infeed must each reach the resolution. A pitch of 0.0015 has a half
    // of 0.00075: below 0.001, so a fault, but above 0.0001, so accepted with four decimals.
    const Case cases[] = {
        {"M10 coarse", 1.5, 0.4, 0.001, false},
        {"undefined pitch", U, 0.4, 0.001, true},
        {"zero pitch", 0.0, 0.4, 0.001, true},
        {"negative pitch", -1.0, 0.4, 0.001, true},
        {"zero infeed", 1.5, 0.0, 0.001, true},
        {"negative infeed", 1.5, -0.2, 0.001, true},
        {"undefined infeed", 1.5, U, 0.001, true},
        {"half pitch below three decimals", 0.0015, 0.4, 0.001, true},
        {"the same pitch written with four decimals", 0.0015, 0.4, 0.0001, false},
        {"infeed below three decimals", 1.5, 0.0004, 0.001, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // The bore skips Validate on purpose: that would turn the pitch -1 into 0.001 before the
        // check saw it.
        CNCBoreParams b = Bore(10, 8.376, row.pitch);
        // Only the presence of a fault is compared, not which one is reported.
        EXPECT_EQ(CNCBoreThreadFault(b, row.infeed, row.resolution).has_value(), row.fault);
    }
}
