// The records "SPUR", "RACK" and "RING" in a whole document: the bytes of each body, reading
// back through the container's record factory, the counts and the diametral pitch.
#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "model/GDocument.h"
#include "model/GRoot.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GSpur.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/shapes/ShapesTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/ObjectSearch.h"

namespace {

std::string DocumentText(ShapesModel& model) {
    TestTextStream file;
    EXPECT_TRUE(GWriteDocument(model, file.get()).IsComplete());
    return file.Contents();
}

// A read gives the objects new ids: the texts are compared without them.
std::string WithoutIds(const std::string& text) {
    static const std::regex id("ID +[0-9A-F]+");
    return std::regex_replace(text, id, "ID -");
}

GDocumentRead ReadDocumentText(ShapesModel& model, const std::string& text) {
    TestTextStream input(text);
    return GReadDocument(model, input.get(), "gears");
}

// The text from the end of the keyword's header line ("\n# ") up to the next record.
std::string GearBody(const std::string& text, const std::string& keyword) {
    const size_t record = text.find("#" + keyword);
    const size_t body = record == std::string::npos ? record : text.find("\n# ", record);
    if (body == std::string::npos)
        return {};
    const size_t next = text.find("\n#", body + 3);
    return text.substr(body + 3, next == std::string::npos ? std::string::npos : next + 1 - (body + 3));
}

// The text with the body of the keyword's record replaced.
std::string WithGearBody(std::string text, const std::string& keyword, const std::string& body) {
    const std::string old = GearBody(text, keyword);
    text.replace(text.find(old, text.find("#" + keyword)), old.size(), body);
    return text;
}

template <class T> T* TheOne(ShapesModel& model) {
    const std::vector<T*> found = FindObjectsOf<T>(model.LiveRoot());
    return found.size() == 1 ? found[0] : nullptr;
}

GearProfile Module(double m) {
    GearProfile p;
    GearProfileSetDefaults(p, m);
    return p;
}

TEST(GearRecords, BodiesHaveTheirFixedBytes) {
    ShapesModel model;
    model.AddObject(std::make_unique<GSpur>(Module(2.0), 20, GeoAxes{}, "spur"));
    model.AddObject(std::make_unique<GRack>(Module(2.0), 5, GeoAxes{}, "rack", 10.0));
    model.AddObject(std::make_unique<GRing>(Module(1.0), 60, GeoAxes{}, "ring", 35.0));
    const std::string text = DocumentText(model);
    const std::string placement = "  \t     cx     0.0000000000  cy     0.0000000000"
                                  "\n\t  angle     0.0000000000 inv 0";
    EXPECT_EQ(GearBody(text, "SPUR"), placement + "\n\t      z 20 "
                                                  "\n\t      m    2.000  a   20.000"
                                                  "\n\t      c    0.167  f    0.000   r    0.180"
                                                  "\n\t     rf    0.180 rk    0.000"
                                                  "\n\t      x    0.000  k    0.000 tol  0.01000\n");
    EXPECT_EQ(GearBody(text, "RACK"), placement + "\n\t      z 5 t    10.0000000000"
                                                  "\n\t      m    2.000  a   20.000"
                                                  "\n\t      c    0.167  f    0.000  r    0.180"
                                                  "\n\t     rf    0.180 rk    0.000"
                                                  "\n\t      x    0.000  k    0.000\n");
    EXPECT_EQ(GearBody(text, "RING"), placement + "\n\t      z 60 R    35.0000000000"
                                                  "\n\t      m    1.000  a   20.000"
                                                  "\n\t      c    0.167  f    0.000   r    0.180"
                                                  "\n\t     rf    0.180 rk    0.000"
                                                  "\n\t      x    0.000  k    0.000 tol  0.01000\n");
}

// Gears off their defaults, one placed inverted, are written, read into a fresh model and
// written again: the same bytes, the same outlines.
TEST(GearRecords, RoundTripByteForByteWithTheirOutlines) {
    ForOwnAndGermanNumericLocale([](const char* locale) {
        SCOPED_TRACE(locale);
        ShapesModel written;
        GearProfile p = Module(1.5);
        p.x = 0.25;
        p.rk = 0.2;
        p.f = 0.05;
        p.tol = 0.005;
        auto spur = std::make_unique<GSpur>(p, 23, GeoAxes{}, "spur");
        spur->SetPlacementXYA(10.0, -5.0, 0.0, 0.3, true);
        spur->BuildShape();
        written.AddObject(std::move(spur));
        written.AddObject(std::make_unique<GRack>(p, 7, GeoAxes{}, "rack", 8.5));
        written.AddObject(std::make_unique<GRing>(p, 70, GeoAxes{}, "ring", 60.25));
        std::vector<GeoBer> outlines;
        for (GGear* gear : FindObjectsOf<GGear>(written.LiveRoot()))
            outlines.push_back(gear->GetRegion());
        const std::string text = DocumentText(written);
        ShapesModel read;
        ASSERT_TRUE(ReadDocumentText(read, text).IsComplete()) << text;
        EXPECT_EQ(WithoutIds(DocumentText(read)), WithoutIds(text));
        const std::vector<GGear*> gears = FindObjectsOf<GGear>(read.LiveRoot());
        ASSERT_EQ(gears.size(), 3u);
        for (size_t k = 0; k < gears.size(); ++k) {
            SCOPED_TRACE(gears[k]->Name());
            EXPECT_TRUE(SameOutline(gears[k]->GetRegion(), outlines[k], 1e-6));
        }
    });
}

// Counts read from a file: below the class's minimum (negative included) the minimum, above
// the count cap no outline and a problem reported; r and rf are one field, the later wins; a
// rack skips a tol key.
TEST(GearRecords, HandWrittenBodies) {
    struct Case {
        const char* what;
        const char* keyword;
        std::string body;
        int32_t teeth;
        bool outline;
        bool complete;
    };
    const std::string place = "\tcx 0 cy 0 angle 0 inv 0 ";
    const Case cases[] = {
        {"spur of 2 teeth", "SPUR", place + "z 2 m 1\n", 3, true, true},
        {"spur of -7 teeth", "SPUR", place + "z -7 m 1\n", 3, true, true},
        {"spur beyond the cap", "SPUR", place + "z 20000 m 1\n", 20000, false, false},
        {"ring of 4 teeth", "RING", place + "z 4 R 10 m 1\n", 6, true, true},
        {"rack of 0 teeth", "RACK", place + "z 0 t 5 m 1\n", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapesModel model;
        if (std::string(c.keyword) == "SPUR")
            model.AddObject(std::make_unique<GSpur>(Module(1.0), 20, GeoAxes{}, "gear"));
        else if (std::string(c.keyword) == "RING")
            model.AddObject(std::make_unique<GRing>(Module(1.0), 20, GeoAxes{}, "gear", 0.0));
        else
            model.AddObject(std::make_unique<GRack>(Module(1.0), 20, GeoAxes{}, "gear", 4.0));
        const std::string text = WithGearBody(DocumentText(model), c.keyword, c.body);
        ShapesModel read;
        EXPECT_EQ(ReadDocumentText(read, text).IsComplete(), c.complete);
        GGear* gear = TheOne<GGear>(read);
        ASSERT_NE(gear, nullptr) << text;
        EXPECT_EQ(gear->ToothCount(), c.teeth);
        EXPECT_EQ(LoopCount(*gear) > 0, c.outline);
    }

    ShapesModel model;
    model.AddObject(std::make_unique<GRack>(Module(1.0), 5, GeoAxes{}, "rack", 4.0));
    const std::string text =
        WithGearBody(DocumentText(model), "RACK", place + "z 5 t 4 m 1 r 0.1 rf 0.2 tol 0.5 x 0.3\n");
    ShapesModel read;
    EXPECT_TRUE(ReadDocumentText(read, text).read);
    GRack* rack = TheOne<GRack>(read);
    ASSERT_NE(rack, nullptr);
    EXPECT_DOUBLE_EQ(rack->Profile().r, 0.2);
    EXPECT_DOUBLE_EQ(rack->Profile().tol, 0.01) << "a rack record has no tolerance";
    EXPECT_DOUBLE_EQ(rack->Profile().x, 0.3);
}

// A gear given in diametral pitch 12 with 40 teeth has the pitch diameter 40 x 25.4 / 12 =
// 84.667; the module written with three decimals alone (2.117) would read back as 84.680. Such
// a gear writes its pitch and reads the module back from it; a module gear writes no dp line,
// and a bare dp flag leaves the module as written.
TEST(GearRecords, DiametralPitchKeepsThePitchDiameter) {
    GearProfile p = Module(25.4 / 12.0);
    p.dp = true;
    ShapesModel model;
    model.AddObject(std::make_unique<GSpur>(p, 40, GeoAxes{}, "dp gear"));
    const std::string text = DocumentText(model);
    EXPECT_NE(GearBody(text, "SPUR").find("\n\t     dp    12.0000000000"), std::string::npos) << text;
    ShapesModel read;
    ASSERT_TRUE(ReadDocumentText(read, text).IsComplete());
    GSpur* gear = TheOne<GSpur>(read);
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->Profile().dp);
    EXPECT_NEAR(2.0 * gear->ReferenceRadius(), 84.667, 5e-4);
    EXPECT_NEAR(gear->Profile().m, 25.4 / 12.0, 1e-12);
    EXPECT_EQ(WithoutIds(DocumentText(read)), WithoutIds(text));

    ShapesModel plain;
    plain.AddObject(std::make_unique<GSpur>(Module(2.0), 40, GeoAxes{}, "gear"));
    const std::string plainText = DocumentText(plain);
    EXPECT_EQ(plainText.find(" dp "), std::string::npos);
    ShapesModel flagged;
    EXPECT_TRUE(
        ReadDocumentText(flagged, WithGearBody(plainText, "SPUR", "\tcx 0 cy 0 z 40 m 2.000 dp 1\n")).read);
    GSpur* flaggedGear = TheOne<GSpur>(flagged);
    ASSERT_NE(flaggedGear, nullptr);
    EXPECT_TRUE(flaggedGear->Profile().dp);
    EXPECT_DOUBLE_EQ(flaggedGear->Profile().m, 2.0);
}

} // namespace
