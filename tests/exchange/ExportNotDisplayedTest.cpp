// Every export leaves out what is not displayed, and says so: its report names each switched-off
// layer with the count of objects left out on it, counts the objects hidden on their own, and is
// never complete when something was left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "exchange/DxfWriter.h"
#include "exchange/Hpgl.h"
#include "exchange/PointList.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/LayerTable.h"
#include "modeler/GKernova.h"

namespace {

std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::unique_ptr<GLine> LineOn(int layer, double y) {
    auto line = std::make_unique<GLine>(GeoVec3(0, y, 0), GeoVec3(10, y, 0), "");
    line->SetLayer(layer);
    return line;
}

// A line on the shown layer "Outline"; on the switched-off layer "Walls" two lines and a group
// of two lines (three objects: the group's lines go with it); on the switched-off layer "Notes"
// one line; and on "Outline" a line switched off on its own. Without `hide` everything is shown.
void AddDrawing(GKernova& model, bool hide = true) {
    GKernovaActivation activation(model);
    LayerSet(1, "Outline", 0, GColour{});
    LayerSet(2, "Walls", 0, GColour{});
    LayerSet(3, "Notes", 0, GColour{});
    model.AddObject(LineOn(1, 0));
    model.AddObject(LineOn(2, 1));
    model.AddObject(LineOn(2, 2));
    auto group = std::make_unique<GGroup>("G");
    group->InsertOwnedAfter(LineOn(2, 3));
    group->InsertOwnedAfter(LineOn(2, 4));
    group->SetLayer(2);
    model.AddObject(std::move(group));
    model.AddObject(LineOn(3, 5));
    std::unique_ptr<GLine> hidden = LineOn(1, 6);
    hidden->SetFlags(GOF_ON, !hide);
    model.AddObject(std::move(hidden));
    model.Layers().entries[2].visible = hide ? 0 : 1;
    model.Layers().entries[3].visible = hide ? 0 : 1;
    model.ApplyLayerVisibility();
}

struct ExportCase {
    const char* name;
    DxfWriteReport (*write)(GKernova&, const std::string&);
};

TEST(ExportNotDisplayed, EveryExportNamesTheLayersAndCountsOfTheObjectsItLeftOut) {
    const ExportCase cases[] = {{"dxf", DxfExportModel},
                                {"svg", SvgExportModel},
                                {"plt", HpglExportModel},
                                {"txt", PointsExportModel}};
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        GKernova model;
        AddDrawing(model);
        const std::filesystem::path path = TempPath(std::string("not_displayed.") + c.name);
        const DxfWriteReport report = c.write(model, path.string());
        const std::string written = FileText(path);
        std::filesystem::remove(path);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(report.status, DxfWriteStatus::Partial);
        EXPECT_FALSE(report.IsComplete());
        EXPECT_EQ(report.Message(),
                  "not written, not displayed: 3 objects on the switched-off layer \"Walls\", "
                  "1 object on the switched-off layer \"Notes\", 1 object hidden");
    }
}

TEST(ExportNotDisplayed, AnExportOfEverythingDisplayedIsCompleteWithoutNotes) {
    GKernova model;
    AddDrawing(model, false);
    const std::filesystem::path path = TempPath("all_displayed.dxf");
    const DxfWriteReport report = DxfExportModel(model, path.string());
    std::filesystem::remove(path);
    EXPECT_TRUE(report.IsComplete());
    EXPECT_EQ(report.Message(), "");
}

} // namespace
