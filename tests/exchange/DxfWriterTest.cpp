// The DXF writer through the paths the program takes (the export of a model to a file, the
// clipboard copy), compared with a file derived by hand and read back by our reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>

#include "drafting/text/GVText.h"
#include "exchange/DxfGroupReader.h"
#include "exchange/DxfWriter.h"
#include "exchange/GDXF.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSegApproximate.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "modeler/GClipboard.h"
#include "tests/exchange/DxfExportSample.h"
#include "tests/exchange/DxfTestRead.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/SourceTree.h"

namespace {

// Binary mode keeps the bytes as they are, so a CR LF in the file can be told from an LF. A file
// that can't be opened gives an empty string, and the comparison in the calling test then fails.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The folder lives as long as the object. Its name holds the object's own address, so two that
// live at once in a process don't share a folder.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("quillmar_dxf_write_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    // Runs on a failed ASSERT as well, since that is a plain return from the test body, so the
    // files written go whichever way the test ends.
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// The text written for the model's root with LF line ends.
std::string WrittenText(GKernova& model, DxfWriteReport* reportOut = nullptr) {
    GKernovaActivation activation(model);
    std::string text;
    const DxfWriteReport report = DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(*model.LiveRoot(), text);
    // The text is returned whatever the status, so a caller that needs a complete write has to
    // pass reportOut and check it. With the default null the report is dropped.
    if (reportOut)
        *reportOut = report;
    return text;
}

// The tolerance holds for each axis by itself, not for the distance between the points. The checks
// are EXPECTs, so a wrong x doesn't hide a wrong y or z.
void ExpectPointNear(const GeoVec3& actual, const GeoVec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(DxfWriter, LineOnANamedLayerIsTheHandDerivedFileInEveryLocale) {
    const std::string expected = DxfFixtureText("export_line_top_layer.dxf");
    ASSERT_FALSE(expected.empty()) << "fixture export_line_top_layer.dxf is missing";
    TempFolder folder;
    // The body runs once for each numeric locale with a model built anew. A decimal comma or a
    // digit grouping taken from the locale would show as a difference from the same expected
    // bytes.
    ForOwnAndGermanNumericLocale([&](const char* conventions) {
        SCOPED_TRACE(conventions);
        GKernova model;
        AddDxfSampleLine(model);
        const std::filesystem::path path = folder.path / "line.dxf";
        const DxfWriteReport report = DxfExportModel(model, path.string());
        EXPECT_EQ(report.status, DxfWriteStatus::Complete) << report.Message();
        const std::string written = FileText(path);
        EXPECT_EQ(written, expected);
        // The check above is an EXPECT so that this copy is still reached: the differing file is
        // put beside the fixture for a diff. Both locales may differ, hence overwriting; the later
        // run's file stays.
        if (written != expected)
            std::filesystem::copy_file(
                path, SourceTreePath("tests/fixtures/exchange/export_line_top_layer.dxf.actual"),
                std::filesystem::copy_options::overwrite_existing);
    });
}

TEST(DxfWriter, FailedOpenAndWriteErrorsAreReportedAndLeaveNoCutFile) {
    TempFolder folder;
    GKernova model;
    AddDxfSampleLine(model);
    SCOPED_TRACE("a folder that does not exist");
    const std::filesystem::path missing = folder.path / "no such folder" / "out.dxf";
    const DxfWriteReport notOpened = DxfExportModel(model, missing.string());
    EXPECT_EQ(notOpened.status, DxfWriteStatus::Failed);
    EXPECT_FALSE(notOpened.problem.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));

    // The traces of this test share one scope and pile up, so a failure here also prints the
    // missing folder's trace. The last one named is the case at hand.
    SCOPED_TRACE("a full medium");
    // Linux has this device, which opens normally and fails writes as a full disk does. Where it
    // can't be opened, this case is skipped.
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        GKernovaActivation activation(model);
        // Output through a FILE is buffered, so a short text can seem written until the buffer is
        // flushed. The report is taken before fclose, so the writer itself has to notice the error
        // by then.
        const DxfWriteReport cut =
            DxfWriteStream(full, *model.LiveRoot(), &model.Layers(), DxfLineEnds::CrLf);
        // The stream stays the caller's: it is opened and closed here, and the writer must leave
        // it open.
        std::fclose(full);
        EXPECT_EQ(cut.status, DxfWriteStatus::Failed);
        EXPECT_FALSE(cut.problem.empty());
    }

