// Writes the seed corpus of the fuzz targets with the program's own writers, so that the
// fuzzers start from files the program really produces: a drawing and a machining document,
// the options, a controller configuration in each language, macros with a code text, a machine
// list, a technology file, a tool spreadsheet and documents of texts. Usage: fuzz_seed_writer CORPUS_FOLDER
// (the folder that holds one folder per target). The seeds are checked in; run it again only
// when a format changes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCMacro.h"
#include "cncconfig/CNCToolExchange.h"
#include "cncconfig/CNCToolTable.h"
#include "drafting/DraftingRecords.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GCNCOrigin.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "shapes/GStepBore.h"
#include "shapes/GThread.h"
#include "shapes/ShapesRecords.h"

namespace {

// Set once in main, before the first WriteSeed call, which builds its target folder from it.
std::filesystem::path gCorpus;

// Hands the writer an open stream and closes it itself, so a writer must leave the stream open. An
// existing seed of the same name is overwritten, and when a writer fails its partial file stays on
// disk while the result is false.
bool WriteSeed(const std::string& target, const std::string& fileName,
               const std::function<bool(FILE*)>& writer) {
    // For example, target "text" and file "texts.riro" give CORPUS_FOLDER/text/texts.riro; missing
    // folders are created on the way.
    const std::filesystem::path folder = gCorpus / target;
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / fileName;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool complete = writer(file);
    // Closed even after a failed writer. Output is buffered, so a full disk may show only here,
    // and the result of fclose has to count as well.
    const bool closed = std::fclose(file) == 0;
    if (!complete || !closed)
        std::fprintf(stderr, "%s was not written whole\n", path.c_str());
    return complete && closed;
}

// The bend has its centre at (40, 10) and radius 10 and starts at -90 degrees, that is at (40, 0),
// where the base line ends. The square repeats its first point as its fifth, which closes the
// outline. The group is filled before the model takes ownership of it.
bool WriteDrawing(FILE* file) {
    GCNCKernova model(ShapesServices());
    model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, "base"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(40, 10, 10, -M_PI / 2, M_PI / 2), "bend"));
    auto group = std::make_unique<GGroup>("frame");
    const std::vector<GeoVec3> square{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {0, 0, 0}};
    group->InsertOwnedAfter(std::make_unique<GPolyline>(square, "square"));
    group->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{10, 10, 0}, "centre"));
    model.AddObject(std::move(group));
    return model.WriteDocument(file).IsComplete();
}

// The tool is set by hand with the number, name and diameter that WriteTechnology gives its first
// tool; nothing here looks it up in the tool table, so a change to one has to be repeated in the
// other.
bool WriteMachining(FILE* file) {
    GCNCKernova model(ShapesServices());
    model.SetMaterial("Aluminium");
    model.AddObject(std::make_unique<GCNCOrigin>(GeoVec3{0, 0, 0}, "G54", "origin"));
    auto mill = std::make_unique<GCNCMill>("pocket");
    mill->params.roughTool.number = 3;
    mill->params.roughTool.name = "Mill6";
    mill->params.roughTool.dia = 6.0;
    mill->params.rough.depth = 4.0;
    mill->params.rough.stepz = 2.0;
    const std::vector<GeoVec3> square{{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}, {0, 0, 0}};
    mill->InsertOwnedAfter(std::make_unique<GPolyline>(square, "outline"));
    model.AddObject(std::move(mill));
    model.AddObject(std::make_unique<GStepBore>(GeoVec3{50, 0, 0}, GeoVec3{60, 0, 0}, 2, 3, "slot"));
    auto thread = std::make_unique<GThread>("M8");
    thread->SetValues(8, 6.647, 1.25f, false);
    thread->RebuildCircle({70, 0, 0});
    model.AddObject(std::move(thread));
    return model.WriteDocument(file).IsComplete();
}

// Texts of both kinds: straight, several lines, aligned and slanted, empty, and one along an arc
// with its curve id.
bool WriteTexts(FILE* file) {
    // The same services as the text target's own container, so the seed is written with the record
    // types that target reads.
    GCNCKernova model(DraftingServices());
    // The model owns the arc from here on; the plain pointer is kept because both curved texts
    // below attach to this one object, which has to be in the model with them.
    GObject* arc = model.AddObject(std::make_unique<GArc>(GeoSegMakeArcXY(50, 0, 40, 0.3, 2.8), "bow"));
    GFont face("DejaVu Sans");
    face.height = 5.0f;
    face.alignh = 1;
    face.slant = 12.0f;
    // The quotes and the line break inside the string make the writer put out characters that its
    // own quoted, line-based format also uses.
    model.AddObject(
        std::make_unique<GTTText>(face, GeoAxesFromAngle({0, 0, 0}, 0.4), "AV \"q\"\nline two", "face"));
    auto curved = std::make_unique<GTTText>(face, GeoAxesInitAt({20, 30, 0}), "On the bow", "curved");
    curved->AttachToPath(arc);
    curved->AttachToSegment(arc->GetContour());
    model.AddObject(std::move(curved));
    model.AddObject(std::make_unique<GTTText>(GeoAxesInitAt({0, -20, 0}), "", "empty"));
    GFont stroke("Standard");
    stroke.height = 3.5f;
    stroke.alignv = 4;
    stroke.spacex = 0.5f;
    // Characters outside ASCII, to take the writer and reader beyond plain letters.
    model.AddObject(
        std::make_unique<GVText>(stroke, GeoAxesFromAngle({10, -10, 0}, -0.2), "Stroke\nÄ°ø", "stroke"));
    auto strokeCurved = std::make_unique<GVText>(stroke, GeoAxesInitAt({60, 30, 0}), "arc", "strokeArc");
    strokeCurved->AttachToPath(arc);
    strokeCurved->AttachToSegment(arc->GetContour());
    model.AddObject(std::move(strokeCurved));
    return model.WriteDocument(file).IsComplete();
}

