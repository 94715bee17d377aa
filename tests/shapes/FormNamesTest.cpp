// New forms are named by their own type name in the user's language.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"
#include "tests/support/UiLanguageScope.h"

namespace {

TEST(FormNames, EachFormNamesNewObjectsByItsBilingualTypeName) {
    struct Case {
        std::function<std::unique_ptr<GObject>()> make;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {[] { return std::make_unique<GRect>(""); }, "Rechteck", "rectangle"},
        {[] { return std::make_unique<GPolygon>(""); }, "Polygon", "polygon"},
        {[] { return std::make_unique<GTrapez>(""); }, "Trapez", "trapeze"},
        {[] { return std::make_unique<GOblong>(""); }, "Langloch", "oblong"},
        {[] { return std::make_unique<GSector>(""); }, "Sektor", "sector"},
        {[] { return std::make_unique<GCirCap>(""); }, "Kappe", "circap"},
        {[] { return std::make_unique<GPolylob>(""); }, "Vielrund", "polylobular"},
        {[] { return std::make_unique<GSpokes>(""); }, "Speichen", "spokes"},
        {[] { return std::make_unique<GHoleCircle>(""); }, "Lochkreis", "holecircle"},
        {[] { return std::make_unique<GHoleLine>(""); }, "Lochreihe", "holeline"},
        {[] { return std::make_unique<GPulley>(""); }, "Riemenscheibe", "pulley"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.english);
        for (const int language : {0, 1}) {
            UiLanguageScope scope(language);
            const std::unique_ptr<GObject> form = row.make();
            const std::string name = form->MakeDefaultName();
            const std::string expected = language == 0 ? row.german : row.english;
            EXPECT_EQ(name.substr(0, expected.size()), expected) << name;
            EXPECT_GT(name.size(), expected.size()) << "numbered";
        }
    }
}

} // namespace
