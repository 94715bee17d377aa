// The SVG export.
#include "exchange/SvgWriter.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>
#include <vector>

#include "kernel/GBox2.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegApproximate.h"
#include "model/GGroup.h"
#include "model/GGroupDevice.h"
#include "model/GGuide.h"
#include "model/GList.h"
#include "model/GPath.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "modeler/GClipboard.h"
#include "modeler/GKernova.h"

namespace {

constexpr int kLineType = 5;
constexpr int kCircleType = 6;

// One UTF-8 character at `at` (moved past it); U+FFFD for a byte that starts no valid sequence.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}

class SvgWriter {
public:
    SvgWriter(DxfLineEnds lineEnds, std::string& out)
        : lineEnd_(lineEnds == DxfLineEnds::CrLf ? "\r\n" : "\n"), out_(out) {}

    // The canvas is the box of the strokes written: the list is written once to find it (and
    // the text of that pass dropped), then again on the canvas. Joins are round, so that no
    // stroke reaches further than half its width from its curve.
    void Document(GList& list) {
        const size_t start = out_.size();
        drawn_ = GeoBox3Empty();
        Group(list);
        out_.resize(start);
        // The second pass asks for the same fits in the same order.
        nextFit_ = 0;
        const GeoBox3 box = drawn_;
        const bool empty = GeoBox3IsEmpty(box);
        if (!empty) {
            xmin_ = box.xmin;
            ymax_ = box.ymax;
        }
        const double w = empty ? 0.0 : box.xmax - box.xmin;
        const double h = empty ? 0.0 : box.ymax - box.ymin;
        out_ += "<svg width=\"";
        Number(w);
        out_ += "mm\" height=\"";
        Number(h);
        out_ += "mm\" viewBox =\"";
        Number(0);
        out_ += ' ';
        Number(0);
        out_ += ' ';
        Number(w);
        out_ += ' ';
        Number(h);
        out_ += "\" stroke-linejoin=\"round\" xmlns=\"http://www.w3.org/2000/svg\"> ";
        out_ += lineEnd_;
        Group(list);
        out_ += "</svg>";
    }

private:
    void Number(double value) {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value,
                                          std::chars_format::fixed, 6);
        out_.append(buffer, result.ptr);
    }

    void Point(const GeoVec3& p) {
        Number(p.x - xmin_);
        out_ += ' ';
        Number(ymax_ - p.y);
    }

    void Attribute(std::string_view name, double value) {
        out_ += name;
        out_ += "=\"";
        Number(value);
        out_ += "\" ";
    }

    void Stroke(const GPen& pen, bool fillNone) {
        out_ += "stroke=\"" + PenRgbText(pen) + "\" stroke-width=\"";
        Number(PenStrokeWidth(pen));
        out_ += fillNone ? "\" fill=\"none\" " : "\" ";
        out_ += PenDashArrayText(pen);
        out_ += "/>";
        out_ += lineEnd_;
    }

    void Group(GList& list) {
        out_ += "<g id=\"" + SvgIdFromName(list.GetName()) + "\">";
        out_ += lineEnd_;
        for (GObject* child = list.FirstChild(); child; child = child->Next())
            Child(*child);
        out_ += "</g>";
        out_ += lineEnd_;
    }

    void Child(GObject& object) {
        if (!object.IsDisplayed())
            return;
        if (const auto* guide = dynamic_cast<const GGuide*>(&object);
            guide && !dynamic_cast<const GCenter*>(guide))
            return;
        if (object.HasRole(GObjectRole::DrawnForExport)) {
            // Texts, dimensions, hatches and frames: the polylines they draw.
            GGroupDevice device;
            device.SetViewFrame(object.GetChildFrame());
            object.Output(device);
            device.Flush();
            Group(device);
            return;
        }
        if (auto* path = dynamic_cast<GPath*>(&object)) {
            // Paths, loops and areas: one element per contour of the region, each with the
            // path's pen and name, rather than the generated curves they hold.
            path->UpdateForOutput();
            const GeoBer& region = path->GetRegion();
            for (unsigned i = 0; i < region.Count(); ++i)
                Element(region.segments[i], object.Pen(), object.GetName());
            return;
        }
        if (auto* curve = dynamic_cast<GSegment*>(&object)) {
            Element(curve->GetContour(), object.Pen(), object.GetName());
            return;
        }
        if (object.HasRole(GObjectRole::Plane) || dynamic_cast<GGroup*>(&object))
            Group(static_cast<GList&>(object));
    }

