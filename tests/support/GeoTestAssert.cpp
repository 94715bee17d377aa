// Geometric assertions for the tests: the comparisons and their failure messages.
#include "tests/support/GeoTestAssert.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Enough digits that two doubles which differ print differently.
constexpr int kDigits = std::numeric_limits<double>::max_digits10;

// With 17 significant digits the sum 0.1 + 0.2 prints as 0.30000000000000004 and 0.3 as
// 0.29999999999999999, where the default six digits would show 0.3 for both.
std::string Format(const GeoVec3& v) {
    std::ostringstream text;
    text.precision(kDigits);
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

// Float box fields also come through here. Widening to double is exact, so the digits show the
// value the float really holds: 0.1f prints as 0.10000000149011612.
std::string Format(double value) {
    std::ostringstream text;
    text.precision(kDigits);
    text << value;
    return text.str();
}

// True when every coordinate differs by at most tol; false for any NaN.
bool CoordinatesNear(const GeoVec3& a, const GeoVec3& b, double tol) {
    // The comparison is inclusive, so equal finite coordinates pass even with a tolerance of 0.
    // Two equal infinities do not, because their difference is NaN.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// The names of the coordinates that differ by more than tol ("x, z").
std::string CoordinatesOff(const GeoVec3& a, const GeoVec3& b, double tol) {
    std::string names;
    const double differences[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
    const char* labels[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // The negated form must mirror CoordinatesNear: a NaN difference fails there, and a plain
        // `> tol` here would leave it out of the list. Differences of 0.5, 0 and NaN with
        // tolerance 0.1 give "x, z".
        if (!(std::fabs(differences[i]) <= tol))
            names += std::string(names.empty() ? "" : ", ") + labels[i];
    }
    return names;
}

// The message of a failed per-coordinate comparison; `part` names what was compared, if any.
::testing::AssertionResult VecFailure(const char* call, const std::string& part, const GeoVec3& actual,
                                      const GeoVec3& expected, double tol) {
    // An empty part leaves the two value lines bare; otherwise the name and a space lead both, as
    // in "x axis actual:". The difference is signed, actual minus expected.
    const std::string prefix = part.empty() ? "" : part + " ";
    return ::testing::AssertionFailure()
           << call << "\n"
           << prefix << "actual:   " << Format(actual) << "\n"
           << prefix << "expected: " << Format(expected) << "\n"
           << "difference " << Format(actual - expected) << ": " << CoordinatesOff(actual, expected, tol)
           << " off by more than the tolerance " << Format(tol);
}

} // namespace

::testing::AssertionResult GeoPointNear(const GeoVec3& actual, const GeoVec3& expected, double tol) {
    // Shares its test with GeoCheckVecNear, so the predicate and the assertion cannot disagree;
    // only the message differs, as no assertion text is available here.
    if (CoordinatesNear(actual, expected, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Format(actual) << " is not within " << Format(tol) << " per coordinate of " << Format(expected);
}

::testing::AssertionResult GeoPointsWithin(const GeoVec3& actual, const GeoVec3& expected, double tol) {
    const double distance = GeoVec3Distance(actual, expected);
    // A NaN distance compares false and falls through to the failure. An offset of (0.8, 0.8, 0)
    // with tolerance 1 fails here at about 1.13, although GeoPointNear would accept it.
    if (distance <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Format(actual) << " is " << Format(distance) << " from "
                                         << Format(expected) << ", more than " << Format(tol);
}

::testing::AssertionResult GeoCheckVecNear(const char* call, const GeoVec3& actual, const GeoVec3& expected,
                                           double tol) {
    if (CoordinatesNear(actual, expected, tol))
        return ::testing::AssertionSuccess();
    return VecFailure(call, "", actual, expected, tol);
}

::testing::AssertionResult GeoCheckPointsWithin(const char* call, const GeoVec3& actual,
                                                const GeoVec3& expected, double tol) {
    // The message gives the distance rather than the coordinates that are off, because each
    // coordinate may lie within the tolerance while the distance does not.
    const double distance = GeoVec3Distance(actual, expected);
    if (distance <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << call << "\n"
           << "actual:   " << Format(actual) << "\n"
           << "expected: " << Format(expected) << "\n"
           << "distance " << Format(distance) << " is more than the tolerance " << Format(tol);
}

::testing::AssertionResult GeoCheckFrameNear(const char* call, const GeoAxes& actual, const GeoAxes& expected,
                                             double tol) {
    // The flag has no tolerance and is settled before any vector is compared, so a mismatch is
    // reported alone, without the origin or axes.
    if (actual.mirrored != expected.mirrored) {
        return ::testing::AssertionFailure()
               << call << "\nmirrored flag actual " << actual.mirrored << ", expected " << expected.mirrored;
    }
    // The entries hold references into the caller's two frames, so nothing is copied and the table
    // must not outlive this call. Its order decides which part is reported when several are off.
    const struct {
        const char* name;
        const GeoVec3& actual;
        const GeoVec3& expected;
    } parts[] = {{"origin", actual.origin, expected.origin},
                 {"x axis", actual.xAxis, expected.xAxis},
                 {"y axis", actual.yAxis, expected.yAxis},
                 {"z axis", actual.zAxis, expected.zAxis}};
    for (const auto& part : parts) {
        // Stops at the first part that is off; later axes may differ too without being mentioned.
        if (!CoordinatesNear(part.actual, part.expected, tol))
            return VecFailure(call, part.name, part.actual, part.expected, tol);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GeoCheckBox2Eq(const char* call, const GBox2& box, float xmin, float xmax,
                                          float ymin, float ymax) {
    // Exact float equality: a field one rounding step away fails, a NaN field never passes, and -0
    // equals 0.
    if (box.xmin == xmin && box.xmax == xmax && box.ymin == ymin && box.ymax == ymax)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << call << "\n"
                                         << "actual   x " << Format(box.xmin) << " .. " << Format(box.xmax)
                                         << ", y " << Format(box.ymin) << " .. " << Format(box.ymax) << "\n"
                                         << "expected x " << Format(xmin) << " .. " << Format(xmax) << ", y "
                                         << Format(ymin) << " .. " << Format(ymax);
}

::testing::AssertionResult GeoCheckBox2Empty(const char* call, const GBox2& box) {
    // Both halves are required: a box for which IsEmpty() holds still fails if a single field
    // differs from the unset marker.
    if (box.IsEmpty() && box.xmin == gBoxUnset && box.xmax == gBoxUnset && box.ymin == gBoxUnset &&
        box.ymax == gBoxUnset)
        return ::testing::AssertionSuccess();
    // Prints the IsEmpty() verdict beside all four fields, so that the reader can tell which half
    // of the condition failed.
    return ::testing::AssertionFailure()
           << call << "\n"
           << "IsEmpty() " << (box.IsEmpty() ? "true" : "false") << ", x " << Format(box.xmin) << " .. "
           << Format(box.xmax) << ", y " << Format(box.ymin) << " .. " << Format(box.ymax)
           << "; the empty box holds 1e8 in all four fields";
}
