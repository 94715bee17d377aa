// The DXF writer: the fixed frame, the layer table of the model, and the walk that turns the
// model objects into POINT, LINE, CIRCLE, ARC and POLYLINE entities.
#include "exchange/DxfWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "exchange/DxfColours.h"
#include "exchange/GDXF.h"
#include "exchange/GDXFSink.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoVrb.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GFileWrite.h"
#include "model/GGroup.h"
#include "model/GGroupDevice.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "model/GRoot.h"
#include "model/GTextFormat.h"
#include "model/LayerTable.h"
#include "model/TextEncoding.h"
#include "modeler/GClipboard.h"
#include "modeler/GKernova.h"

namespace {

constexpr size_t kMaxLayerNameBytes = 255;

// isspace of the "C" locale, so that the names do not depend on the user's conventions.
bool IsAsciiSpace(unsigned char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// The code point of the well-formed UTF-8 sequence.
uint32_t CodePointOf(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    uint32_t code = sequence.size() == 1   ? lead
                    : sequence.size() == 2 ? lead & 0x1Fu
                    : sequence.size() == 3 ? lead & 0x0Fu
                                           : lead & 0x07u;
    for (size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
    return code;
}

void AppendEscapedUnit(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(unit >> shift) & 0xFu];
}

// A UTF-8 name as an R12 file holds it: in the code page the header declares (Windows-1252),
// and a character that the code page lacks as the format's escape of its UTF-16 units.
std::string R12Text(std::string_view utf8) {
    std::string out;
    size_t position = 0;
    while (position < utf8.size()) {
        const size_t length = Utf8SequenceLength(utf8, position);
        if (length <= 1) {
            const auto byte = static_cast<unsigned char>(utf8[position]);
            out += byte < 0x80 ? static_cast<char>(byte) : '?'; // no character: nothing to keep
            ++position;
            continue;
        }
        const std::string_view sequence = utf8.substr(position, length);
        position += length;
        const std::string single = Utf8ToWindows1252(sequence);
        if (single != "?") {
            out += single;
            continue;
        }
        const uint32_t code = CodePointOf(sequence);
        if (code >= 0x10000) {
            AppendEscapedUnit(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendEscapedUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FFu));
        } else {
            AppendEscapedUnit(out, code);
        }
    }
    return out;
}

// Angle of the unit vector in the object coordinates of the frame, in degrees within -180..180.
double AngleDeg(const GeoAxes& frame, const GeoVec3& fromCentre) {
    return std::atan2(GeoVec3Dot(fromCentre, frame.yAxis), GeoVec3Dot(fromCentre, frame.xAxis)) * 180.0 /
           std::numbers::pi;
}

} // namespace

std::string DxfWriteReport::Message() const {
    if (status == DxfWriteStatus::Failed)
        return problem;
    std::string text;
    if (!notApproximated.empty()) {
        text = "not written, no lines and arcs replace them:";
        for (const std::string& name : notApproximated)
            text += " \"" + name + "\"";
    }
    if (!notDisplayed.empty()) {
        text += text.empty() ? "" : "; ";
        text += "not written, not displayed:";
        const char* separator = " ";
        for (const NotDisplayed& entry : notDisplayed) {
            text += separator + std::to_string(entry.count) + (entry.count == 1 ? " object" : " objects");
            text += entry.layer.empty() ? " hidden" : " on the switched-off layer \"" + entry.layer + "\"";
            separator = ", ";
        }
    }
    if (!coarsened.empty()) {
        text += text.empty() ? "" : "; ";
        text += "written coarser, within the arc tolerance they would take too many pieces:";
        for (const std::string& entry : coarsened)
            text += " " + entry;
    }
    return text;
}

void DxfWriteReport::NoteNotDisplayed(const GList& list, const LayerTable* layers) {
    for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (child->IsDisplayed()) {
            if (const auto* inner = dynamic_cast<const GList*>(child))
                NoteNotDisplayed(*inner, layers);
            continue;
        }
        std::string layer;
        if (!child->HasState(GSF_LAYER_VISIBLE)) {
            layer = LayerEntryCopy(layers, child->Layer()).name;
            if (layer.empty())
                layer = std::to_string(child->Layer());
        }
        auto entry = std::find_if(notDisplayed.begin(), notDisplayed.end(),
                                  [&layer](const NotDisplayed& known) { return known.layer == layer; });
        if (entry == notDisplayed.end())
            entry = notDisplayed.insert(notDisplayed.end(), NotDisplayed{layer, 0});
        ++entry->count;
    }
    if (!notDisplayed.empty() && status == DxfWriteStatus::Complete)
        status = DxfWriteStatus::Partial;
}

