// The record bodies of lines, arcs, links, groups, paths, loops and planes: exact labelled
// text, reading of missing and extra keys, compact rows of the old versions, and large ids.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GRecordKeywords.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"
#include "tests/support/UiLanguageScope.h"

namespace {

GeoVec3 P(double x, double y, double z = 0.0) {
    return GeoVec3{x, y, z};
}

// Reads one record (the keyword already consumed) through the factory's class.
std::unique_ptr<GObject> ReadOne(std::string_view keyword, std::string_view body,
                                 GModelContainer* container = nullptr) {
    TestTextStream stream(body);
    std::unique_ptr<GObject> object = GRecordKeywordCreate(keyword);
    if (object)
        object->ReadRecord(stream.get(), container);
    return object;
}

// A container whose rename-on-read setting is on.
class RenamingContainer : public FakeModelContainer {
public:
    bool RenameOnRead() const override { return true; }
};

std::string Written(GObject& object, int32_t version = kCurrentFileVersion) {
    TestTextStream stream;
    object.WriteRecord(stream.get(), nullptr, version);
    return stream.Contents();
}

} // namespace

TEST(GeometryRecords, LineWritesItsLabelledBody) {
    GLine line(P(1, 2), P(3.5, -4), "L");
    line.SetId(0x1234);
    EXPECT_EQ(Written(line),
              "#LINE     \n        ID 1234\n      name \"L\"\n# "
              "\tx1     1.0000000000 y1     2.0000000000\n\tx2     3.5000000000 y2    -4.0000000000\n");
}

TEST(GeometryRecords, LineReadsZValuesWhenGiven) {
    auto object = ReadOne("#LINE", " ID 5 name \"L\" # x1 1 y1 2 z1 3 x2 4 y2 5 z2 6\n#END");
    auto* line = dynamic_cast<GLine*>(object.get());
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->StartPoint().z, 3.0);
    EXPECT_DOUBLE_EQ(line->EndPoint().z, 6.0);
    EXPECT_DOUBLE_EQ(line->EndPoint().y, 5.0);
}

// The direction word of an arc: a negative value turns clockwise; none, 0 or a positive value
// counter-clockwise. The quarter arc from (10, 0) about the origin ends at (0, 10) or (0, -10).
TEST(GeometryRecords, ArcDirectionWordReadsNegativeAsClockwiseAndAnyOtherAsCounterClockwise) {
    struct Case {
        const char* dir;
        double endY;
    };
    const Case cases[] = {
        {"", 10.0}, {" dir 0", 10.0}, {" dir 1", 10.0}, {" dir -1", -10.0}, {" dir -2", -10.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.dir);
        auto object = ReadOne("#ARC", std::string(" ID 5 # cx 0 cy 0 x1 10 y1 0 len 15.707963267948966") +
                                          row.dir + "\n#END");
        auto* arc = dynamic_cast<GArc*>(object.get());
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->EndPoint().x, 0.0, 1e-9);
        EXPECT_NEAR(arc->EndPoint().y, row.endY, 1e-9);
    }
}

// An arc's length beyond its full circle (a damaged file: 1e7 on radius 40 would be drawn
// 40,000 times round) is read as the full circle, and the read says so; lengths within one
// turn, also a whole turn written with rounding, stay as written.
TEST(GeometryRecords, ArcLongerThanItsFullCircleIsReadAsTheFullCircleWithAProblem) {
    const double fullCircle = 2.0 * std::numbers::pi * 40.0;
    struct Case {
        const char* length;
        double expected;
        bool reported;
    };
    const Case cases[] = {
        {"1e7", fullCircle, true},
        {"-1e7", fullCircle, true},
        {"300", fullCircle, true},
        {"100", 100.0, false},
        {"251.3274122872", 251.3274122872, false},
    };
    // The note speaks the interface's language.
    const struct {
        int32_t language;
        const char* words;
    } languages[] = {{1, "full circle"}, {0, "Vollkreis"}};
    for (const auto& language : languages) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.length) + " in language " + std::to_string(language.language));
            const UiLanguageScope scope(language.language);
            GRecordReadContext context;
            std::unique_ptr<GObject> object;
            {
                GRecordReadScope readScope(context);
                object = ReadOne("#ARC", std::string(" ID 5 name \"Spin\" # cx 0 cy 0 x1 40 y1 0 len ") +
                                             row.length + "\n#END");
            }
            auto* arc = dynamic_cast<GArc*>(object.get());
            ASSERT_NE(arc, nullptr);
            const GeoSeg& contour = arc->GetContour();
            EXPECT_NEAR(std::fabs(contour.t1 - contour.t0), row.expected, 1e-9);
            if (row.reported) {
                EXPECT_NE(context.problem.find("Spin"), std::string::npos) << context.problem;
                EXPECT_NE(context.problem.find(language.words), std::string::npos) << context.problem;
            } else {
                EXPECT_EQ(context.problem, "");
            }
        }
    }
}

