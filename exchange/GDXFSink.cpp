// The entity sink: the model objects that the DXF reader's entities become.
#include "exchange/GDXFSink.h"

#include <algorithm>
#include <cmath>

#include "drafting/text/GVText.h"
#include "exchange/DxfColours.h"
#include "exchange/GDXF.h"
#include "exchange/GroupFromGeoSegs.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoNrb.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSpline.h"
#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"

namespace {

constexpr int kLineType = 5;
constexpr int kCircleType = 6;
constexpr int kEllipseType = 7;

} // namespace

GeoAxes DxfOcsToWorld(const GeoVec3& extrusion) {
    const GeoVec3 normal = GeoVec3Normalized(extrusion);
    if (GeoVec3Length(normal) == 0.0)
        return GeoAxesInitIdentity();
    const double limit = 1.0 / 64.0;
    const GeoVec3 xAxis = std::fabs(normal.x) < limit && std::fabs(normal.y) < limit
                              ? GeoVec3Normalized(GeoVec3Cross(gUnitY, normal))
                              : GeoVec3Normalized(GeoVec3Cross(gUnitZ, normal));
    const GeoVec3 yAxis = GeoVec3Normalized(GeoVec3Cross(normal, xAxis));
    return GeoAxesFromXY(GeoVec3{0, 0, 0}, xAxis, yAxis);
}

GPen DxfPenFromColour(int colourNumber, int lineType) {
    GPen pen;
    pen.Set(DxfColourToRgb(colourNumber), lineType, 0, GColour{});
    return pen;
}

void GDXF::Append(std::unique_ptr<GObject> object, bool withPen, int lineType, int colour, int layer) {
    if (!target_ || !object)
        return;
    object->NewId(false);
    if (withPen)
        object->SetPen(DxfPenFromColour(colour, lineType));
    object->SetLayer(layer);
    target_->InsertOwnedAfter(std::move(object));
    ++objectsMade_;
}

void GDXF::OnHeader(double, double, double, double, double) {}

void GDXF::OnBlockBegin(std::string_view) {}

void GDXF::OnBlockEnd() {}

void GDXF::AddPoint(const GeoVec3& point, int, int layer) {
    if (target_)
        Append(std::make_unique<GPoint>(point, ""), false, 0, 0, layer);
}

void GDXF::AddLine(const GeoVec3& start, const GeoVec3& end, int lineType, int colour, int layer) {
    if (target_)
        Append(std::make_unique<GLine>(GeoSegMakeLine(start, end), ""), true, lineType, colour, layer);
}

void GDXF::AddArc(const GeoVec3& centre, double radius, double startDeg, double endDeg,
                  const GeoVec3& extrusion, int lineType, int colour, int layer) {
    if (!target_)
        return;
    const GeoAxes frame = DxfOcsToWorld(extrusion);
    const double start = startDeg * (M_PI / 180.0);
    const double end = endDeg * (M_PI / 180.0);
    const double fine = 0.01 * gTolerance;
    GeoSeg curve;
    if (std::fabs(startDeg) < fine && std::fabs(endDeg - 360.0) < fine) {
        curve = GeoSegMakeCircleRadius(centre, radius);
    } else {
        const GeoVec3 startPoint{centre.x + radius * std::cos(start), centre.y + radius * std::sin(start),
                                 centre.z};
        GeoVec3 endPoint{centre.x + radius * std::cos(end), centre.y + radius * std::sin(end), centre.z};
        curve = GeoSegMakeArcCenterStartEndSnap(centre, startPoint, endPoint, gUnitZ);
    }
    Append(std::make_unique<GArc>(ImportedCurveAsStored(curve.TransformedCopy(frame), &report_.notes), ""),
           true, lineType, colour, layer);
}

void GDXF::AddPointChain(std::span<const GeoVec3> points, int lineType, int colour, int layer) {
    if (!target_ || points.size() < 2)
        return;
    if (points.size() == 2)
        Append(std::make_unique<GLine>(GeoSegMakeLine(points[0], points[1]), ""), true, lineType, colour,
               layer);
    else
        Append(std::make_unique<GPolyline>(points, ""), true, lineType, colour, layer);
}

