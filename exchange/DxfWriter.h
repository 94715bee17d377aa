// The DXF writer: a list of model objects as ASCII DXF in one fixed frame (header, line-type and
// layer tables, empty sections) around entities of five kinds only, POINT, LINE, CIRCLE, ARC and
// POLYLINE, into which every other geometry is approximated or drawn.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoBox3.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegApproximate.h"

class GClipboard;
class GGroupDevice;
class GKernova;
class GList;
class GObject;
class GRoot;
class GeoSeg;
struct GeoAxes;
struct GeoVec3;
struct LayerTable;

// How each line of the text ends: CR LF in an exported file (as the files other programs
// exchange have it), LF in the text put on the clipboard. The reader takes both.
enum class DxfLineEnds : uint8_t {
    Lf = 0,
    CrLf = 1,
};

enum class DxfWriteStatus : uint8_t {
    Complete = 0, // every object that has a DXF form was written
    Partial = 1,  // the text is whole, but curves that could not be approximated, or objects
                  // not displayed, are missing
    Failed = 2,   // no text arrived whole (no stream, a failed open, a write error)
};

struct [[nodiscard]] DxfWriteReport {
    DxfWriteStatus status = DxfWriteStatus::Complete;
    // Why the write failed (with the file when there is one); empty otherwise.
    std::string problem;
    // The names of the curves that no run of lines and arcs could replace, in list order.
    std::vector<std::string> notApproximated;
    // The curves written within a coarser tolerance than the arc-fit tolerance, since within
    // it they would take more pieces than a curve may (GeoSegFitArcsWithinBudget): the name in
    // quotes and the tolerance kept, in list order.
    std::vector<std::string> coarsened;
    // The objects left out because they are not displayed (an object left out takes what lies
    // below it along), counted by reason: per switched-off layer (its name), and those hidden
    // on their own on a displayed layer. In the order the walk met them first.
    struct NotDisplayed {
        std::string layer; // empty: hidden on its own (switched off, hidden draw mode)
        int64_t count = 0;
    };
    std::vector<NotDisplayed> notDisplayed;

    bool IsComplete() const { return status == DxfWriteStatus::Complete; }
    // The problem for a failed write; the curves left out for a partial one, the objects left
    // out as not displayed (each layer by name with its count) and the curves written coarser;
    // else empty.
    std::string Message() const;
    // Counts the objects of the list that a writer leaves out as not displayed (not descending
    // into them) under their reasons, and marks a complete report partial when there are any.
    void NoteNotDisplayed(const GList& list, const LayerTable* layers);
    // The curve's lines and arcs within the arc-fit tolerance, or within the coarser one that
    // its budget allows, which is then noted under the name.
    std::vector<GeoSeg> FitArcs(const GeoSeg& curve, const std::string& name);
};

// The DXF line-type name of a pen line-type code: 2 "DASHED", 3 "DOTTED", 4 "CENTER", every
// other code "CONTINUOUS".
std::string_view DxfStyleLineTypeName(int lineType);

// One writer serves one text. Numbers are written with '.' whatever the process's locale:
// coordinates, radii and angles of entities with eight decimals, the header's limits and
// extents with six.
class DxfWriter {
public:
    // `layers`: the model's layer table (null: only layer "0" is written and every entity is on
    // it). The table is read at every Write.
    DxfWriter(const LayerTable* layers, DxfLineEnds lineEnds);
    ~DxfWriter();
    DxfWriter(const DxfWriter&) = delete;
    DxfWriter& operator=(const DxfWriter&) = delete;

    // Appends the whole file for the list's children to `out`: a file of release 12 (no classes
    // or objects, names in the code page Windows-1252 that the header declares). The header's
    // limits and extents are the box of the entities written, texts and dimensions with their
    // strokes (1e8 in all four values when nothing is written).
    DxfWriteReport Write(GList& list, std::string& out);

