// New forms are named by their own type name in the user's language.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "model/GInteraction.h"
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

// Makes forms through small factories and checks the texts they give the user: the default name in
// each of two languages, and the info text that a pick on a handle leaves in its record. A
// UiLanguageScope sets the language for its block, so it stands before the form is made. In the
// second test each form supplies its own handle points, rays are aimed at them, and the position
// of a point in that list ties together the active handle's code and the expected suffix.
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
            // Created before the form, so that construction and naming both run in the language
            // under test: 0 expects the German word, 1 the English one.
            UiLanguageScope scope(language);
            const std::unique_ptr<GObject> form = row.make();
            const std::string name = form->MakeDefaultName();
            const std::string expected = language == 0 ? row.german : row.english;
            // Only the start is compared, since the rest of the name is not fixed here. A name
            // shorter than the word makes substr return less and the comparison fail; the size
            // check then demands at least one character after the word.
            EXPECT_EQ(name.substr(0, expected.size()), expected) << name;
            EXPECT_GT(name.size(), expected.size()) << "numbered";
        }
    }
}

// A pick on a handle of a form without a selection mark names the handle after the form.
TEST(FormNames, PatternAndTwoPointHandlesAreNamedByWhatTheyChange) {
    UiLanguageScope english(1);
    struct Case {
        const char* why;
        std::function<std::unique_ptr<GFormObj>()> make;
        // The position in this list is the handle index. A form may offer more handle points than
        // there are suffixes; the extra ones are not picked.
        std::vector<const char*> suffixes; // per handle index
    } const cases[] = {
        {"hole line kept centred: ends, hole circles, middle",
         [] {
             auto line = std::make_unique<GHoleLine>("f");
             line->SetParams({.p1 = {0, 0, 0}, .p2 = {20, 0, 0}, .num = 3, .rad = 2, .cent = true});
             return line;
         },
         {".length", ".length", ".radius", ".radius", ".mid"}},
        {"oblong with two radii",
         [] {
             return std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, false, "f", 5, 8);
         },
         {".length", ".length", ".radius1", ".radius2", ".mid"}},
        {"symmetric oblong: one radius",
         [] {
             return std::make_unique<GOblong>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, true, "f", 5, 8);
         },
         {".length", ".length", ".radius", ".radius", ".mid"}},
        {"hole circle: centre, hole 0, its circle",
         [] { return std::make_unique<GHoleCircle>(GeoAxes{}, 30, 4, "f"); },
         {".ctrl", ".radius1", ".radius2"}},
        {"spokes: centre, inner and outer corner",
         [] {
             auto spokes = std::make_unique<GSpokes>("f");
             spokes->SetParams({.num = 4, .ri = 20, .ra = 50, .wi = 4, .wa = 6, .rad = 0});
             return spokes;
         },
         {".ctrl", ".radius1", ".radius2"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::unique_ptr<GFormObj> form = row.make();
        const std::vector<GeoVec3> handles = form->ModelHandlePoints();
        // Guards handles[index] below. A failed ASSERT leaves the whole test, so the rows after it
        // do not run.
        ASSERT_GE(handles.size(), row.suffixes.size());
        for (size_t index = 0; index < row.suffixes.size(); ++index) {
            SCOPED_TRACE(index);
            // A fresh record for each handle, so that the text of an earlier pick cannot satisfy
            // the check.
            PickHit record;
            record.pickUnit = 0.01;
            // The ray starts one unit above the handle and runs along -z, so a handle at (20, 0,
            // 0) is met by a ray from (20, 0, 1).
            form->Pick(GeoGrd(handles[index] + GeoVec3{0, 0, 1}, -gUnitZ), 0.05, record);
            // Handle k is reported as 100 + k, so the ".mid" at index 4 of an oblong gives 104.
            // The pick leaves this code in the form and the text in the record.
            EXPECT_EQ(form->ActiveHandle(), 100 + static_cast<int>(index));
            EXPECT_EQ(record.infoText, std::string("f") + row.suffixes[index]);
        }
    }
}

} // namespace
