// The drawing of a CAD user as ezdxf wrote it (tests/fixtures/exchange/make_layout_drawing.py):
// what the reader makes of it is compared with what ezdxf itself read from the same file, as
// the script recorded it in layout_drawing.expected: the objects in order with their class,
// layer, visibility and box (texts with their placement), the layers, and the paper-space
// entities left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "drafting/text/GVText.h"
#include "kernel/GeoBox3.h"
#include "tests/exchange/DxfTestRead.h"

namespace {

struct Expected {
    std::string form; // "curve", "text" or "fit"
    std::string kind;
    std::string layer;
    bool shown = true;
    std::vector<double> values;
};

struct ExpectedDrawing {
    std::vector<Expected> objects;
    std::vector<std::pair<std::string, bool>> layers;
    int64_t paperSpace = -1;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

ExpectedDrawing ReadExpected(const std::string& text) {
    ExpectedDrawing drawing;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.empty())
            continue;
        if (fields[0] == "layer" && fields.size() == 3) {
            drawing.layers.emplace_back(fields[1], fields[2] == "1");
        } else if (fields[0] == "paper" && fields.size() == 2) {
            drawing.paperSpace = std::stoll(fields[1]);
        } else if (fields.size() == 5) {
            Expected object{fields[0], fields[1], fields[2], fields[3] == "1", {}};
            std::istringstream numbers(fields[4]);
            double value = 0.0;
            while (numbers >> value)
                object.values.push_back(value);
            drawing.objects.push_back(std::move(object));
        } else {
            ADD_FAILURE() << "unreadable line of the expected file: " << line;
        }
    }
    return drawing;
}

std::string ClassOf(const GObject& object) {
    if (dynamic_cast<const GPolyline*>(&object))
        return "GPolyline";
    if (dynamic_cast<const GLine*>(&object))
        return "GLine";
    if (dynamic_cast<const GArc*>(&object))
        return "GArc";
    if (dynamic_cast<const GEllipse*>(&object))
        return "GEllipse";
    if (dynamic_cast<const GVText*>(&object))
        return "TEXT";
    return "other";
}

// The box of the curve and how near it must come: the lines' and polylines' from their
// vertices, an ellipse's as the kernel gives it (exact, in double precision), an arc's as the
// object answers it (exact, in the single precision the model keeps boxes in).
std::pair<GeoBox3, double> CurveBox(GObject& object, double size) {
    if (const auto* polyline = dynamic_cast<const GPolyline*>(&object))
        return {GeoBox3OfPoints(polyline->GetVertices()), 1e-6};
    if (dynamic_cast<const GArc*>(&object)) {
        const GBox2 box = object.GetBox2D();
        return {GeoBox3{box.xmin, box.xmax, box.ymin, box.ymax, 0.0, 0.0}, 1e-6 * std::max(1.0, size)};
    }
    return {object.GetContour().BoundingBox(), 1e-6};
}

double AngleDifferenceDeg(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

} // namespace