void GDXF::AddSegmentChain(std::span<const GeoSeg> pieces, int lineType, int colour, int layer) {
    if (!target_ || pieces.empty())
        return;
    if (pieces.size() == 1) {
        const GeoSeg& piece = pieces.front();
        switch (piece.CurveType()) {
        case kLineType:
            Append(std::make_unique<GLine>(piece, ""), true, lineType, colour, layer);
            break;
        case kCircleType:
            Append(std::make_unique<GArc>(ImportedCurveAsStored(piece, &report_.notes), ""), true, lineType,
                   colour, layer);
            break;
        case kEllipseType:
            Append(std::make_unique<GEllipse>(ImportedCurveAsStored(piece, &report_.notes), ""), true,
                   lineType, colour, layer);
            break;
        default:
            break;
        }
        return;
    }
    const bool closed = GeoVec3Equal(pieces.back().EndPoint(), pieces.front().StartPoint());
    if (std::any_of(pieces.begin(), pieces.end(),
                    [](const GeoSeg& piece) { return piece.CurveType() == kEllipseType; })) {
        // A path holds lines and arcs only (it fits an ellipse arc by arcs, within the fit's
        // tolerance): a chain of ellipse arcs (a polyline's arcs in a plane seen foreshortened)
        // keeps them as objects of their own, in a group turned counter-clockwise when it closes,
        // as a loop turns its pieces.
        std::vector<GeoSeg> chain(pieces.begin(), pieces.end());
        if (closed && GeoSegMakeCompound(chain).Orientation(gUnitZ) < 0) {
            std::reverse(chain.begin(), chain.end());
            for (GeoSeg& piece : chain) {
                GeoSeg reversed;
                piece.ReversedInto(reversed);
                piece = std::move(reversed);
            }
        }
        Append(GroupFromGeoSegs(chain, &report_.notes), true, lineType, colour, layer);
        return;
    }
    // A chain that closes becomes a loop first, which turns it counter-clockwise; the pieces
    // then move into a plain group, each one object of its own.
    std::unique_ptr<GPath> chain;
    if (closed)
        chain = std::make_unique<GLoop>(pieces, "");
    else
        chain = std::make_unique<GPath>(pieces, "");
    std::unique_ptr<GGroup> group = GroupFromListChildren(*chain, &report_.notes);
    Append(std::move(group), true, lineType, colour, layer);
}

GeoSeg DxfEllipseArc(const GeoVec3& centre, const GeoVec3& majorAxis, double ratio, double start, double end,
                     const GeoVec3& extrusion) {
    const GeoVec3 normal = GeoVec3Normalized(extrusion);
    const GeoVec3 majorPoint = centre + majorAxis;
    const GeoVec3 minorPoint = centre + GeoVec3Cross(normal, majorAxis) * ratio;
    GeoSeg curve = GeoSegMakeEllipse(centre, majorPoint, minorPoint, normal);
    // The kernel measures the ellipse's parameter along its mean radius.
    const double meanRadius = curve.Radius();
    if (std::isfinite(meanRadius) && meanRadius < 0.1 * 1e10 / gTolerance - 0.01 * gTolerance &&
        !(start == 0.0 && end == 2.0 * M_PI)) {
        // The format's ellipse runs counter-clockwise from start to end, at most once round.
        double span = std::fmod(end - start, 2.0 * M_PI);
        if (!(span > 0.0))
            span += 2.0 * M_PI;
        curve.SetInterval(meanRadius * start, meanRadius * (start + span));
    }
    return curve;
}

void GDXF::AddEllipse(const GeoVec3& centre, const GeoVec3& majorAxis, double ratio, double start, double end,
                      const GeoVec3& extrusion, int lineType, int colour, int layer) {
    if (!target_)
        return;
    Append(std::make_unique<GEllipse>(
               ImportedCurveAsStored(DxfEllipseArc(centre, majorAxis, ratio, start, end, extrusion), &report_.notes),
               ""),
           true, lineType, colour, layer);
}