    SCOPED_TRACE("no stream");
    GKernovaActivation activation(model);
    EXPECT_EQ(GDXF(&model.Layers()).WriteFile(nullptr, *model.LiveRoot()).status, DxfWriteStatus::Failed);
}

TEST(DxfWriter, ExportedFileHasCrLfAndTheClipboardCopyLfWithTheCopiedObjects) {
    TempFolder folder;
    GKernova model;
    AddDxfSample(model);
    const std::filesystem::path path = folder.path / "sample.dxf";
    ASSERT_TRUE(DxfExportModel(model, path.string()).IsComplete());
    const std::string file = FileText(path);
    size_t lineFeeds = 0;
    size_t crLf = 0;
    // A line feed counts as CR LF when the byte before it is a CR; i > 0 keeps the first byte from
    // looking in front of the text. "a\r\nb\n" gives two line feeds and one CR LF, so the two
    // counts would differ.
    for (size_t i = 0; i < file.size(); ++i)
        if (file[i] == '\n') {
            ++lineFeeds;
            crLf += i > 0 && file[i - 1] == '\r';
        }
    // Without this an empty file would pass the next check with 0 == 0.
    EXPECT_GT(lineFeeds, 100u);
    EXPECT_EQ(crLf, lineFeeds) << "every line of the exported file ends with CR LF";

    // The copy of the selection, the line only: the clipboard holds its clone, and the text
    // written from the clipboard list carries it (the selection list itself holds only entries).
    GKernovaActivation activation(model);
    GObject* line = model.BasePlane()->FirstChild();
    ASSERT_NE(dynamic_cast<GLine*>(line), nullptr);
    model.SelectObject(line, 1);
    GClipboard clipboard;
    clipboard.Copy(model);
    std::string copied;
    ASSERT_TRUE(DxfClipboardText(model, clipboard, copied).IsComplete());
    EXPECT_EQ(copied.find('\r'), std::string::npos);
    DxfTestRead read(copied);
    // The whole dump is compared, so a further object of the sample in the copy would fail the
    // test, not just a wrong line.
    EXPECT_EQ(read.Dump(),
              "GLine (0.0000,0.0000,0.0000)-(10.0000,5.0000,0.0000) colour 255,0,0,255 lt 2 layer "
              "\"Top Layer\"\n");
}

