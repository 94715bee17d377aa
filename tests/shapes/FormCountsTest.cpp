// Counts typed for holes, spokes, corners, lobes and teeth: above the shared cap a form builds
// nothing, keeps the count for the caller to show and says that it refused it.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "shapes/FormLimits.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GSpokes.h"
#include "tests/shapes/FormTestSupport.h"

namespace {

// One form kind under test. The form lives as long as the row and takes several counts in turn, so
// each call meets the state left by the one before.
struct CountCase {
    const char* why;
    std::unique_ptr<GFormObj> form;
    // Sets the count and answers what the setter answered.
    std::function<bool(GFormObj&, uint32_t)> setCount;
};

// The rows own their forms through unique_ptr and cannot be copied, so they are pushed one by one;
// a braced list would have to copy them.
std::vector<CountCase> CountCases() {
    std::vector<CountCase> cases;
    cases.push_back({"spokes", std::make_unique<GSpokes>("spokes"), [](GFormObj& form, uint32_t count) {
                         return static_cast<GSpokes&>(form).SetParams({count, 20, 50, 2, 2, 0});
                     }});
    cases.push_back(
        {"hole circle", std::make_unique<GHoleCircle>("holes"), [](GFormObj& form, uint32_t count) {
             // Everything but the count stays fixed. The holes are tiny against the circle: about
             // 94,000 of radius 0.01 fit side by side round radius 300.
             return static_cast<GHoleCircle&>(form).SetParams({300, count, 0.01});
         }});
    cases.push_back(
        {"hole line", std::make_unique<GHoleLine>("line"), [](GFormObj& form, uint32_t count) {
             return static_cast<GHoleLine&>(form).SetParams({{0, 0, 0}, {1000, 0, 0}, count, 0.01, false});
         }});
    cases.push_back({"polygon", std::make_unique<GPolygon>("polygon"), [](GFormObj& form, uint32_t count) {
                         // The setter takes a signed count. Converted directly, the largest
                         // unsigned value would arrive as -1 and test a negative count; limited
                         // first, it arrives as 2147483647 and still tests one that is too high.
                         const auto corners = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
                         return static_cast<GPolygon&>(form).SetParams({corners, 10, 0, 0});
                     }});
    cases.push_back({"polylobular", std::make_unique<GPolylob>("lob"), [](GFormObj& form, uint32_t count) {
                         const auto lobes = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
                         return static_cast<GPolylob&>(form).SetParams({lobes, 50, 30, 10});
                     }});
    cases.push_back({"pulley", std::make_unique<GPulley>("pulley"), [](GFormObj& form, uint32_t count) {
                         return static_cast<GPulley&>(form).SetParams(count, 3);
                     }});
    return cases;
}

TEST(FormCounts, CountsAboveTheCapBuildNothingAndAreReported) {
    // The smallest count that must be refused, so a limit set one too high would be noticed.
    const uint32_t aboveCap = static_cast<uint32_t>(kMaxCreatedCount) + 1;
    for (CountCase& row : CountCases()) {
        SCOPED_TRACE(row.why);
        GFormObj& form = *row.form;
        // An accepted count first gives the form an outline. Without it, the empty outline after a
        // refusal would prove nothing.
        ASSERT_TRUE(row.setCount(form, 6));
        ASSERT_GT(LoopCount(form), 0u);
        for (const uint32_t count : {aboveCap, std::numeric_limits<uint32_t>::max()}) {
            SCOPED_TRACE(count);
            EXPECT_FALSE(row.setCount(form, count));
            EXPECT_TRUE(form.CountRefused());
            EXPECT_EQ(LoopCount(form), 0u) << "no outline of the previous count is left either";
            // ElementCount returns an int, which cannot hold the largest unsigned value, so the
            // kept count is compared only for the smaller one.
            if (count == aboveCap) {
                EXPECT_EQ(form.ElementCount(), static_cast<int>(aboveCap)) << "the count stays as given";
            }
        }
        // A refusal must not stick: the next valid count clears the flag and builds the outline
        // again.
        EXPECT_TRUE(row.setCount(form, 6));
        EXPECT_FALSE(form.CountRefused());
        EXPECT_GT(LoopCount(form), 0u);
    }
}

TEST(FormCounts, DefaultCountAboveTheCapBuildsNoNewPattern) {
    // The constructors below take no count and use the default, so this scope has to be in place
    // before the first form is built.
    FormDefaultCountScope many(static_cast<int32_t>(kMaxCreatedCount) + 1);
    const GSpokes spokes(GeoAxes{}, 20, 50, 2, 2, 0, "spokes");
    const GHoleCircle circle(GeoAxes{}, 300, 0.01, "holes");
    const GHoleLine line({0, 0, 0}, {1000, 0, 0}, 0.01, "line");
    // The three types differ, and the list in the loop needs a single element type, hence the
    // casts to the common base.
    for (const GFormObj* form : {static_cast<const GFormObj*>(&spokes), static_cast<const GFormObj*>(&circle),
                                 static_cast<const GFormObj*>(&line)}) {
        EXPECT_TRUE(form->CountRefused());
        EXPECT_EQ(LoopCount(*form), 0u);
    }
}

} // namespace
