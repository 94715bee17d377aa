// Reading DXF text the way the program does (into a detached group under a model's layers) and
// writing what came out as lines of text that a test compares: one line per object with its
// class, geometry (4 decimals), own colour, line type and layer name.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "drafting/text/GVText.h"
#include "exchange/DxfImport.h"
#include "kernel/GeoSeg.h"
#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "modeler/GKernova.h"
#include "tests/support/SourceTree.h"

inline std::string DxfFixtureText(std::string_view name) {
    std::ifstream file(SourceTreePath("tests/fixtures/exchange") + "/" + std::string(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Four decimals with a '.' whatever the process's locale, so that dumps made under different
// numeric conventions compare; -0.0000 and 0.0000 are one value to a reader of the dump.
inline std::string DxfNumberText(double value) {
    if (std::fabs(value) < 5e-5)
        value = 0.0;
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    return std::string(text, result.ptr);
}

inline std::string DxfPointText(const GeoVec3& point) {
    return "(" + DxfNumberText(point.x) + "," + DxfNumberText(point.y) + "," + DxfNumberText(point.z) + ")";
}

inline void DxfDumpObject(const GObject& object, const LayerTable& layers, int depth, std::string& out) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    const GPen& pen = object.Pen();
    char style[96];
    std::snprintf(style, sizeof style, " colour %d,%d,%d,%d lt %d layer \"%s\"", pen.colour.r, pen.colour.g,
                  pen.colour.b, pen.colour.flag, pen.LineType(),
                  LayerTable::IsUsableIndex(object.Layer())
                      ? layers.entries[static_cast<size_t>(object.Layer())].name.c_str()
                      : "");
    if (const auto* polyline = dynamic_cast<const GPolyline*>(&object)) {
        line += "GPolyline";
        for (const GeoVec3& vertex : polyline->GetVertices())
            line += " " + DxfPointText(vertex);
    } else if (dynamic_cast<const GLine*>(&object)) {
        line += "GLine " + DxfPointText(object.GetContour().StartPoint()) + "-" +
                DxfPointText(object.GetContour().EndPoint());
    } else if (dynamic_cast<const GArc*>(&object)) {
        const GeoSeg& arc = object.GetContour();
        line += "GArc c " + DxfPointText(arc.Center()) + " r " + DxfNumberText(arc.Radius()) + " " +
                DxfPointText(arc.StartPoint()) + "-" + DxfPointText(arc.EndPoint()) + " mid " +
                DxfPointText(arc.MidPoint());
    } else if (dynamic_cast<const GEllipse*>(&object)) {
        const GeoSeg& ellipse = object.GetContour();
        line += "GEllipse c " + DxfPointText(ellipse.Center()) + " " + DxfPointText(ellipse.StartPoint()) +
                "-" + DxfPointText(ellipse.EndPoint()) + " mid " + DxfPointText(ellipse.MidPoint());
    } else if (const auto* point = dynamic_cast<const GPoint*>(&object)) {
        line += "GPoint " + DxfPointText(point->GetPoint());
    } else if (const auto* text = dynamic_cast<const GVText*>(&object)) {
        line += "GVText \"" + text->GetText() + "\" at " + DxfPointText(text->Frame().origin) + " h " +
                DxfNumberText(text->GetFont()->height);
    } else if (dynamic_cast<const GGroup*>(&object)) {
        line += "GGroup";
    } else {
        line += "other";
    }
    out += line + style + "\n";
    if (const auto* list = dynamic_cast<const GList*>(&object))
        for (const GObject* child = list->FirstChild(); child; child = child->Next())
            DxfDumpObject(*child, layers, depth + 1, out);
}

// Every point of every object below the list is finite.
inline bool AllFinite(const GObject& object) {
    if (const auto* list = dynamic_cast<const GList*>(&object)) {
        for (const GObject* child = list->FirstChild(); child; child = child->Next())
            if (!AllFinite(*child))
                return false;
        return true;
    }
    if (const auto* point = dynamic_cast<const GPoint*>(&object))
        return std::isfinite(point->GetPoint().x) && std::isfinite(point->GetPoint().y) &&
               std::isfinite(point->GetPoint().z);
    const GeoSeg& contour = object.GetContour();
    for (const GeoVec3& end : {contour.StartPoint(), contour.EndPoint()})
        if (!std::isfinite(end.x) || !std::isfinite(end.y) || !std::isfinite(end.z))
            return false;
    return true;
}

// The read of the text into a detached group under a fresh model's layers.
struct DxfTestRead {
    GKernova model;
    DxfDetachedRead read;

    explicit DxfTestRead(std::string_view text, const DxfReadOptions& options = {}) {
        GKernovaActivation activation(model);
        read = DxfReadDetached(model, text, options);
    }
    GGroup& Group() { return *read.group; }
    const DxfReadReport& Report() const { return read.report; }
    // The dump of the group's children (the group itself left out).
    std::string Dump() const {
        std::string out;
        if (!read.group)
            return out;
        for (const GObject* child = read.group->FirstChild(); child; child = child->Next())
            DxfDumpObject(*child, read.layers, 0, out);
        return out;
    }
};