// Our reader gives back what was written: the kinds and every coordinate within 1e-8 (the
// eight decimals written), a clockwise arc as the counter-clockwise one over the same points,
// a closed polyline with its first point repeated, an ellipse as lines and arcs on it.
TEST(DxfWriter, OurReaderReadsBackWhatWasWritten) {
    GKernova model;
    AddDxfSample(model);
    DxfWriteReport report;
    const std::string text = WrittenText(model, &report);
    EXPECT_TRUE(report.IsComplete()) << report.Message();
    // The reader makes a GArc of a circle and of an arc alike, so what it gives back can't tell
    // which entity was written. The text can.
    EXPECT_NE(text.find("\nCIRCLE\n"), std::string::npos);
    DxfTestRead read(text);
    ASSERT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
    // The checks below go by position, so they rest on the order in which the sample adds its
    // objects and on the writer and reader keeping it: line, circle, two arcs, polyline, point,
    // then the pieces of the ellipse.
    std::vector<GObject*> objects;
    for (GObject* child = read.Group().FirstChild(); child; child = child->Next())
        objects.push_back(child);
    // Seven objects make the indices 0 to 5 valid and leave at least one piece for the ellipse
    // loop, which would otherwise check nothing.
    ASSERT_GE(objects.size(), 7u);
    // Rounding to eight decimals moves a coordinate by at most 5e-9, so 1e-8 leaves room for that
    // and for the arithmetic of reading back.
    const double tolerance = 1e-8;

    SCOPED_TRACE("line");
    ASSERT_NE(dynamic_cast<GLine*>(objects[0]), nullptr);
    ExpectPointNear(objects[0]->GetContour().StartPoint(), GeoVec3(0, 0, 0), tolerance);
    ExpectPointNear(objects[0]->GetContour().EndPoint(), GeoVec3(10, 5, 0), tolerance);

    SCOPED_TRACE("circle");
    ASSERT_NE(dynamic_cast<GArc*>(objects[1]), nullptr);
    EXPECT_TRUE(objects[1]->GetContour().IsClosed());
    ExpectPointNear(objects[1]->GetContour().Center(), GeoVec3(1, 2, 0), tolerance);
    EXPECT_NEAR(objects[1]->GetContour().Radius(), 5.0, tolerance);

    struct ArcRow {
        const char* name;
        size_t index;
        GeoVec3 start;
        GeoVec3 end;
        GeoVec3 middle;
    };
    // The sine and cosine of 45°, about 0.7071. The middle of the first quarter arc, radius 3
    // about (20,0), is thus near (22.1213, 2.1213).
    const double half = std::sqrt(0.5);
    // The middle point tells the quarter arc from the three-quarter arc with the same ends, whose
    // middle would lie opposite the centre, near (17.8787, -2.1213) in the first row.
    const ArcRow arcs[] = {
        {"counter-clockwise arc", 2, GeoVec3(23, 0, 0), GeoVec3(20, 3, 0),
         GeoVec3(20 + 3 * half, 3 * half, 0)},
        {"clockwise arc comes back counter-clockwise over the same points", 3, GeoVec3(32, 0, 0),
         GeoVec3(30, 2, 0), GeoVec3(30 + 2 * half, 2 * half, 0)},
    };
    for (const ArcRow& row : arcs) {
        SCOPED_TRACE(row.name);
        const GeoSeg& arc = objects[row.index]->GetContour();
        ASSERT_NE(dynamic_cast<GArc*>(objects[row.index]), nullptr);
        ExpectPointNear(arc.StartPoint(), row.start, tolerance);
        ExpectPointNear(arc.EndPoint(), row.end, tolerance);
        ExpectPointNear(arc.MidPoint(), row.middle, tolerance);
    }

    SCOPED_TRACE("closed polyline");
    const auto* polyline = dynamic_cast<GPolyline*>(objects[4]);
    ASSERT_NE(polyline, nullptr);
    const std::vector<GeoVec3> vertices = polyline->GetVertices();
    const GeoVec3 corners[] = {GeoVec3(40, 0, 0), GeoVec3(44, 0, 0), GeoVec3(44, 3, 0), GeoVec3(40, 3, 0),
                               GeoVec3(40, 0, 0)};
    // Fatal, because the loop below indexes both arrays up to 4.
    ASSERT_EQ(vertices.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        ExpectPointNear(vertices[i], corners[i], tolerance);

    SCOPED_TRACE("point");
    ASSERT_NE(dynamic_cast<GPoint*>(objects[5]), nullptr);
    ExpectPointNear(dynamic_cast<GPoint*>(objects[5])->GetPoint(), GeoVec3(50, 1, 0), tolerance);

    SCOPED_TRACE("ellipse");
    const GeoSeg ellipse = DxfSampleEllipse();
    // The pieces have to form a chain: the first begins at the ellipse's start, each next one
    // where the last ended, and the check after the loop ties the final end to the ellipse's end.
    // A lost or swapped piece breaks it.
    GeoVec3 previousEnd = ellipse.StartPoint();
    for (size_t i = 6; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(dynamic_cast<GLine*>(objects[i]) || dynamic_cast<GArc*>(objects[i]));
        const GeoSeg& piece = objects[i]->GetContour();
        // Looser than the tolerance above, because an arc's ends are computed from its centre,
        // radius and angles, which were each rounded in the file.
        ExpectPointNear(piece.StartPoint(), previousEnd, 1e-7);
        // Five places from one end of the piece to the other, spread evenly over its parameter
        // range. The ends alone would not show an arc that bulges away from the ellipse between
        // them.
        for (double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const GeoVec3 sample = piece.PointAt(piece.t0 + fraction * (piece.t1 - piece.t0));
            // The fit may stray by gArcFitTolerance; the 1e-7 on top is for the rounding in the
            // file.
            EXPECT_LE(ellipse.DistanceTo(sample), gArcFitTolerance + 1e-7);
        }
        previousEnd = piece.EndPoint();
    }
    ExpectPointNear(previousEnd, ellipse.EndPoint(), 1e-7);
}

TEST(DxfWriter, LayerNamesKeepTheirBlanksLoseOtherWhiteSpaceAndStayWholeCharacters) {
    LayerTable layers;
    struct Row {
        const char* name;
        int index;
        std::string stored;
        std::string written;
    };
    // The two bytes of the ä are the 255th and 256th of 257. A cut at 255 bytes would leave half a
    // character, so the expected name stops at 254.
    const std::string longName = std::string(254, 'a') + "\xC3\xA4" + "b"; // a 2-byte ä across byte 255
    const Row rows[] = {
        {"tabs and line ends removed, blanks at the ends too", 1, " Top \tLayer\n", "Top Layer"},
        {"UTF-8 kept whole", 2,
         "Gr\xC3\xBC"
         "ne Ebene",
         "Gr\xC3\xBC"
         "ne Ebene"},
        {"cut before a character that would pass 255 bytes", 3, longName, std::string(254, 'a')},
        {"a name of blanks only", 4, "   ", "0"},
        {"no name", 5, "", "0"},
        {"the last layer", 30, "Last", "Last"},
        {"index 0 is never a layer", 0, "Zero", "0"},
    };
    for (const Row& row : rows)
        layers.entries[static_cast<size_t>(row.index)].name = row.stored;
    // LayerName is asked directly, with no model and no file written. Its result is still UTF-8,
    // as the second row shows; the file itself holds code page bytes, which the release 12 test
    // looks at.
    const DxfWriter writer(&layers, DxfLineEnds::Lf);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writer.LayerName(row.index), row.written);
    }
}

