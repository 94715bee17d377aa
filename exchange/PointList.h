// Point lists: plain text files of coordinates, one point a line, written from a model and read
// into one as a cloud of points, as closed polylines or as curves recognised from the points.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/DxfWriter.h"
#include "kernel/GeoVec3.h"

class GClipboard;
class GGroup;
class GKernova;
class GObject;

enum class PointsImportMode : uint8_t {
    Cloud = 0,    // every point a GPoint
    Polyline = 1, // a closed GPolyline each time the list comes back to the first point of a run
    Curves = 2,   // lines, arcs and splines recognised in each closed run
};

struct PointsImportOptions {
    PointsImportMode mode = PointsImportMode::Cloud;
    double edgeAngle = 0.5235987755982988; // radians (30 degrees)
    double tolerance = 0.01;               // mm, for lines and arcs in the points
};

enum class PointsReadStatus : uint8_t {
    Complete = 0,
    Partial = 1, // objects were made, but points were passed over (see the report)
    Failed = 2,  // nothing could be read (no stream)
};

struct [[nodiscard]] PointsReadReport {
    PointsReadStatus status = PointsReadStatus::Complete;
    std::string problem;               // the stream's failure; empty otherwise
    int64_t points = 0;                // points read
    int64_t nonFinitePoints = 0;       // points with a number out of range (beyond a double, or of
                                       // magnitude 9e7 or more), passed over
    int64_t unclosedPoints = 0;        // points of a run that never came back to its start
    int64_t linesWithoutPoint = 0;     // lines of text that hold no coordinate, passed over
    int64_t firstLineWithoutPoint = 0; // the number (from 1) of the first of them
    // What the user should know of curves the read changed: arcs out of the XY plane, made the
    // arcs their records are read back as (one longer than the full circle that circle, with the
    // document reader's note).
    std::vector<std::string> notes;
    std::string Message() const; // the problems, then the notes; empty when there is none
};

// The tokenizer of the list. A line ends with LF, CR LF or a lone CR; only the end of the bytes
// ends the input: empty lines and lines of white space are passed over. Numbers are read
// whatever the process's locale.
class PointsTokenizer {
public:
    explicit PointsTokenizer(std::string_view bytes) : bytes_(bytes) {}
    // The next point, or nothing at the end of the bytes. `finite` is false for a point with a
    // number out of the range of a double. A line whose text gives no coordinate (no number, no
    // "(x,y)") makes no point: it is passed over and counted.
    std::optional<GeoVec3> Next(bool& finite);
    int64_t LinesWithoutPoint() const { return linesWithoutPoint_; }
    int64_t FirstLineWithoutPoint() const { return firstLineWithoutPoint_; }

private:
    bool AtLineEnd() const; // the end of the bytes counts as a line end
    void SkipLineEnd();
    void AdvanceTo(size_t to); // line ends on the way counted
    void CountLineWithoutPoint(int64_t line);
    bool ReadNumber(double& value, bool& finite);
    bool ReadParenthesised(GeoVec3& point, bool& finite);

    std::string_view bytes_;
    size_t pos_ = 0;
    int64_t line_ = 1; // the number of the line at pos_
    int64_t linesWithoutPoint_ = 0;
    int64_t firstLineWithoutPoint_ = 0;
};

// The curve recognised in one run of points (at least two), appended to the group: a line when
// the inner points lie within the tolerance of the chord, an arc when they lie within it of the
// arc through the first, middle and last point, else splines of at most 30 points that share
// their ends. An arc is made as ImportedCurveAsStored gives it, its note appended to `notes`.
void PointsRunToCurve(GGroup& group, std::span<const GeoVec3> points, double tolerance,
                      std::vector<std::string>* notes = nullptr);

// A closed run of points split at its corners (where the direction turns by more than the edge
// angle; the last point looks at the first), each part handed to PointsRunToCurve.
void PointsToCurves(GGroup& group, std::span<const GeoVec3> points, double tolerance, double edgeAngle,
                    std::vector<std::string>* notes = nullptr);

// The bytes read into a new rigid group of the given name that belongs to no model.
std::unique_ptr<GGroup> PointsReadGroup(std::string_view bytes, std::string_view groupName,
                                        const PointsImportOptions& options, PointsReadReport& report);

// Reads the stream from its position to its end into a new group added to the model (one undo
// step). Nothing is added when there is no stream.
PointsReadReport PointsImportFile(GKernova& model, std::FILE* stream, std::string_view groupName,
                                  const PointsImportOptions& options, GObject** added = nullptr);

// The lines for the object and everything displayed below it: the flattened curves (within
// gChordTolerance), a sample that repeats the previous one left out, as "%16.10f\t%16.10f"; a
// point object as "\t\tGeoPkt (%8.3f,%8.3f),". Only x and y are written.
void PointsWrite(GObject& object, DxfLineEnds lineEnds, std::string& out);

// The export of the model's live root with CR LF, through a temporary file that replaces the
// target only when it is complete.
DxfWriteReport PointsExportModel(GKernova& model, const std::string& path);

// The clipboard copy of the objects the clipboard holds, LF.
void PointsClipboardText(GKernova& model, GClipboard& clipboard, std::string& out);