std::vector<GeoSeg> DxfWriteReport::FitArcs(const GeoSeg& curve, const std::string& name) {
    GeoArcFit fit = GeoSegFitArcsWithinBudget(curve, gArcFitTolerance, true);
    if (fit.coarsened) {
        const std::string entry = "\"" + name + "\" (" + FormatDouble(fit.tolerance) + " mm)";
        if (std::find(coarsened.begin(), coarsened.end(), entry) == coarsened.end())
            coarsened.push_back(entry);
    }
    return std::move(fit.pieces);
}

std::string_view DxfStyleLineTypeName(int lineType) {
    switch (lineType) {
    case 2:
        return "DASHED";
    case 3:
        return "DOTTED";
    case 4:
        return "CENTER";
    default:
        return "CONTINUOUS";
    }
}

DxfWriter::DxfWriter(const LayerTable* layers, DxfLineEnds lineEnds)
    : layers_(layers), lineEnd_(lineEnds == DxfLineEnds::CrLf ? "\r\n" : "\n") {}

DxfWriter::~DxfWriter() = default;

std::string DxfWriter::LayerName(int layerIndex) const {
    if (!layers_ || !LayerTable::IsUsableIndex(layerIndex))
        return "0";
    const std::string& name = layers_->entries[static_cast<size_t>(layerIndex)].name;
    if (name.empty())
        return "0";
    std::string written;
    size_t position = 0;
    while (position < name.size()) {
        // A byte that starts no well-formed sequence is kept alone, as a single-byte character.
        const size_t length = std::max<size_t>(1, Utf8SequenceLength(name, position));
        // Blanks inside the name stay; the other white space would break the line of its group.
        if (length == 1 && IsAsciiSpace(static_cast<unsigned char>(name[position])) &&
            name[position] != ' ') {
            ++position;
            continue;
        }
        if (written.size() + length > kMaxLayerNameBytes)
            break;
        written.append(name, position, length);
        position += length;
    }
    // Readers take a value without its blanks at either end.
    const size_t first = written.find_first_not_of(' ');
    if (first == std::string::npos)
        return "0";
    return written.substr(first, written.find_last_not_of(' ') - first + 1);
}

// ---- Groups ----------------------------------------------------------------------------------

void DxfWriter::EndLine() {
    out_->append(lineEnd_);
}

void DxfWriter::Group(int code, std::string_view value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, code);
    const size_t digits = static_cast<size_t>(result.ptr - text);
    if (digits < 3)
        out_->append(3 - digits, ' ');
    out_->append(text, digits);
    EndLine();
    out_->append(value);
    EndLine();
}