TEST(GDXFLayoutDrawing, ObjectsLayersVisibilityAndBoxesAreAsEzdxfReadsThem) {
    const std::string file = DxfFixtureText("layout_drawing.dxf");
    const ExpectedDrawing expected = ReadExpected(DxfFixtureText("layout_drawing.expected"));
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(expected.objects.empty());
    DxfTestRead read(file);
    ASSERT_TRUE(read.read.group);
    EXPECT_EQ(read.Report().status, DxfReadStatus::Complete) << read.Report().Message();
    EXPECT_EQ(read.Report().SkippedCount("entities of paper space"), expected.paperSpace)
        << "the title block and the viewport of the layout are not imported";
    EXPECT_EQ(read.Report().SkippedCount("SEQEND"), 0) << "the end of the attributes is no entity of its own";

    const LayerTable& layers = read.read.layers;
    GObject* child = read.Group().FirstChild();
    for (size_t index = 0; index < expected.objects.size(); ++index) {
        const Expected& object = expected.objects[index];
        SCOPED_TRACE("object " + std::to_string(index + 1) + ": " + object.kind + " on \"" + object.layer +
                     "\"");
        ASSERT_NE(child, nullptr) << "the reader made fewer objects than ezdxf reads";
        GObject& made = *child;
        child = child->Next();
        EXPECT_EQ(ClassOf(made), object.kind);
        const std::string layerName = LayerTable::IsUsableIndex(made.Layer())
                                          ? layers.entries[static_cast<size_t>(made.Layer())].name
                                          : "";
        EXPECT_EQ(layerName, object.layer);
        EXPECT_EQ(made.IsDisplayed(), object.shown);
        if (object.form == "curve") {
            ASSERT_EQ(object.values.size(), 4u);
            const double size = std::fabs(object.values[2]) + std::fabs(object.values[3]);
            const auto [box, tolerance] = CurveBox(made, size);
            EXPECT_NEAR(box.xmin, object.values[0], tolerance);
            EXPECT_NEAR(box.ymin, object.values[1], tolerance);
            EXPECT_NEAR(box.xmax, object.values[2], tolerance);
            EXPECT_NEAR(box.ymax, object.values[3], tolerance);
            if (dynamic_cast<const GEllipse*>(&made) && made.IsDisplayed()) {
                // The box the ellipse answers (the one views and exports use) is the same, in
                // the single precision it is kept in.
                const GBox2 shown = made.GetBox2D();
                EXPECT_NEAR(shown.xmin, object.values[0], 1e-6 * std::max(1.0, size));
                EXPECT_NEAR(shown.ymin, object.values[1], 1e-6 * std::max(1.0, size));
                EXPECT_NEAR(shown.xmax, object.values[2], 1e-6 * std::max(1.0, size));
                EXPECT_NEAR(shown.ymax, object.values[3], 1e-6 * std::max(1.0, size));
            }
            continue;
        }
        auto* text = dynamic_cast<GVText*>(&made);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->GetFont(), nullptr);
        const GeoVec3 origin = text->Frame().origin;
        const double rotationDeg = text->GetAngle() * 180.0 / std::numbers::pi;
        if (object.form == "text") {
            ASSERT_EQ(object.values.size(), 4u);
            EXPECT_NEAR(origin.x, object.values[0], 1e-6);
            EXPECT_NEAR(origin.y, object.values[1], 1e-6);
            EXPECT_NEAR(text->GetFont()->height, object.values[2], 1e-5);
            EXPECT_LT(AngleDifferenceDeg(rotationDeg, object.values[3]), 1e-6);
            continue;
        }
        // Between two points: from the first, along the line to the second, as long as it.
        ASSERT_EQ(object.values.size(), 5u);
        const double dx = object.values[2] - object.values[0], dy = object.values[3] - object.values[1];
        EXPECT_NEAR(origin.x, object.values[0], 1e-6);
        EXPECT_NEAR(origin.y, object.values[1], 1e-6);
        EXPECT_LT(AngleDifferenceDeg(rotationDeg, std::atan2(dy, dx) * 180.0 / std::numbers::pi), 1e-6);
        text->LayoutLines();
        ASSERT_FALSE(text->LineWidths().empty());
        EXPECT_NEAR(text->LineWidths().front(), std::hypot(dx, dy), 1e-3 * std::hypot(dx, dy));
    }
    EXPECT_EQ(child, nullptr) << "the reader made more objects than ezdxf reads: " << ClassOf(*child);

    for (const auto& [name, shown] : expected.layers) {
        SCOPED_TRACE("layer " + name);
        int found = 0;
        for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
            if (layers.entries[static_cast<size_t>(index)].name == name)
                found = index;
        ASSERT_NE(found, 0) << "the layer is in the model";
        EXPECT_EQ(layers.entries[static_cast<size_t>(found)].visible != 0, shown);
    }
}