// An object that draws a triangle and has no DXF kind of its own, as texts and dimensions.
class DrawnTriangle : public GObject {
public:
    DrawnTriangle() : GObject("T") {}
    std::unique_ptr<GObject> Clone() const override { return std::make_unique<DrawnTriangle>(*this); }
    // This role, and not the kind, is what marks the object as one to be written by way of its
    // Draw.
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }
    // The last stroke returns to the first point. The three strokes follow on from each other,
    // which is what lets them come back as one polyline of four points with the first repeated.
    void Draw(GDevice& device) override {
        device.MoveTo(GeoVec3(0, 0, 0));
        device.LineTo(GeoVec3(4, 0, 0));
        device.LineTo(GeoVec3(0, 3, 0));
        device.LineTo(GeoVec3(0, 0, 0));
    }
};

// The triangle comes back as one closed polyline on its object's layer with the object's
// effective colour (the kind's black); the centre line comes back with its own default pen
// (white, centre line type); the other guide and the switched-off line are not written.
TEST(DxfWriter, DrawnObjectsGuidesAndHiddenObjectsAreWrittenAsTheyShow) {
    GKernova model;
    GKernovaActivation activation(model);
    // LayerSet is given no model, so the activation above has to be in force for the name to land
    // in this model's layers.
    LayerSet(2, "Notes", 0, GColour{});
    auto triangle = std::make_unique<DrawnTriangle>();
    triangle->SetLayer(2);
    model.AddObject(std::move(triangle));
    model.AddObject(std::make_unique<GStraight>(GeoSegMakeLineXY(0, 0, 1, 0), "guide"));
    model.AddObject(std::make_unique<GCenter>(GeoSegMakeLineXY(0, -5, 0, 5), "centre"));
    auto hidden = std::make_unique<GLine>(GeoVec3(7, 7, 0), GeoVec3(8, 8, 0), "hidden");
    hidden->SetOn(false);
    model.AddObject(std::move(hidden));
    DxfTestRead read(WrittenText(model));
    // Comparing the whole dump also proves what is absent: the guide or the switched-off line
    // would add a line to it.
    EXPECT_EQ(read.Dump(),
              "GPolyline (0.0000,0.0000,0.0000) (4.0000,0.0000,0.0000) (0.0000,3.0000,0.0000) "
              "(0.0000,0.0000,0.0000) colour 0,0,0,255 lt 0 layer \"Notes\"\n"
              "GLine (0.0000,-5.0000,0.0000)-(0.0000,5.0000,0.0000) colour 255,255,255,255 lt 4 layer "
              "\"\"\n");
}