TEST(GeometryRecords, ClockwiseArcRoundTrips) {
    GArc arc(GeoSegReversed(GeoSegMakeArcXY(5, 5, 3, 0.0, 2.0)), "B");
    const std::string text = Written(arc);
    EXPECT_NE(text.find("dir -1"), std::string::npos);
    auto object = ReadOne("#ARC", text.substr(std::string("#ARC").size()));
    auto* read = dynamic_cast<GArc*>(object.get());
    ASSERT_NE(read, nullptr);
    for (double t : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        const GeoSeg& a = arc.GetContour();
        const GeoSeg& b = read->GetContour();
        const GeoVec3 pa = a.PointAt(a.t0 + t * (a.t1 - a.t0));
        const GeoVec3 pb = b.PointAt(b.t0 + t * (b.t1 - b.t0));
        EXPECT_NEAR(pa.x, pb.x, 1e-8);
        EXPECT_NEAR(pa.y, pb.y, 1e-8);
    }
}

TEST(GeometryRecords, LinkAndPlaneIdsAbove32BitsReadBackUnchanged) {
    GLink link(0x123456789ABCull);
    auto object = ReadOne("#LINK", Written(link).substr(5));
    ASSERT_NE(dynamic_cast<GLink*>(object.get()), nullptr);
    EXPECT_EQ(static_cast<GLink*>(object.get())->TargetId(), 0x123456789ABCull);

    GPlane plane(GeoAxes{}, "E");
    plane.SetId(0x2000);
    plane.SetDraftId(0xABCDEF012345ull);
    plane.SetContentScale(2.5);
    const std::string text = Written(plane);
    EXPECT_NE(text.find("m_giudeID"), std::string::npos);
    auto readPlane = ReadOne("#PLANE", text.substr(6));
    auto* read = dynamic_cast<GPlane*>(readPlane.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->DraftId(), 0xABCDEF012345ull);
    EXPECT_DOUBLE_EQ(read->ContentScale(), 2.5);
}