void DxfWriter::Group(int code, int value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    Group(code, std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

// The shared fixed-point writer gives "%.8f"'s text for every value it takes; to_chars with a
// fixed precision rounds exactly as "%.8f" does too, without the locale, for the rest.
size_t DxfWriter::RealText(char* text, size_t size, double value) {
    if (size >= kFixedRoom)
        if (const char* end = WriteFixed(text, value, 8, ZeroSign::Kept))
            return static_cast<size_t>(end - text);
    const auto result = std::to_chars(text, text + size, value, std::chars_format::fixed, 8);
    return static_cast<size_t>(result.ptr - text);
}

void DxfWriter::Real(int code, double value) {
    char text[400];
    Group(code, std::string_view(text, RealText(text, sizeof text, value)));
}

void DxfWriter::Point(int code, const GeoVec3& point) {
    Real(code, point.x);
    Real(code + 10, point.y);
    Real(code + 20, point.z);
}

// ---- The frame -------------------------------------------------------------------------------

DxfWriteReport DxfWriter::Write(GList& list, std::string& out) {
    // The colours written are the objects' drawn ones: those of the active document's style, or of
    // the program's when the list belongs to none.
    const DrawStyleActivation style(DocumentOrProgramDrawStyle());
    report_ = DxfWriteReport{};
    // The entities first, so that the header's extents are the box of what they draw; they are
    // written in place and what stands before them is put in front afterwards, so that the
    // entities of a large drawing are not copied into a second buffer.
    const size_t start = out.size();
    out_ = &out;
    drawn_ = GeoBox3Empty();
    WriteEntities(list);
    std::string front;
    out_ = &front;
    WriteHeader();
    WriteTables();
    Group(0, "SECTION");
    Group(2, "BLOCKS");
    Group(0, "ENDSEC");
    Group(0, "SECTION");
    Group(2, "ENTITIES");
    out.insert(start, front);
    out_ = &out;
    Group(0, "ENDSEC");
    Group(0, "EOF");
    out_ = nullptr;
    if (!report_.notApproximated.empty())
        report_.status = DxfWriteStatus::Partial;
    return report_;
}

void DxfWriter::WriteHeader() {
    // The box of what was drawn; nothing drawn gives 1e8 in all four values.
    const bool empty = GeoBox3IsEmpty(drawn_);
    const double xmin = empty ? 1e8 : drawn_.xmin, ymin = empty ? 1e8 : drawn_.ymin;
    const double xmax = empty ? 1e8 : drawn_.xmax, ymax = empty ? 1e8 : drawn_.ymax;
    // The header's "%f": six decimals.
    const auto limit = [this](int code, double value) {
        char text[400];
        const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
        Group(code, std::string_view(text, static_cast<size_t>(result.ptr - text)));
    };
    const auto corner = [&](std::string_view name, double x, double y) {
        Group(9, name);
        limit(10, x);
        limit(20, y);
    };
    // Release 12 has no unit variable (a reader takes the drawing units as they come, here
    // millimetres); its texts are in the code page named here.
    Group(999, " GKernova-DXF Output");
    Group(0, "SECTION");
    Group(2, "HEADER");
    Group(9, "$ACADVER");
    Group(1, "AC1009");
    Group(9, "$DWGCODEPAGE");
    Group(3, "ANSI_1252");
    corner("$LIMMIN", xmin, ymin);
    corner("$LIMMAX", xmax, ymax);
    corner("$EXTMIN", xmin, ymin);
    corner("$EXTMAX", xmax, ymax);
    Group(0, "ENDSEC");
}

void DxfWriter::WriteTables() {
    struct LineType {
        std::string_view name;
        std::string_view picture;
        std::vector<std::string_view> lengths; // the total length, then the dashes
    };
    static const LineType kLineTypes[] = {
        {"CONTINUOUS", "_____________", {"0.0"}},
        {"DASHED", "_ _ _ _ _ _ _", {"0.375", "0.25", "-0.125"}},
        {"DOTTED", ". . . . . . .", {"0.375", "0.0", "-0.25"}},
        {"CENTER", "_ . _ . _ . _", {"1.0", "0.5", "-0.25", "0.0", "-0.25"}},
    };
    Group(0, "SECTION");
    Group(2, "TABLES");
    Group(0, "TABLE");
    Group(2, "LTYPE");
    Group(70, 4);
    for (const LineType& type : kLineTypes) {
        Group(0, "LTYPE");
        Group(2, type.name);
        Group(70, 64);
        Group(3, type.picture);
        Group(72, 65);
        Group(73, static_cast<int>(type.lengths.size()) - 1);
        Group(40, type.lengths.front());
        for (size_t dash = 1; dash < type.lengths.size(); ++dash)
            Group(49, type.lengths[dash]);
    }
    Group(0, "ENDTAB");

    std::vector<int> named;
    if (layers_)
        for (int index = LayerTable::kFirstLayer; index <= LayerTable::kLastLayer; ++index)
            if (!layers_->entries[static_cast<size_t>(index)].name.empty())
                named.push_back(index);
    Group(0, "TABLE");
    Group(2, "LAYER");
    Group(70, static_cast<int>(named.size()) + 1);
    // Every layer record carries colour 7, black on the white paper, as layer "0" does: the
    // model's layers come back black, whatever colour they show here.
    const auto layerRecord = [this](std::string_view name, std::string_view lineType) {
        Group(0, "LAYER");
        Group(2, name);
        Group(70, 0);
        Group(62, 7);
        Group(6, lineType);
    };
    layerRecord("0", "CONTINUOUS");
    for (const int index : named)
        layerRecord(R12Text(LayerName(index)),
                    DxfStyleLineTypeName(layers_->entries[static_cast<size_t>(index)].style));
    Group(0, "ENDTAB");
    Group(0, "ENDSEC");
}

// ---- The entities ----------------------------------------------------------------------------

void DxfWriter::WriteEntities(GList& list) {
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        if (child->IsDisplayed())
            WriteListed(*child);
}

void DxfWriter::WriteListed(GObject& object) {
    if (const auto* guide = dynamic_cast<const GGuide*>(&object);
        guide && !dynamic_cast<const GCenter*>(guide))
        return;
    if (const auto* point = dynamic_cast<const GPoint*>(&object)) {
        WritePoint(object, point->GetPoint());
        return;
    }
    if (dynamic_cast<const GSegment*>(&object)) {
        WriteObject(object);
        return;
    }
    if (object.HasRole(GObjectRole::DrawnForExport)) {
        WriteDrawn(object);
        return;
    }
    if (object.HasRole(GObjectRole::Plane) || dynamic_cast<GGroup*>(&object))
        WriteEntities(static_cast<GList&>(object));
}

// The object draws its output on the writer's group device in its own frame; what the device
// collected (polylines of the strokes, points of the marks) is written with the object's layer,
// colour and line type, and then dropped. Setting the frame resets what an object's drawing
// leaves in the device's frames; pens leave no trace in what it collects.
void DxfWriter::WriteDrawn(GObject& object) {
    if (!device_ || !device_->Target())
        device_ = std::make_unique<GGroupDevice>();
    GGroupDevice& device = *device_;
    device.SetViewFrame(object.GetChildFrame());
    object.Output(device);
    device.Flush();
    GGroup* collected = device.Target();
    if (!collected)
        return;
    // What the device collects are polylines and points only, which are written without
    // drawing anything on it.
    const GObject* outerSource = styleSource_;
    if (!styleSource_)
        styleSource_ = &object;
    for (GObject* child = collected->FirstChild(); child; child = child->Next())
        WriteListed(*child);
    styleSource_ = outerSource;
    collected->DeleteAll();
}

void DxfWriter::WriteObject(GObject& object) {
    const GeoSeg& contour = object.GetContour();
    if (dynamic_cast<const GLine*>(&object)) {
        WriteLine(object, contour.StartPoint(), contour.EndPoint());
    } else if (dynamic_cast<const GArc*>(&object)) {
        WriteCircleOrArc(object, contour, contour.IsClosed());
    } else if (dynamic_cast<const GPolyline*>(&object)) {
        WritePolyline(object);
    } else {
        WriteLineArc(object);
    }
}

void DxfWriter::WriteCommonGroups(const GObject& object) {
    const GObject& style = styleSource_ ? *styleSource_ : object;
    Group(8, R12Text(LayerName(style.Layer())));
    Group(62, DxfColourNumber(style.GetColour()));
    Group(6, DxfStyleLineTypeName(style.GetLineType()));
}

void DxfWriter::WritePoint(const GObject& object, const GeoVec3& point) {
    const GObject& style = styleSource_ ? *styleSource_ : object;
    Group(0, "POINT");
    Group(8, R12Text(LayerName(style.Layer())));
    Group(62, DxfColourNumber(style.GetColour()));
    Point(10, point);
    GeoBox3Extend(drawn_, point);
}

void DxfWriter::WriteLine(const GObject& object, const GeoVec3& start, const GeoVec3& end) {
    Group(0, "LINE");
    WriteCommonGroups(object);
    Point(10, start);
    Point(11, end);
    GeoBox3Extend(drawn_, start);
    GeoBox3Extend(drawn_, end);
}

// The normal written never points below the drawing plane: an arc seen clockwise from +Z is
// written reversed, as the counter-clockwise arc from its end point to its start point. The
// centre is written in the object coordinates of the normal, which are the world coordinates
// for the normal (0, 0, 1).
void DxfWriter::WriteCircleOrArc(const GObject& object, const GeoSeg& source, bool wholeCircle) {
    GeoSeg arc(source);
    GeoVec3 normal = arc.CarrierPlane().normal;
    if (normal.z < 0.0) {
        arc.Reverse();
        normal = arc.CarrierPlane().normal;
    }
    const GeoAxes frame = DxfOcsToWorld(normal);
    const GeoVec3 centre = arc.Center();
    drawn_ = GeoBox3Union(drawn_, arc.BoundingBox());
    Group(0, wholeCircle ? "CIRCLE" : "ARC");
    WriteCommonGroups(object);
    Point(10, GeoVec3(GeoVec3Dot(centre, frame.xAxis), GeoVec3Dot(centre, frame.yAxis),
                      GeoVec3Dot(centre, frame.zAxis)));
    Point(210, frame.zAxis);
    Real(40, arc.Radius());
    if (wholeCircle)
        return;
    Real(50, AngleDeg(frame, GeoVec3Normalized(arc.StartPoint() - centre)));
    Real(51, AngleDeg(frame, GeoVec3Normalized(arc.EndPoint() - centre)));
}

// Any other curve becomes its run of lines and arcs within the arc-fit tolerance, each piece
// with the object's layer, colour and line type; a whole circle among the pieces is a CIRCLE,
// since an ARC whose two angles are equal reads as nothing in some programs. A curve of which
// nothing could be fitted is named in the report instead of leaving a silent gap.
void DxfWriter::WriteLineArc(const GObject& object) {
    const GeoSeg& contour = object.GetContour();
    const std::vector<GeoSeg> pieces = report_.FitArcs(contour, object.GetName());
    if (pieces.empty()) {
        report_.notApproximated.push_back(object.GetName());
        return;
    }
    for (const GeoSeg& piece : pieces) {
        if (piece.IsCircle())
            WriteCircleOrArc(object, piece, piece.IsClosed());
        else
            WriteLine(object, piece.StartPoint(), piece.EndPoint());
    }
}

void DxfWriter::WritePolyline(const GObject& object) {
    const GeoSeg& contour = object.GetContour();
    std::vector<GeoVec3>& points = polylinePoints_;
    const GeoFlattening flattening = DxfPolylinePoints(contour, points);
    if (flattening.coarsened)
        report_.coarsened.push_back("\"" + object.GetName() + "\" (" + FormatDouble(flattening.tolerance) +
                                    " mm)");
    const bool closed = contour.IsClosed();
    if (closed && points.size() > 1 && GeoVec3Equal(points.back(), points.front()))
        points.pop_back();
    const std::string layer = R12Text(LayerName((styleSource_ ? *styleSource_ : object).Layer()));
    Group(0, "POLYLINE");
    WriteCommonGroups(object);
    Group(66, "1");
    Group(70, closed ? 1 : 0);
    Group(40, "0.0");
    Group(41, "0.0");
    // Every vertex is the same run of groups around its x and y: 0 VERTEX, 8 layer, 10 x, 20 y,
    // 30 0.0. The constant parts are put together once per polyline.
    std::string& lead = vertexLead_;
    lead.assign("  0").append(lineEnd_).append("VERTEX").append(lineEnd_).append("  8").append(lineEnd_);
    lead.append(layer).append(lineEnd_).append(" 10").append(lineEnd_);
    std::string& middle = vertexMiddle_;
    middle.assign(lineEnd_).append(" 20").append(lineEnd_);
    std::string& tail = vertexTail_;
    tail.assign(lineEnd_).append(" 30").append(lineEnd_).append("0.0").append(lineEnd_);
    char number[400];
    for (const GeoVec3& point : points) {
        out_->append(lead);
        out_->append(number, RealText(number, sizeof number, point.x));
        out_->append(middle);
        out_->append(number, RealText(number, sizeof number, point.y));
        out_->append(tail);
        GeoBox3Extend(drawn_, GeoVec3{point.x, point.y, 0.0});
    }
    Group(0, "SEQEND");
    Group(8, layer);
}

namespace {

// The points GeoSegFlattenInto(contour, 2, tolerance) gives for a straight line or a chain of
// straight lines (every member's ends, each joint once, members shorter than gTolerance left
// out), taken from the members themselves instead of from copies of them: a drawn text leaves
// many short polylines, and copying their members cost more than writing them. False, with
// nothing promised in `points`, for a contour of any other kind or one that starts or ends
// within a member; that is flattened as such.
bool StraightRunPoints(const GeoSeg& contour, double tolerance, std::vector<GeoVec3>& points) {
    points.clear();
    constexpr int kRoom = 64;
    GeoVec3 ends[kRoom];
    if (contour.CurveType() != CURVE_COMPOUND) {
        if (!contour.IsLine())
            return false;
        const int count = contour.Polygonize(2, kRoom, ends, tolerance);
        points.assign(ends, ends + std::max(count, 0));
        return true;
    }
    const GeoVrb* compound = GeoSegCompoundCurve(contour);
    if (!compound || compound->IsEmpty() || static_cast<size_t>(compound->pieceCount) >= kFlattenPointCeiling)
        return false;
    for (const std::unique_ptr<GeoKrv>& member : compound->pieces)
        if (member->TypeCode() != CURVE_STRAIGHT)
            return false;
    const double sampling = std::max(std::fabs(tolerance), gTolerance);
    const double fine = GeoFineTolerance();
    const double shift = compound->parameterShift;
    const int first = compound->PieceIndexAt(contour.t0 + shift);
    const int last = compound->PieceIndexAt(contour.t1 + shift);
    for (int i = first; i <= last; ++i) {
        const double start = compound->PieceStart(i);
        const double a = i == first ? contour.t0 + shift - start : 0.0;
        const double b = i == last ? contour.t1 + shift - start : compound->PieceEnd(i) - start;
        if (std::fabs(b - a) <= fine)
            continue;
        if (std::fabs(a) >= fine)
            return false;
        if (b <= gTolerance)
            continue;
        const int count =
            compound->pieces[static_cast<size_t>(i)]->SamplePolyline(2, kRoom, ends, sampling, 0.0, b);
        const int skip = !points.empty() && count > 0 ? 1 : 0;
        points.insert(points.end(), ends + skip, ends + std::max(count, 0));
    }
    return true;
}

} // namespace

GeoFlattening DxfPolylinePoints(const GeoSeg& contour, std::vector<GeoVec3>& points) {
    const double tolerance = std::max(std::fabs(gChordTolerance), gTolerance);
    if (std::isfinite(tolerance) && StraightRunPoints(contour, tolerance, points)) {
        GeoFlattening flattening;
        flattening.tolerance = tolerance;
        flattening.count = points.size();
        return flattening;
    }
    return GeoSegFlattenInto(contour, 2, gChordTolerance, points);
}

// ---- Streams, files and the clipboard -------------------------------------------------------

DxfWriteReport DxfWriteStream(std::FILE* stream, GList& list, const LayerTable* layers,
                              DxfLineEnds lineEnds) {
    DxfWriteReport report;
    if (!stream) {
        report.status = DxfWriteStatus::Failed;
        report.problem = "there is no file to write";
        return report;
    }
    std::string text;
    report = DxfWriter(layers, lineEnds).Write(list, text);
    const size_t written = std::fwrite(text.data(), 1, text.size(), stream);
    const GFileWrite finished = GFinishStream(stream);
    if (written != text.size() || !finished) {
        report.status = DxfWriteStatus::Failed;
        report.problem = finished ? std::string("the file was not written whole") : finished.Message();
    }
    return report;
}

DxfWriteReport GDXF::WriteFile(std::FILE* stream, GList& list, DxfLineEnds lineEnds) const {
    return DxfWriteStream(stream, list, layers_, lineEnds);
}

DxfWriteReport ExchangeExportModel(GKernova& model, const std::string& path,
                                   const std::function<DxfWriteReport(std::FILE*, GRoot&)>& write) {
    GKernovaActivation activation(model);
    DxfWriteReport report;
    GRoot* root = model.LiveRoot();
    if (!root) {
        report.status = DxfWriteStatus::Failed;
        report.problem = "there is no model to write";
        return report;
    }
    const GFileWrite written = GWriteFileAtomically(path, [&](std::FILE* file) {
        report = write(file, *root);
        return report.status != DxfWriteStatus::Failed;
    });
    if (!written) {
        report.status = DxfWriteStatus::Failed;
        report.problem = written.Message();
        return report;
    }
    report.NoteNotDisplayed(*root, &model.Layers());
    return report;
}

DxfWriteReport ExchangeWriteText(std::FILE* file, std::string_view text) {
    DxfWriteReport report;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        report.status = DxfWriteStatus::Failed;
        report.problem = "the file was not written whole";
    }
    return report;
}

DxfWriteReport DxfExportModel(GKernova& model, const std::string& path) {
    return ExchangeExportModel(model, path, [&](std::FILE* file, GRoot& root) {
        return GDXF(&model.Layers()).WriteFile(file, root);
    });
}

DxfWriteReport DxfClipboardText(GKernova& model, GClipboard& clipboard, std::string& out) {
    GKernovaActivation activation(model);
    return DxfWriter(&model.Layers(), DxfLineEnds::Lf).Write(clipboard.List(), out);
}