void GDXF::AddSpline(const DxfSplineData& spline, int lineType, int colour, int layer) {
    if (!target_)
        return;
    const size_t count = spline.controlPoints.size();
    const bool weightsMatch = spline.weights.empty() || spline.weights.size() == count;
    GeoSeg curve;
    if (spline.degree >= 1 && count > static_cast<size_t>(spline.degree) &&
        spline.knots.size() == count + static_cast<size_t>(spline.degree) + 1 && weightsMatch) {
        const std::vector<double> weights =
            spline.weights.empty() ? std::vector<double>(count, 1.0) : spline.weights;
        auto nurbs = std::make_unique<GeoNrb>(spline.degree, spline.controlPoints, weights, spline.knots);
        // The curve is defined over its own knot range [k(p), k(n)], where the basis functions
        // add up to one; the knots beyond it (all of them equal in a clamped spline, spread in a
        // periodic one) only shape the ends. The NURBS maps the whole knot vector onto [0, L].
        const double length = nurbs->parameterLength;
        const double first = nurbs->knots.empty() ? 0.0 : nurbs->knots[static_cast<size_t>(spline.degree)];
        const double last = nurbs->knots.empty() ? 1.0 : nurbs->knots[count];
        curve = GeoSeg(first * length, last * length, std::move(nurbs));
    } else if (spline.fitPoints.size() >= 2) {
        curve = GeoSegMakeInterpolatingSpline(spline.fitPoints);
    } else {
        NoteSkipped("SPLINE without usable points");
        return;
    }
    if (!curve.IsValid()) {
        NoteSkipped("SPLINE without usable points");
        return;
    }
    std::vector<GeoSeg> pieces = GeoSegFitArcs(curve, gArcFitTolerance, true);
    Append(GroupFromGeoSegs(pieces, &report_.notes), true, lineType, colour, layer);
}

void GDXF::AddFace(std::string_view kind, std::span<const GeoVec3>, int, int) {
    NoteSkipped(kind);
}

void GDXF::AddText(const DxfTextData& text, int colour, int layer) {
    if (!target_)
        return;
    // A text without characters shows nothing in the file's program; here it would be an empty
    // text drawn as a marker.
    if (text.text.empty()) {
        NoteSkipped(text.kind + " without text");
        return;
    }
    // The rotation is the text's direction; its fixed glyph angle keeps the same direction within
    // one turn, so that a text later laid along a path stands as the file wrote it.
    const double rotation = std::fmod(text.rotationDeg, 360.0) * (M_PI / 180.0);
    GVFont font = GVTextDefaultFont();
    font.height = static_cast<float>(text.height);
    font.scalex = static_cast<float>(text.widthFactor);
    font.spacex = 0.0f;
    font.slant = 0.0f;
    font.tangle = static_cast<float>(rotation);
    font.bold = false;
    font.alignh = text.horizontalAlignment;
    font.alignv = text.verticalAlignment;
    auto object = std::make_unique<GVText>(font, GeoAxesFromAngle(text.position, rotation), text.text, "");
    if (text.fitLength > 0.0) {
        // Between two points: the text as laid out in the font is scaled to run their distance,
        // its characters widened alone (fitted) or its height with them (aligned).
        object->LayoutLines();
        const std::vector<float>& widths = object->LineWidths();
        const double natural = widths.empty() ? 0.0 : *std::max_element(widths.begin(), widths.end());
        if (natural > 0.0 && std::isfinite(natural)) {
            const double factor = text.fitLength / natural;
            if (text.fitKeepsHeight)
                font.scalex = static_cast<float>(text.widthFactor * factor);
            else
                font.height = static_cast<float>(text.height * factor);
            object->SetFont(font);
        }
    }
    // The text lies in the drawing plane; its strokes are drawn solid in the entity's colour.
    Append(std::move(object), true, 1, colour, layer);
}