TEST(GeometryRecords, CompactPlaneRowKeepsTheScale) {
    FileVersionScope version(1);
    auto object = ReadOne(
        "#PLANE", " 2000 101 000 00000000 00000000 0000 \"E\"\t0 0 5 6 0 1 0 0 0 1 0\n#BEGIN\n#END\n");
    auto* plane = dynamic_cast<GPlane*>(object.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_DOUBLE_EQ(plane->ContentScale(), 1.0);
    EXPECT_DOUBLE_EQ(plane->Frame().origin.x, 5.0);
    EXPECT_DOUBLE_EQ(plane->Frame().origin.y, 6.0);
    EXPECT_NEAR(plane->Frame().xAxis.x, 1.0, 1e-12);
}

TEST(GeometryRecords, LoopOrientationFollowsTheInnerFlag) {
    // Children running counter-clockwise around the unit square.
    const std::string children = "\n#BEGIN\n"
                                 "#LINE # x1 0 y1 0 x2 1 y2 0\n#LINE # x1 1 y1 0 x2 1 y2 1\n"
                                 "#LINE # x1 1 y1 1 x2 0 y2 1\n#LINE # x1 0 y1 1 x2 0 y2 0\n#END\n";
    const std::string compactChildren = "\n#BEGIN\n"
                                        "#LINE 8 101 000 00000000 00000000 0000 \"a\"\t0 0 1 0\n"
                                        "#LINE 9 101 000 00000000 00000000 0000 \"b\"\t1 0 1 1\n"
                                        "#LINE A 101 000 00000000 00000000 0000 \"c\"\t1 1 0 1\n"
                                        "#LINE B 101 000 00000000 00000000 0000 \"d\"\t0 1 0 0\n#END\n";
    struct Case {
        const char* name;
        int32_t version;
        std::string body;
        bool inner;
        int winding;
    } cases[] = {
        {"labelled inner turns clockwise", 2, " ID 7 # inner  1" + children, true, -1},
        {"labelled outer stays counter-clockwise", 2, " ID 7 # inner  0" + children, false, 1},
        {"compact inner flag", 1, " 7 101 000 00000000 00000000 0000 \"U\" 1" + compactChildren, true, -1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FileVersionScope version(row.version);
        auto object = ReadOne("#LOOP", row.body);
        auto* loop = dynamic_cast<GLoop*>(object.get());
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ(loop->IsInner(), row.inner);
        EXPECT_EQ(loop->ChildCount(), 4);
        EXPECT_EQ(GeoSegWinding(loop->GetContour(), gUnitZ), row.winding);
    }
}

TEST(GeometryRecords, PathReadKeepsEveryPiece) {
    std::string text = " ID 9 # \n#BEGIN\n";
    const int count = 1500;
    for (int i = 0; i < count; ++i)
        text += "#LINE # x1 " + std::to_string(i) + " y1 0 x2 " + std::to_string(i + 1) + " y2 " +
                std::to_string((i + 1) % 2) + "\n";
    text += "#END\n";
    auto object = ReadOne("#PATH", text);
    auto* path = dynamic_cast<GPath*>(object.get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->ChildCount(), count);
    EXPECT_NEAR(path->GetContour().EndPoint().x, count, 1e-9);
}

TEST(GeometryRecords, CurveWithoutRecordIsWrittenAsPath) {
    // A plain curve object (here a full circle on a compound-free segment) has no keyword of
    // its own: it must reach the file as a path of lines and arcs.
    GSegment curve(GeoSegMakeCircleXY(0, 0, 5), "c");
    const std::string text = Written(curve);
    ASSERT_EQ(text.rfind("#PATH", 0), 0u);
    auto object = ReadOne("#PATH", text.substr(5));
    auto* path = dynamic_cast<GPath*>(object.get());
    ASSERT_NE(path, nullptr);
    EXPECT_GT(path->ChildCount(), 0);
    EXPECT_NEAR(path->GetContour().Length(), 2 * M_PI * 5, 1e-6);
}

TEST(GeometryRecords, PiecesOfPathsAndLoopsReadBackAsWritten) {
    // An ellipse fitted to arcs gives neighbouring arcs on one circle, which the reader must not
    // merge; a piece switched off must stay off; the pieces, which share their kind's name,
    // keep it through a read that renames names taken already.
    const GeoSeg ellipse = GeoSegMakeEllipseAt(P(3, 2), 0.3, 5, 2);
    struct Case {
        const char* name;
        const char* keyword;
        std::unique_ptr<GObject> object;
    };
    Case cases[3];
    cases[0] = {"path", "#PATH", std::make_unique<GPath>(ellipse, "p")};
    cases[1] = {"outer loop", "#LOOP", std::make_unique<GLoop>(ellipse, "o")};
    cases[2] = {"inner loop", "#LOOP", std::make_unique<GLoop>(GeoSegReversed(ellipse), "i")};
    // The inner loop runs clockwise, as the reader holds it, so that its pieces keep their order.
    auto* inner = static_cast<GLoop*>(cases[2].object.get());
    inner->SetInner(true);
    if (GeoSegWinding(inner->GetContour(), gUnitZ) > 0)
        inner->ReverseDirection();
    for (Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto& written = static_cast<GList&>(*row.object);
        ASSERT_GT(written.ChildCount(), 2);
        written.FirstChild()->Next()->SetFlags(GOF_ON, false);
        const std::string text = Written(written);
        ASSERT_EQ(text.rfind(row.keyword, 0), 0u);
        RenamingContainer container;
        GRecordReadContext context;
        const GRecordReadScope readScope(context);
        auto object = ReadOne(
            row.keyword, std::string_view(text).substr(std::string_view(row.keyword).size()), &container);
        auto* read = dynamic_cast<GList*>(object.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ChildCount(), written.ChildCount());
        for (GObject *a = written.FirstChild(), *b = read->FirstChild(); a && b;
             a = a->Next(), b = b->Next()) {
            EXPECT_EQ(b->Flags(), a->Flags());
            EXPECT_EQ(b->Name(), a->Name());
            EXPECT_NEAR(b->GetContour().Length(), a->GetContour().Length(), 1e-9);
        }
        EXPECT_EQ(Written(*read), text);
    }
}