    // The box of a circular arc: its ends and the points of its circle at a quarter turn it
    // passes.
    static void ExtendByArc(GeoBox3& box, const GeoSeg& arc) {
        const GeoVec3 c = arc.Center();
        const double r = arc.Radius();
        const GeoVec3 s = arc.StartPoint();
        GeoBox3Extend(box, s);
        GeoBox3Extend(box, arc.EndPoint());
        const double sense = arc.CarrierPlane().normal.z < 0.0 ? -1.0 : 1.0;
        const double sweep = arc.IsClosed() ? 2.0 * std::numbers::pi : arc.Length() / r;
        const double a0 = std::atan2(s.y - c.y, s.x - c.x);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double a = 0.5 * std::numbers::pi * quarter;
            const double turn = std::remainder(sense * (a - a0), 2.0 * std::numbers::pi);
            if ((turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn) <= sweep)
                GeoBox3Extend(box, {c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0});
        }
    }

    // The box of the pieces as the element writes them: lines, arcs, and other curves fitted to
    // them.
    void ExtendByPieces(GeoBox3& box, const GeoSeg& segment) {
        if (!segment.IsValid())
            return;
        if (segment.CurveType() == kLineType) {
            GeoBox3Extend(box, segment.StartPoint());
            GeoBox3Extend(box, segment.EndPoint());
        } else if (segment.CurveType() == kCircleType) {
            ExtendByArc(box, segment);
        } else {
            GeoBox3Extend(box, segment.StartPoint());
            for (const GeoSeg& piece : segment.Explode()) {
                if (piece.CurveType() == kLineType || piece.CurveType() == kCircleType) {
                    ExtendByPieces(box, piece);
                    continue;
                }
                for (const GeoSeg& fitted : Fitted(piece))
                    if (fitted.CurveType() == kLineType || fitted.CurveType() == kCircleType)
                        ExtendByPieces(box, fitted);
            }
        }
    }

    // The lines and arcs fitted to a free-form piece. A fit may take long (a curve far larger than
    // its tolerance is fitted again and again at coarser ones), and the document's two passes
    // each ask for it twice, for the element's box and for its path, always in the same order:
    // so every fit is kept in the order of the first asks and given again to the next asks of
    // the same piece.
    const std::vector<GeoSeg>& Fitted(const GeoSeg& piece) {
        const auto same = [&piece](const Fit& fit) {
            return fit.type == piece.CurveType() && fit.start == piece.StartPoint() &&
                   fit.end == piece.EndPoint();
        };
        if (nextFit_ < fits_.size() && same(fits_[nextFit_]))
            return fits_[nextFit_++].pieces;
        Fit fit{piece.CurveType(), piece.StartPoint(), piece.EndPoint(), report_.FitArcs(piece, name_)};
        if (nextFit_ != fits_.size()) {
            // Asked out of the kept order: fitted anew and not kept.
            passing_ = std::move(fit.pieces);
            return passing_;
        }
        fits_.push_back(std::move(fit));
        return fits_[nextFit_++].pieces;
    }

    void Element(const GeoSeg& segment, const GPen& pen, const std::string& name) {
        name_ = name;
        GeoBox3 box = GeoBox3Empty();
        const size_t firstFit = nextFit_;
        ExtendByPieces(box, segment);
        // The path asks for the fits the box took.
        nextFit_ = firstFit;
        if (!GeoBox3IsEmpty(box))
            drawn_ = GeoBox3Union(drawn_, GeoBox3Grown(box, 0.5 * PenStrokeWidth(pen)));
        const std::string id = SvgIdFromName(name);
        if (segment.CurveType() == kLineType) {
            out_ += "<line  id=\"" + id + "\" ";
            const GeoVec3 s = segment.StartPoint();
            const GeoVec3 e = segment.EndPoint();
            Attribute("x1", s.x - xmin_);
            Attribute("y1", ymax_ - s.y);
            Attribute("x2", e.x - xmin_);
            Attribute("y2", ymax_ - e.y);
            Stroke(pen, false);
        } else if (segment.CurveType() == kCircleType && segment.IsClosed()) {
            out_ += "<circle id=\"" + id + "\" ";
            const GeoVec3 c = segment.Center();
            Attribute("cx", c.x - xmin_);
            Attribute("cy", ymax_ - c.y);
            Attribute("r", segment.Radius());
            Stroke(pen, true);
        } else {
            Path(segment, pen, id);
        }
    }

    void Arc(const GeoSeg& arc, const GeoVec3& end, bool large) {
        const double r = arc.Radius();
        out_ += " A ";
        Number(r);
        out_ += ' ';
        Number(r);
        out_ += ' ';
        Number(0);
        out_ += large ? " 1 " : " 0 ";
        // Clockwise in the model (normal below the plane) is clockwise on the screen too, where
        // y points down, and that is SVG's positive sweep.
        out_ += arc.CarrierPlane().normal.z < 0.0 ? "1 " : "0 ";
        Point(end);
    }

    void Piece(const GeoSeg& piece) {
        if (piece.CurveType() == kLineType) {
            out_ += " L ";
            Point(piece.EndPoint());
        } else if (piece.CurveType() == kCircleType) {
            if (piece.IsClosed()) {
                // A whole circle has equal ends, which SVG reads as no arc: two halves.
                Arc(piece, piece.PointAt(0.5 * (piece.t0 + piece.t1)), false);
                Arc(piece, piece.EndPoint(), false);
            } else {
                Arc(piece, piece.EndPoint(), piece.Length() > std::numbers::pi * piece.Radius());
            }
        } else {
            for (const GeoSeg& fitted : Fitted(piece))
                if (fitted.CurveType() == kLineType || fitted.CurveType() == kCircleType)
                    Piece(fitted);
        }
    }

    void Path(const GeoSeg& segment, const GPen& pen, const std::string& id) {
        if (!segment.IsValid())
            return;
        out_ += "<path id=\"" + id + "\" d=\" M ";
        Point(segment.StartPoint());
        for (const GeoSeg& piece : segment.Explode())
            Piece(piece);
        if (segment.IsClosed())
            out_ += "Z";
        out_ += "\" ";
        Stroke(pen, true);
    }

    std::string_view lineEnd_;
    std::string& out_;
    double xmin_ = 0.0;
    double ymax_ = 0.0;
    GeoBox3 drawn_ = GeoBox3Empty(); // of the strokes written so far, in the model
    std::string name_;               // of the element being written
    DxfWriteReport report_;
    struct Fit {
        int type;
        GeoVec3 start;
        GeoVec3 end;
        std::vector<GeoSeg> pieces;
    };
    std::deque<Fit> fits_;        // every fit, in the order first asked for (kept in place)
    size_t nextFit_ = 0;          // the fit the next ask is expected to want
    std::vector<GeoSeg> passing_; // a fit asked for out of that order

