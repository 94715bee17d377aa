// A text dump of the objects an import made, for comparing a read with what it should give: one
// line per object, groups with their children indented, numbers with four decimals whatever the
// locale.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

#include "kernel/GeoEll.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "tests/exchange/ExchangeTextMutation.h"

// Four decimals with '.'; a value that rounds to zero is "0.0000".
inline std::string DumpNumber(double value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value) < 5e-5 ? 0.0 : value,
                                      std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

inline std::string DumpPoint(const GeoVec3& p) {
    return "(" + DumpNumber(p.x) + "," + DumpNumber(p.y) + ")";
}

// Kind, name and the points that fix the object: a curve's start, middle and end, an arc's
// centre and radius, an ellipse's centre and semi-axes.
inline void Dump(GObject& object, int depth, std::string& out) {
    out.append(static_cast<size_t>(2 * depth), ' ');
    if (auto* group = dynamic_cast<GGroup*>(&object)) {
        out += "group " + group->GetName() + "\n";
        for (GObject* child : ChildObjects(*group))
            Dump(*child, depth + 1, out);
        return;
    }
    if (auto* polyline = dynamic_cast<GPolyline*>(&object)) {
        out += "polyline " + polyline->GetName();
        for (const GeoVec3& p : polyline->GetVertices())
            out += " " + DumpPoint(p);
    } else if (auto* arc = dynamic_cast<GArc*>(&object)) {
        const GeoSeg& s = arc->GetContour();
        out += "arc " + arc->GetName() + " c" + DumpPoint(s.Center()) + " r" + DumpNumber(s.Radius()) + " " +
               DumpPoint(s.StartPoint()) + " mid" + DumpPoint(s.MidPoint()) + " " + DumpPoint(s.EndPoint());
    } else if (auto* ellipse = dynamic_cast<GEllipse*>(&object)) {
        const GeoSeg& s = ellipse->GetContour();
        const auto& curve = static_cast<const GeoEll&>(s.Curve());
        out += "ellipse " + ellipse->GetName() + " c" + DumpPoint(s.Center()) + " a" +
               DumpNumber(curve.SemiAxisA()) + " b" + DumpNumber(curve.SemiAxisB()) + " " +
               DumpPoint(s.StartPoint()) + " mid" + DumpPoint(s.MidPoint()) + " " + DumpPoint(s.EndPoint());
    } else if (auto* line = dynamic_cast<GLine*>(&object)) {
        out += "line " + line->GetName() + " " + DumpPoint(line->StartPoint()) + " " +
               DumpPoint(line->EndPoint());
    } else if (auto* bezier = dynamic_cast<GBezier*>(&object)) {
        out += "bezier " + bezier->GetName() + " " + DumpPoint(bezier->StartPoint()) + " mid" +
               DumpPoint(bezier->GetContour().MidPoint()) + " " + DumpPoint(bezier->EndPoint());
    } else if (auto* point = dynamic_cast<GPoint*>(&object)) {
        out += "point " + point->GetName() + " " + DumpPoint(point->GetPoint());
    } else {
        out += "other " + object.GetName();
    }
    out += "\n";
}

inline std::string DumpChildren(GObject& list) {
    std::string out;
    for (GObject* child : ChildObjects(list))
        Dump(*child, 0, out);
    return out;
}