TEST(DxfWriter, CurveWithoutLinesAndArcsIsReportedNotSilentlyLeftOut) {
    GKernova model;
    GKernovaActivation activation(model);
    // An ellipse smaller than the fine tolerance: no piece can be fitted to it.
    model.AddObject(std::make_unique<GEllipse>(GeoSegMakeEllipseXY(0, 0, 0, 1e-9, 5e-10), "speck"));
    DxfWriteReport report;
    // The returned text is of no interest here. A curve that can't be fitted makes the write
    // Partial, not Failed, and the report carries the object's name.
    WrittenText(model, &report);
    EXPECT_EQ(report.status, DxfWriteStatus::Partial);
    ASSERT_EQ(report.notApproximated.size(), 1u);
    EXPECT_EQ(report.notApproximated[0], "speck");
    EXPECT_NE(report.Message().find("speck"), std::string::npos);
}

} // namespace

// ---- A file of release 12 and its extents ------------------------------------------------------

namespace {

// The value of the header variable's group (its first one with the code).
double HeaderValue(const std::string& text, std::string_view variable, int code) {
    // Searches for the group of code 9 that names the variable, then takes the first later group
    // with the wanted code: $EXTMIN with 10 gives its x, with 20 its y. Ask for a code that the
    // variable has, since the second search is not bounded by the next variable.
    DxfGroupReader reader(text);
    while (std::optional<DxfGroup> group = reader.Next()) {
        if (group->code != 9 || group->Keyword() != variable)
            continue;
        while (std::optional<DxfGroup> value = reader.Next())
            if (value->code == code)
                return DxfParseReal(value->value).value_or(NAN);
    }
    // NAN fails every EXPECT_NEAR, so a missing variable or an unreadable number can't pass for a
    // value.
    return NAN;
}

// The box of what our reader reads back from the text: the exact boxes of lines, polylines,
// arcs and points (what the entities of the file draw).
GeoBox3 ReadBackBox(const std::string& text) {
    DxfTestRead read(text);
    GeoBox3 box = GeoBox3Empty();
    // A std::function, captured by reference, so that the lambda can call itself for the children
    // of nested lists.
    std::function<void(const GObject&)> add = [&](const GObject& object) {
        if (const auto* point = dynamic_cast<const GPoint*>(&object)) {
            GeoBox3Extend(box, point->GetPoint());
        } else if (const auto* polyline = dynamic_cast<const GPolyline*>(&object)) {
            box = GeoBox3Union(box, GeoBox3OfPoints(polyline->GetVertices()));
        } else if (const auto* list = dynamic_cast<const GList*>(&object)) {
            for (const GObject* child = list->FirstChild(); child; child = child->Next())
                add(*child);
        } else {
            // What is no point, polyline or list is taken by its contour, which gives an arc's box
            // with its bulge and not just its ends.
            box = GeoBox3Union(box, object.GetContour().BoundingBox());
        }
    };
    add(read.Group());
    return box;
}

} // namespace

TEST(DxfWriter, FileIsOfRelease12WithNamesInItsCodePage) {
    GKernova model;
    AddDxfSample(model);
    {
        GKernovaActivation activation(model);
        LayerSet(3, "\xCE\xA9mega", 0, GColour{}); // Ω: not in Windows-1252
    }
    std::string text;
    ASSERT_TRUE(DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(*model.LiveRoot(), text).IsComplete());
    std::vector<std::string> sections;
    DxfGroupReader reader(text);
    bool codePage = false;
    // The meaning of a group depends on the one before it: code 2 names a section right after
    // SECTION, but a layer elsewhere. The loop therefore updates this as its last step.
    std::optional<DxfGroup> previous;
    while (std::optional<DxfGroup> group = reader.Next()) {
        if (previous && previous->Is("SECTION") && group->code == 2)
            sections.emplace_back(group->Keyword());
        EXPECT_NE(group->Keyword(), "$INSUNITS") << "a variable of later releases";
        if (previous && previous->code == 9 && previous->Keyword() == "$DWGCODEPAGE")
            codePage = group->code == 3 && group->Keyword() == "ANSI_1252";
        previous = group;
    }
    // Compares the order and the absence of others too: the CLASSES and OBJECTS sections belong to
    // later releases.
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
    EXPECT_TRUE(codePage);
    // The literal is split because a hex escape takes in every hex digit that follows, so the e
    // would become part of \xDF.
    EXPECT_NE(text.find("\n  2\nGr\xF6\xDF"
                        "e \xD8\n"),
              std::string::npos)
        << "Windows-1252 bytes";
    EXPECT_NE(text.find("\n  2\n\\U+03A9mega\n"), std::string::npos) << "the format's escape";
    // Our reader takes both back as the names they were.
    DxfTestRead read(text);
    std::vector<std::string> names;
    // The reader may put a name at another index than it had in the model, so the names are
    // gathered from the whole table and searched.
    for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
        names.push_back(read.read.layers.entries[static_cast<size_t>(index)].name);
    EXPECT_NE(std::find(names.begin(), names.end(), kDxfSampleUtf8Layer), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "\xCE\xA9mega"), names.end());
}

