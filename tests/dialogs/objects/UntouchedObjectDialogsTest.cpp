// Every object dialog whose fields go through the binder, opened on an object as the dispatcher
// opens it and confirmed without an edit: the object comes back byte for byte as it went in, with
// values no field can show exactly and values at the ends of what the fields take.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "app/document/ObjectDialogTable.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GObjectRecord.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GTrapez.h"
#include "tests/dialogs/objects/ObjectDialogDriver.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A value with more decimals than any field shows.
constexpr double kOdd = 1.0 / 3.0;
// Far out, where four decimals are more digits than a double holds.
constexpr double kFar = 1.0e12 + 1.0 / 7.0;
// Below what four decimals show: the field shows 0.0000.
constexpr double kTiny = 1.0e-9;

GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

std::string Written(GObject& object) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

struct Case {
    const char* what;
    std::function<std::unique_ptr<GObject>()> make;
};

} // namespace

TEST(UntouchedObjectDialogs, AnUntouchedOkWritesNothingAndKeepsEveryValueExactly) {
    const UiLanguageScope language(1);
    const Case cases[] = {
        {"a line with odd ends",
         [] { return std::make_unique<GLine>(P(kOdd, -kOdd), P(7 * kOdd, kTiny), "l"); }},
        {"a line far out", [] { return std::make_unique<GLine>(P(-kFar, kFar), P(kFar, kFar + 1), "l"); }},
        {"a line of almost no length",
         [] { return std::make_unique<GLine>(P(kOdd, kOdd), P(kOdd + kTiny, kOdd), "l"); }},
        {"an odd arc",
         [] {
             return std::make_unique<GArc>(GeoSegMakeArcCenterStartEnd(P(kOdd, 2 * kOdd), P(10 + kOdd, 2.5),
                                                                       P(kOdd, 10 + kOdd), {0, 0, 1}),
                                           "a");
         }},
        {"an arc far out",
         [] {
             return std::make_unique<GArc>(
                 GeoSegMakeArcCenterStartEnd(P(kFar, kFar), P(kFar + 3, kFar), P(kFar, kFar + 3), {0, 0, 1}),
                 "a");
         }},
        {"an odd rectangle",
         [] { return std::make_unique<GRect>(P(kOdd, kTiny), P(40 + kOdd, 7 * kOdd), "r"); }},
        {"a rectangle far out", [] { return std::make_unique<GRect>(P(-kFar, -kFar), P(kFar, kFar), "r"); }},
        {"a triangle, the fewest corners",
         [] {
             return std::make_unique<GPolygon>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 3, 10 + kOdd, "p");
         }},
        {"an odd trapezoid",
         [] {
             return std::make_unique<GTrapez>(P(kOdd, 0), P(30 + kOdd, kTiny), P(20 + kOdd, 10 + kOdd), "t");
         }},
        {"an odd sector",
         [] {
             return std::make_unique<GSector>(P(kOdd, kOdd), P(5 + kOdd, kOdd), P(kOdd, 5 + kOdd), gUnitZ,
                                              "s");
         }},
        {"an odd cap",
         [] { return std::make_unique<GCirCap>(P(kOdd, 0), P(5, 5 + kOdd), P(10 + kOdd, kTiny), "c"); }},
        {"an odd polylob",
         [] {
             return std::make_unique<GPolylob>(GeoAxesFromAngle({kOdd, 0, 0}, kOdd), 5, 15 + kOdd, 10 + kOdd,
                                               2 + kOdd, "p");
         }},
        {"an odd hole line",
         [] { return std::make_unique<GHoleLine>(P(kOdd, kOdd), P(20 + kOdd, 3 * kOdd), 2 + kOdd, "h"); }},
        {"an odd hole circle",
         [] {
             return std::make_unique<GHoleCircle>(GeoAxesFromAngle({kOdd, 2, 0}, kOdd), 20 + kOdd, 2 + kOdd,
                                                  "c");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriverDrawing drawing;
        std::unique_ptr<GObject> object = c.make();
        const std::string before = Written(*object);
        const int templateId = ObjectDialogRowOf(*object).templateId;
        ASSERT_NE(templateId, 0);
        DialogRun run = RunObjectDialog(OpenObjectDialog(drawing, templateId, std::move(object)),
                                        [](CDialogObjectEdit&) {});
        EXPECT_TRUE(run.ok);
        EXPECT_FALSE(run.changed);
        EXPECT_TRUE(drawing.messages.shown.empty());
        ASSERT_NE(run.object, nullptr);
        EXPECT_EQ(Written(*run.object), before);
    }
}