    // The name of a layer index as UTF-8: the layer's name without its white space other than
    // blanks (single bytes for which the C library's isspace holds in the "C" locale; UTF-8
    // sequences are kept whole) and without blanks at either end, cut to 255 bytes at a
    // character boundary; "0" for an index without a name. The file holds it in Windows-1252,
    // a character that code page lacks as "\U+XXXX".
    std::string LayerName(int layerIndex) const;

private:
    void WriteHeader();
    void WriteTables();
    void WriteEntities(GList& list);
    void WriteListed(GObject& object);
    void WriteObject(GObject& object);
    void WriteDrawn(GObject& object);
    void WriteLineArc(const GObject& object);
    void WritePolyline(const GObject& object);
    void WriteCircleOrArc(const GObject& object, const GeoSeg& arc, bool wholeCircle);
    void WriteLine(const GObject& object, const GeoVec3& start, const GeoVec3& end);
    void WritePoint(const GObject& object, const GeoVec3& point);
    void WriteCommonGroups(const GObject& object);

    // One group: the code right-aligned in three characters, then the value.
    void Group(int code, std::string_view value);
    void Group(int code, int value);
    // A coordinate, radius or angle ("%.8f").
    void Real(int code, double value);
    // The text of such a value at `text` (room for any double: 400 characters); its length.
    static size_t RealText(char* text, size_t size, double value);
    // x, y, z under the codes c, c + 10, c + 20.
    void Point(int code, const GeoVec3& point);
    void EndLine();

    const LayerTable* layers_;
    std::string_view lineEnd_;
    std::string* out_ = nullptr;
    DxfWriteReport report_;
    // The object whose layer, colour and line type the entities take while what it drew is
    // written; null otherwise.
    const GObject* styleSource_ = nullptr;
    // The box of the entities written so far.
    GeoBox3 drawn_;
    // The device every drawn object (texts, dimensions, hatches, frames) draws its output on,
    // made at the first and emptied after each: a device holds a flattening buffer far larger
    // than a short text's strokes.
    std::unique_ptr<GGroupDevice> device_;
    // The points of the polyline being written, kept for the next: flattening takes room in
    // steps of many points per piece, which a buffer made for each polyline pays again.
    std::vector<GeoVec3> polylinePoints_;
    // The constant groups of a polyline's vertices: before x, between x and y, after y.
    std::string vertexLead_;
    std::string vertexMiddle_;
    std::string vertexTail_;
};

// The points a POLYLINE of the contour is written with: its flattening within gChordTolerance
// (GeoSegFlattenInto with two points to start), found without copying the members of a chain of
// straight lines.
GeoFlattening DxfPolylinePoints(const GeoSeg& contour, std::vector<GeoVec3>& points);

// Writes the list's file to the stream and checks that every byte arrived (the stream is
// flushed, not closed). A null stream fails and writes nothing.
DxfWriteReport DxfWriteStream(std::FILE* stream, GList& list, const LayerTable* layers, DxfLineEnds lineEnds);

// An export of the model's live root (the model active meanwhile) written by `write` through a
// temporary file in the target's folder that replaces the file only when `write` did not fail
// and every byte arrived. No live root, a failed open or a failed write fail the report. The
// objects left out as not displayed are named in the report (NoteNotDisplayed).
DxfWriteReport ExchangeExportModel(GKernova& model, const std::string& path,
                                   const std::function<DxfWriteReport(std::FILE*, GRoot&)>& write);

// The text written to the stream whole, else a failed report.
DxfWriteReport ExchangeWriteText(std::FILE* file, std::string_view text);

// The export: the model's live root with the model's layers, CR LF, written through a temporary
// file in the target's folder that replaces the file only when it is complete. A failed write
// leaves the old file as it was.
DxfWriteReport DxfExportModel(GKernova& model, const std::string& path);

// The clipboard copy: the objects held by the clipboard (a copy of the selection) with the
// model's layers, LF, appended to `out`.
DxfWriteReport DxfClipboardText(GKernova& model, GClipboard& clipboard, std::string& out);