public:
    const DxfWriteReport& Report() const { return report_; }
};

} // namespace

std::string SvgIdFromName(std::string_view name) {
    std::string id;
    size_t at = 0;
    while (at < name.size()) {
        const char32_t c = NextCodePoint(name, at);
        switch (c) {
        case U'Ä':
            id += "Ae";
            break;
        case U'Ö':
            id += "Oe";
            break;
        case U'Ü':
            id += "Ue";
            break;
        case U'ä':
            id += "ae";
            break;
        case U'ö':
            id += "oe";
            break;
        case U'ü':
            id += "ue";
            break;
        case U'ß':
            id += "ss";
            break;
        case U'&':
            id += "&amp;";
            break;
        case U'<':
            id += "&lt;";
            break;
        case U'>':
            id += "&gt;";
            break;
        case U'"':
            id += "&quot;";
            break;
        case U'\'':
            id += "&apos;";
            break;
        default:
            if (c >= 0x20 && c < 0x7F)
                id += static_cast<char>(c);
            else
                id += "&#" +
                      std::to_string(c < 0x20 || c == 0x7F || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF
                                         ? char32_t{0xFFFD}
                                         : c) +
                      ";";
            break;
        }
    }
    return id;
}

std::string PenRgbText(const GPen& pen) {
    return "rgb(" + std::to_string(pen.colour.r) + "," + std::to_string(pen.colour.g) + "," +
           std::to_string(pen.colour.b) + ")";
}

float PenStrokeWidth(const GPen& pen) {
    static constexpr float kWidths[] = {1.0f, 0.13f, 0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f, 1.4f, 2.0f};
    const uint32_t index = (pen.style & GPen::kLineWidthMask) >> 3;
    return index < std::size(kWidths) ? kWidths[index] : 1.0f;
}

std::string_view PenDashArrayText(const GPen& pen) {
    switch (pen.style & GPen::kLineTypeMask) {
    case 2:
        return "stroke-dasharray=\"15, 5\"";
    case 3:
        return "stroke-dasharray=\"5, 5\"";
    case 4:
        return "stroke-dasharray=\"20, 10, 5, 10\"";
    default:
        return "";
    }
}

DxfWriteReport SvgWriteList(GList& list, DxfLineEnds lineEnds, std::string& out) {
    SvgWriter writer(lineEnds, out);
    writer.Document(list);
    return writer.Report();
}

DxfWriteReport SvgExportModel(GKernova& model, const std::string& path) {
    return ExchangeExportModel(model, path, [](std::FILE* file, GRoot& root) {
        std::string text;
        const DxfWriteReport fitted = SvgWriteList(root, DxfLineEnds::CrLf, text);
        DxfWriteReport report = ExchangeWriteText(file, text);
        report.coarsened = fitted.coarsened;
        return report;
    });
}

DxfWriteReport SvgClipboardText(GKernova& model, GClipboard& clipboard, std::string& out) {
    GKernovaActivation activation(model);
    return SvgWriteList(clipboard.List(), DxfLineEnds::Lf, out);
}