// The list's head owns its successor and the configuration owns the head, so the returned pointer
// is valid only while that configuration lives and keeps these macros.
CNCMacro* MacroList(CNCConfig& config) {
    auto head = std::make_unique<CNCMacro>("@PARK", "G0 Z10\nG0 X0 Y0", false);
    head->SetNext(std::make_unique<CNCMacro>("@ORIGIN", "G92 X0 Y0", true));
    config.SetMacros(std::move(head));
    return config.Macros();
}

// Fills the global tool table by setting up its edit tool and calling AddTool for each of two
// tools. It has to run before the technology and tool_csv seeds, which are written from that table
// at the end of main.
void WriteTechnology() {
    CNCToolTable& table = gToolTable;
    table.editTool.name = "Mill6";
    table.editTool.number = 3;
    table.editTool.typ = 1;
    table.editTool.D = 6.0;
    table.editTool.L1 = 20.0;
    table.editTool.nz = 2;
    CNCCuttingEntry entry;
    // Takes the name of a material the table already lists, if there is one, so that the cutting
    // entry refers to a known material.
    entry.name = table.materials.materials.empty() ? "Aluminium" : table.materials.materials.front().name;
    entry.rough.revs = 18000;
    entry.rough.feed_xy = 20;
    entry.rough.step_z = 1.5;
    table.editTool.SetMaterialEntry(entry);
    table.AddTool();
    // Starts again from a default tool; otherwise the drill would keep the mill's type, length, nz
    // and material entry.
    table.editTool = CNCTool();
    table.editTool.name = "Drill 4.2";
    table.editTool.number = 7;
    table.editTool.D = 4.2;
    table.editTool.W = 118;
    table.AddTool();
}

} // namespace

// Results are gathered with &=, which does not short-circuit: after one failed seed the others are
// still written, and the exit code is 1. A wrong argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    gCorpus = argv[1];
    CNCMachinesInit();
    WriteTechnology();

    bool written = true;
    // Both targets read the same document format, so each gets its own copy of the two files.
    for (const char* target : {"document", "document_import"}) {
        written &= WriteSeed(target, "drawing.riro", WriteDrawing);
        written &= WriteSeed(target, "machining.riro", WriteMachining);
    }

    written &= WriteSeed("text", "texts.riro", WriteTexts);

    written &= WriteSeed("program_options", "defaults.copt",
                         [](FILE* file) { return ProgramOptionsWrite(ProgramOptions{}, file); });

    for (const int32_t language : {0, 1}) {
        // Set before the configuration is constructed, so that both its construction and its
        // writing run under this language.
        gUiLanguage = language;
        CNCConfig config;
        MacroList(config);
        written &= WriteSeed("controller_config", language == 0 ? "german.ccnf" : "english.ccnf",
                             [&](FILE* file) { return config.Write(file); });
    }
    // The loop ends with language 1; the remaining seeds are written under 0 again.
    gUiLanguage = 0;

    // Follows the layout the macros target expects: the macro block first, then the code text.
    // That text calls both macros, once alone on a line and once before another word, and its
    // stray spaces and carriage return give the normalising something to do.
    written &= WriteSeed("macros", "macros_and_text.txt", [](FILE* file) {
        CNCConfig config;
        return CNCMacroListWrite(file, MacroList(config)) &&
               std::fputs("G17 G21 (start)\n@ORIGIN\n  M3 S12000 \r\n@PARK M5\n", file) >= 0;
    });

    written &= WriteSeed("machine_list", "two_machines.cmac", [](FILE* file) {
        gCNCMachineList.edit.name = "Router";
        gCNCMachineList.Add();
        return CNCMachineListWrite(file);
    });

    written &= WriteSeed("technology", "two_tools.ctcl", [](FILE* file) { return CNCTechnologyWrite(file); });
    written &= WriteSeed("tool_csv", "two_tools.csv",
                         [](FILE* file) { return CNCToolTableExportCSV(gToolTable, file, 0); });
    return written ? 0 : 1;
}
