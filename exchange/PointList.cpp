// Point lists in and out.
#include "exchange/PointList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "exchange/ExchangeText.h"
#include "exchange/GDXF.h"
#include "exchange/GroupFromGeoSegs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GSpline.h"
#include "modeler/GClipboard.h"
#include "modeler/GKernova.h"

namespace {

// Reads text into a group of points, polylines or curves, and writes displayed objects back out as
// lines of coordinates. On import, PointsTokenizer yields one point at a time and PointsReadGroup
// gathers them into runs; a finished run becomes a polyline, or PointsToCurves splits it at
// corners and PointsRunToCurve fits a line, an arc or splines to each part. What was passed over
// is counted in the report, whose Message puts it into words. On export, PointsWriter walks the
// objects and remembers the last point written, so that curves joined end to end share one line of
// text.
constexpr uint8_t kSplineThroughPoints = 2;
constexpr size_t kMaxPointsPerSpline = 30;

bool IsLineEndChar(char c) {
    return c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// A comma is a decimal mark here, so "12,5" is one number. A plus sign starts no number: in "+5"
// it is passed over and 5 is read.
bool IsNumberStart(char c) {
    return IsDigit(c) || c == '.' || c == ',' || c == '-';
}
// Line ends and the characters that have a branch of their own in Next. A character given a new
// branch there must be added here too, or the gap between two bare numbers would swallow it.
bool IsTokenChar(char c) {
    return IsLineEndChar(c) || c == ';' || c == '(' || c == '"' || c == 'X' || c == 'x' || c == 'Y' ||
           c == 'y' || c == 'Z' || c == 'z';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The id is assigned while the pointer still owns the object; after the move the group holds it.
void AppendNew(GGroup& group, std::unique_ptr<GObject> object) {
    object->NewId(false);
    group.InsertOwnedAfter(std::move(object));
}

// "%*.*f" written with '.' whatever the locale.
void AppendFixed(std::string& out, double value, int width, int precision) {
    // Large enough for the widest double in fixed notation: 309 digits, a sign, a point and the 10
    // decimals used here make 321 characters.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    const auto length = static_cast<int>(result.ptr - buffer);
    // Padding goes on the left and a longer number is never cut: 12.5 with width 8 and precision 3
    // becomes two spaces and "12.500".
    if (length < width)
        out.append(static_cast<size_t>(width - length), ' ');
    out.append(buffer, static_cast<size_t>(length));
}

} // namespace

std::string PointsReadReport::Message() const {
    // A failed read has only its problem to tell; the counts are reported for reads that got as
    // far as the points.
    if (status == PointsReadStatus::Failed)
        return problem;
    std::string message;
    ExchangeAppendCount(message, nonFinitePoints, " points with a number out of range were passed over");
    ExchangeAppendCount(message, unclosedPoints,
                        " points at the end do not return to the start of their run");
    ExchangeAppendCount(message, linesWithoutPoint,
                        " lines without a coordinate were passed over (the first is line " +
                            std::to_string(firstLineWithoutPoint) + ")");
    for (const std::string& note : notes)
        message += (message.empty() ? "" : "; ") + note;
    return message;
}

// ---- Tokenizer ------------------------------------------------------------------------------

bool PointsTokenizer::AtLineEnd() const {
    return pos_ >= bytes_.size() || IsLineEndChar(bytes_[pos_]);
}

// Advances the line count along with the position, so every move across a line end has to come
// through here for reported line numbers to hold. A lone CR counts as a line end as well.
void PointsTokenizer::SkipLineEnd() {
    if (pos_ >= bytes_.size())
        return;
    // CR LF is one line end, so a file with CR LF reads as its LF copy.
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
        ++pos_;
    ++pos_;
    ++line_;
}

// Goes character by character rather than jumping, so that line ends inside a comment or a quoted
// text are still counted.
void PointsTokenizer::AdvanceTo(size_t to) {
    while (pos_ < to) {
        if (IsLineEndChar(bytes_[pos_]))
            SkipLineEnd();
        else
            ++pos_;
    }
}

// One number: a leading '-', '.' or ',', digits, a fraction after '.' or ',', an exponent after
// 'e' or 'E' with an optional sign. Text without a digit is consumed and reads as no number.
bool PointsTokenizer::ReadNumber(double& value, bool& finite) {
    // Skips what stands between an axis letter and its number, as in "X = 5", but stays on the
    // line: a letter with nothing after it must not take a number from the next one.
    while (pos_ < bytes_.size() && !IsNumberStart(bytes_[pos_]) && !IsLineEndChar(bytes_[pos_]))
        ++pos_;
    std::string text;
    bool digits = false;
    auto take = [&](char c) {
        text.push_back(c == ',' ? '.' : c);
        ++pos_;
    };
    auto takeDigits = [&] {
        while (pos_ < bytes_.size() && IsDigit(bytes_[pos_])) {
            digits = true;
            take(bytes_[pos_]);
        }
    };
    bool fraction = false;
    if (pos_ < bytes_.size() && bytes_[pos_] == '-')
        take('-');
    if (pos_ < bytes_.size() && (bytes_[pos_] == '.' || bytes_[pos_] == ',')) {
        take('.');
        fraction = true;
    }
    takeDigits();
    if (!fraction && pos_ < bytes_.size() && (bytes_[pos_] == '.' || bytes_[pos_] == ',')) {
        take('.');
        takeDigits();
    }
    // The exponent is looked at before it is taken. In "5e3" it belongs to the number, while in
    // "5end" the position stays on the 'e' and the number is 5.
    if (digits && pos_ < bytes_.size() && (bytes_[pos_] == 'e' || bytes_[pos_] == 'E')) {
        size_t look = pos_ + 1;
        if (look < bytes_.size() && (bytes_[look] == '-' || bytes_[look] == '+'))
            ++look;
        if (look < bytes_.size() && IsDigit(bytes_[look])) {
            while (pos_ < look)
                take(bytes_[pos_]);
            takeDigits();
        }
    }
    if (!digits)
        return false;
    double parsed = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Still reported as a number read, with value left alone and finite cleared, so the caller
    // counts the point as out of range instead of taking the line for one without a coordinate.
    // This method never sets finite to true; Next does so at the start of a point.
    if (result.ec == std::errc::result_out_of_range || !std::isfinite(parsed)) {
        finite = false;
        return true;
    }
    if (result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

// "(x,y)" or "(x,y,z)" with white space around the numbers, as the export writes a point object.
// Any other text in parentheses is a comment.
bool PointsTokenizer::ReadParenthesised(GeoVec3& point, bool& finite) {
    // The position moves past the closing parenthesis before the content is judged, so a comment
    // is consumed in the same way as a point. Without a closing parenthesis the rest of the bytes
    // is taken as the content.
    const size_t close = bytes_.find(')', pos_);
    const size_t end = close == std::string_view::npos ? bytes_.size() : close;
    std::string_view inside = bytes_.substr(pos_, end - pos_);
    AdvanceTo(close == std::string_view::npos ? bytes_.size() : close + 1);
    double values[3] = {0.0, 0.0, 0.0};
    int count = 0;
    while (count < 3) {
        while (!inside.empty() && IsBlank(inside.front()))
            inside.remove_prefix(1);
        // Here the comma separates numbers and only '.' marks decimals, unlike in ReadNumber:
        // "(1,5)" is x 1 and y 5. from_chars skips no white space, hence the loops that strip
        // blanks before and after each number.
        const auto result = std::from_chars(inside.data(), inside.data() + inside.size(), values[count]);
        if (result.ec == std::errc::invalid_argument)
            return false;
        if (result.ec == std::errc::result_out_of_range || !std::isfinite(values[count]))
            finite = false;
        ++count;
        inside.remove_prefix(static_cast<size_t>(result.ptr - inside.data()));
        while (!inside.empty() && IsBlank(inside.front()))
            inside.remove_prefix(1);
        if (inside.empty())
            break;
        if (inside.front() != ',')
            return false;
        inside.remove_prefix(1);
    }
    // One number alone, or text left after the third, makes the whole a comment: "(7)" and
    // "(1,2,3,4)" are no points.
    if (count < 2 || !inside.empty())
        return false;
    point = {values[0], values[1], count == 3 ? values[2] : 0.0};
    return true;
}

// Collects coordinates into one point until a line end follows them, and returns nothing once the
// bytes run out. Axes that were not given stay 0. When finite comes back false, the returned
// coordinates must not be used.
std::optional<GeoVec3> PointsTokenizer::Next(bool& finite) {
    finite = true;
    GeoVec3 point;
    bool token = false;      // text seen for this point, white space and comments aside
    bool coordinate = false; // a number or "(x,y)" read for it
    int64_t tokenLine = 0;
    while (pos_ < bytes_.size()) {
        const char c = bytes_[pos_];
        if (IsBlank(c) || IsLineEndChar(c)) {
            // Empty lines and lines of white space hold nothing and end nothing.
            if (IsLineEndChar(c))
                SkipLineEnd();
            else
                ++pos_;
            continue;
        }
        if (c == ';') {
            while (!AtLineEnd())
                ++pos_;
            SkipLineEnd();
            continue;
        }
        // The line is noted at the first text, since a quoted text or a comment in parentheses can
        // carry the position on to later lines.
        if (!token) {
            token = true;
            tokenLine = line_;
        }
        if (c == '(') {
            ++pos_;
            GeoVec3 read;
            if (ReadParenthesised(read, finite)) {
                point = read;
                coordinate = true;
            }
        } else if (c == '"') {
            // Quoted text is skipped as a whole, so digits and axis letters inside it are not read
            // as coordinates.
            const size_t close = bytes_.find('"', pos_ + 1);
            AdvanceTo(close == std::string_view::npos ? bytes_.size() : close + 1);
        } else if (c == 'X' || c == 'x' || c == 'Y' || c == 'y' || c == 'Z' || c == 'z') {
            ++pos_;
            double value = 0.0;
            if (ReadNumber(value, finite)) {
                coordinate = true;
                if (c == 'X' || c == 'x')
                    point.x = value;
                else if (c == 'Y' || c == 'y')
                    point.y = value;
                else
                    point.z = value;
            }
        } else if (IsNumberStart(c)) {
            // Bare numbers fill x, y and z by position: "12,5 3,25" gives x 12.5, y 3.25 and z 0.
            double* targets[3] = {&point.x, &point.y, &point.z};
            for (double* target : targets) {
                double value = 0.0;
                // The target is written only when a number was read. The export ends a point
                // object with "),": that last comma arrives here after the point is known, is
                // consumed without a digit, and leaves x as it was.
                if (ReadNumber(value, finite)) {
                    coordinate = true;
                    *target = value;
                }
                if (AtLineEnd())
                    break;
                // Whatever lies between the numbers of one line, up to a character with a
                // rule of its own.
                while (pos_ < bytes_.size() && !IsNumberStart(bytes_[pos_]) && !IsTokenChar(bytes_[pos_]))
                    ++pos_;
                if (AtLineEnd() || !IsNumberStart(bytes_[pos_]))
                    break;
            }
        } else {
            ++pos_; // a character no rule knows
        }
        if (AtLineEnd()) {
            SkipLineEnd();
            if (coordinate)
                return point;
            // Text without a coordinate (a heading, a word) is no point at the origin.
            CountLineWithoutPoint(tokenLine);
            token = false;
            point = GeoVec3();
            finite = true;
        }
    }
    // The end of the bytes ends the last line.
    if (coordinate)
        return point;
    // The last line may end without a line end; text on it that gave no coordinate is counted like
    // any other such line.
    if (token)
        CountLineWithoutPoint(tokenLine);
    return std::nullopt;
}

void PointsTokenizer::CountLineWithoutPoint(int64_t line) {
    if (linesWithoutPoint_++ == 0)
        firstLineWithoutPoint_ = line;
}

// ---- Curves from points ---------------------------------------------------------------------

void PointsRunToCurve(GGroup& group, std::span<const GeoVec3> points, double tolerance,
                      std::vector<std::string>* notes) {
    const size_t count = points.size();
    if (count < 2)
        return;
    const GeoVec3& first = points.front();
    const GeoVec3& last = points.back();
    const std::span<const GeoVec3> inner = points.subspan(1, count - 2);
    // The simplest shape is tried first: a line if all inner points lie within tolerance of the
    // chord, then an arc, then splines. A run that returns to its start has no chord, so it skips
    // the line.
    if (!GeoVec3Equal(first, last)) {
        const GeoSeg chord = GeoSegMakeLine(first, last);
        if (count == 2 || std::all_of(inner.begin(), inner.end(),
                                      [&](const GeoVec3& p) { return chord.DistanceTo(p) <= tolerance; })) {
            AppendNew(group, std::make_unique<GLine>(chord, ""));
            return;
        }
    } else if (count == 2) {
        return; // one point twice: nothing to draw
    }
    // With three or more points the index (count - 1) / 2 is always an inner point: 3 and 4 points
    // give 1, 5 points give 2. Shorter runs have returned by now.
    const GeoSeg arc = GeoSegMakeArc3P(first, points[(count - 1) / 2], last);
    if (arc.IsValid() && std::all_of(inner.begin(), inner.end(),
                                     [&](const GeoVec3& p) { return arc.DistanceTo(p) <= tolerance; })) {
        AppendNew(group, std::make_unique<GArc>(ImportedCurveAsStored(arc, notes), ""));
        return;
    }
    // Splines of about equal length, each at most 30 points, consecutive ones sharing a point.
    const size_t pieces = (count + kMaxPointsPerSpline - 1) / kMaxPointsPerSpline;
    // Both divisions round up. For 70 points there are 3 pieces of 24 points, covering indices 0
    // to 23, 23 to 46 and 46 to 69.
    const size_t perPiece = (count + pieces - 1) / pieces;
    // The step is one less than the length, so each spline starts on the point where the previous
    // one ended. The condition stops the loop when only that shared point is left: with 70 points,
    // start 69 makes no spline.
    for (size_t start = 0; start + 1 < count; start += perPiece - 1) {
        const size_t length = std::min(perPiece, count - start);
        AppendNew(group, std::make_unique<GSpline>(points.subspan(start, length), kSplineThroughPoints, ""));
    }
}

void PointsToCurves(GGroup& group, std::span<const GeoVec3> points, double tolerance, double edgeAngle,
                    std::vector<std::string>* notes) {
    const size_t count = points.size();
    if (count < 2)
        return;
    // Always begins with the point where the previous curve ended, so neighbouring curves meet at
    // the corner.
    std::vector<GeoVec3> run{points.front()};
    for (size_t i = 1; i < count; ++i) {
        run.push_back(points[i]);
        const GeoVec3 incoming = points[i] - points[i - 1];
        // The index wraps, so at the last point the turn is measured towards the first one.
        const GeoVec3 outgoing = points[(i + 1) % count] - points[i];
        // A turn of exactly edgeAngle is no corner. For a closed square A B C D A and an angle
        // below 90 degrees, this cuts out A-B, B-C and C-D. If the last point is itself a corner,
        // the run left for the final call holds one point and draws nothing.
        if (GeoVec3AngleBetween(incoming, outgoing) > edgeAngle) {
            PointsRunToCurve(group, run, tolerance, notes);
            run.assign(1, points[i]);
        }
    }
    // The points after the last corner are a curve of their own, so that no point is lost when
    // the turn back to the first point is no corner.
    PointsRunToCurve(group, run, tolerance, notes);
}

// ---- Reading --------------------------------------------------------------------------------

std::unique_ptr<GGroup> PointsReadGroup(std::string_view bytes, std::string_view groupName,
                                        const PointsImportOptions& options, PointsReadReport& report) {
    auto group = std::make_unique<GGroup>("");
    group->NewId(false);
    group->SetFlags(GOF_RIGID, true);
    group->SetName(groupName);
    PointsTokenizer tokenizer(bytes);
    std::vector<GeoVec3> run;
    bool finite = true;
    while (std::optional<GeoVec3> point = tokenizer.Next(finite)) {
        // Coordinates of 9e7 or more are no coordinates of this program: such a point is
        // passed over like one beyond the range of a double.
        if (!finite || !GeoVec3IsValid(*point)) {
            ++report.nonFinitePoints;
            continue;
        }
        ++report.points;
        switch (options.mode) {
        case PointsImportMode::Cloud:
            AppendNew(*group, std::make_unique<GPoint>(*point, ""));
            break;
        case PointsImportMode::Polyline:
            run.push_back(*point);
            // A run is complete when it comes back to its first point. Two equal points in a row
            // also meet this test, and the size check below keeps them from becoming a polyline
            // without length.
            if (run.size() > 1 && GeoVec3Equal(*point, run.front())) {
                if (run.size() > 2)
                    AppendNew(*group, std::make_unique<GPolyline>(std::span<const GeoVec3>(run), ""));
                run.clear();
            }
            break;
        case PointsImportMode::Curves:
            run.push_back(*point);
            // Closure is tested before repetition, because in a run of two the previous point is
            // also the first one.
            if (run.size() > 1 && GeoVec3Equal(*point, run.front())) {
                PointsToCurves(*group, run, options.tolerance, options.edgeAngle, &report.notes);
                run.clear();
            } else if (run.size() > 1 && GeoVec3Equal(*point, run[run.size() - 2])) {
                // A repeated point ends an open run; it starts the next one.
                run.pop_back();
                PointsToCurves(*group, run, options.tolerance, options.edgeAngle, &report.notes);
                run.assign(1, *point);
            }
            break;
        }
    }
    // Whatever is still in the run has been drawn by no branch above. These points are also
    // included in report.points, and they turn the status to Partial.
    report.unclosedPoints = static_cast<int64_t>(run.size());
    report.linesWithoutPoint = tokenizer.LinesWithoutPoint();
    report.firstLineWithoutPoint = tokenizer.FirstLineWithoutPoint();
    if (report.nonFinitePoints > 0 || report.unclosedPoints > 0 || report.linesWithoutPoint > 0)
        report.status = PointsReadStatus::Partial;
    return group;
}

PointsReadReport PointsImportFile(GKernova& model, std::FILE* stream, std::string_view groupName,
                                  const PointsImportOptions& options, GObject** added) {
    // Cleared first, so that every early return leaves the caller with null rather than an old
    // pointer.
    if (added)
        *added = nullptr;
    PointsReadReport report;
    if (!stream) {
        report.status = PointsReadStatus::Failed;
        report.problem = "there is no file to read";
        return report;
    }
    const std::string bytes = DxfReadStreamBytes(stream);
    // The returned bytes alone do not tell a read error from a short file, so the stream is asked
    // before anything is added to the model.
    if (std::ferror(stream)) {
        report.status = PointsReadStatus::Failed;
        report.problem = "the file could not be read";
        return report;
    }
    // Stays in force while the objects are created and given their ids, and until the group is in
    // the model.
    GKernovaActivation activation(model);
    std::unique_ptr<GGroup> group = PointsReadGroup(bytes, groupName, options, report);
    // The group is added even when no point was found; the report tells the caller what came of
    // the read.
    GObject* object = model.AddObject(std::move(group));
    if (added)
        *added = object;
    return report;
}

// ---- Writing --------------------------------------------------------------------------------

namespace {

class PointsWriter {
public:
    PointsWriter(DxfLineEnds lineEnds, std::string& out)
        : lineEnd_(lineEnds == DxfLineEnds::CrLf ? "\r\n" : "\n"), out_(out) {}

    void Write(GObject& object) {
        // A hidden list returns here, which leaves out its children too, whatever their own state.
        if (!object.IsDisplayed())
            return;
        if (dynamic_cast<GList*>(&object)) {
            for (GObject* child = object.FirstChild(); child; child = child->Next())
                Write(*child);
        } else if (auto* curve = dynamic_cast<GSegment*>(&object)) {
            const std::vector<GeoVec3> samples = curve->GetContour().Flattened(2, gChordTolerance);
            for (const GeoVec3& sample : samples) {
                // Compares with the end of the curve before. Lines A-B and B-C thus give A, B, C,
                // with B written once. Only x and y go into the text.
                if (GeoVec3Equal(sample, last_))
                    continue;
                AppendFixed(out_, sample.x, 16, 10);
                out_ += '\t';
                AppendFixed(out_, sample.y, 16, 10);
                out_ += lineEnd_;
            }
            if (!samples.empty())
                last_ = samples.back();
        } else if (auto* point = dynamic_cast<GPoint*>(&object)) {
            const GeoVec3 p = point->GetPoint();
            // This form can be read back: the tokenizer passes over the word and takes the
            // parentheses as a point with z 0.
            out_ += "\t\tGeoPkt (";
            AppendFixed(out_, p.x, 8, 3);
            out_ += ',';
            AppendFixed(out_, p.y, 8, 3);
            out_ += "),";
            out_ += lineEnd_;
            last_ = p;
        }
    }

private:
    std::string_view lineEnd_;
    std::string& out_;
    // Lies beyond the 9e7 limit for coordinates, so the first point written is not mistaken for a
    // repeat.
    GeoVec3 last_{1e10, 1e10, 1e10};
};

} // namespace

void PointsWrite(GObject& object, DxfLineEnds lineEnds, std::string& out) {
    PointsWriter(lineEnds, out).Write(object);
}

DxfWriteReport PointsExportModel(GKernova& model, const std::string& path) {
    return ExchangeExportModel(model, path, [](std::FILE* file, GRoot& root) {
        std::string text;
        PointsWrite(root, DxfLineEnds::CrLf, text);
        return ExchangeWriteText(file, text);
    });
}

void PointsClipboardText(GKernova& model, GClipboard& clipboard, std::string& out) {
    GKernovaActivation activation(model);
    // One writer serves all the children, so the last point carries over from one to the next. The
    // clipboard's list is walked here rather than passed to Write, so its own display state is not
    // asked.
    PointsWriter writer(DxfLineEnds::Lf, out);
    for (GObject* child = clipboard.List().FirstChild(); child; child = child->Next())
        writer.Write(*child);
}