TEST(DxfWriter, ExtentsAreTheBoxOfWhatIsDrawn) {
    // An ellipse turned by 30°, alone: the extents are its true box (within the arc fit it is
    // written with), not a box grown around samples of it.
    const double a = 40.0, b = 10.0, phi = std::numbers::pi / 6.0;
    GKernova ellipseModel;
    {
        GKernovaActivation activation(ellipseModel);
        ellipseModel.AddObject(std::make_unique<GEllipse>(GeoSegMakeEllipseXY(100, 50, phi, a, b), "E"));
    }
    std::string text;
    ASSERT_TRUE(DxfWriter(nullptr, DxfLineEnds::Lf).Write(*ellipseModel.LiveRoot(), text).IsComplete());
    // Half the width and height of the turned ellipse's true box. Across, hypot(34.641, 5) = 35;
    // upwards, hypot(20, 8.660) = 21.794. The extents are thus about 65 to 135 in x and 28.206 to
    // 71.794 in y.
    const double halfX = std::hypot(a * std::cos(phi), b * std::sin(phi));
    const double halfY = std::hypot(a * std::sin(phi), b * std::cos(phi));
    EXPECT_NEAR(HeaderValue(text, "$EXTMIN", 10), 100 - halfX, gArcFitTolerance);
    EXPECT_NEAR(HeaderValue(text, "$EXTMIN", 20), 50 - halfY, gArcFitTolerance);
    EXPECT_NEAR(HeaderValue(text, "$EXTMAX", 10), 100 + halfX, gArcFitTolerance);
    EXPECT_NEAR(HeaderValue(text, "$EXTMAX", 20), 50 + halfY, gArcFitTolerance);

    // The sample with a text beside it: the extents are the box of every entity written, the
    // text's strokes included, to the six decimals the header holds.
    GKernova model;
    AddDxfSample(model);
    {
        GKernovaActivation activation(model);
        model.AddObject(
            std::make_unique<GVText>(GeoAxesFromAngle(GeoVec3(70, 30, 0), 0.3), "Wide text", "T"));
    }
    // HeaderValue takes the first match, so nothing of the ellipse's file may be left in front of
    // the new one.
    text.clear();
    ASSERT_TRUE(DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(*model.LiveRoot(), text).IsComplete());
    const GeoBox3 drawn = ReadBackBox(text);
    ASSERT_FALSE(GeoBox3IsEmpty(drawn));
    // The text begins at x = 70, so a box reaching past 75 takes in its strokes and not just its
    // starting point.
    EXPECT_GT(drawn.xmax, 75.0) << "the text's strokes are written";
    // Six decimals round by up to 5e-7 and the entities' eight by up to 5e-9, together well within
    // 1e-6.
    EXPECT_NEAR(HeaderValue(text, "$EXTMIN", 10), drawn.xmin, 1e-6);
    EXPECT_NEAR(HeaderValue(text, "$EXTMIN", 20), drawn.ymin, 1e-6);
    EXPECT_NEAR(HeaderValue(text, "$EXTMAX", 10), drawn.xmax, 1e-6);
    EXPECT_NEAR(HeaderValue(text, "$EXTMAX", 20), drawn.ymax, 1e-6);
}
