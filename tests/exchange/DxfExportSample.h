// The small drawing that the DXF export tests write and read back with our reader and with two
// independent ones: one object of each entity kind the writer makes, at places a reader of the
// dump can picture.
#pragma once

#include <memory>
#include <numbers>
#include <vector>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GEllipse.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/GPolyline.h"
#include "modeler/GKernova.h"

inline constexpr GColour kDxfSampleRed{255, 0, 0, 255};
inline constexpr const char* kDxfSampleUtf8Layer = "Gr\xC3\xB6\xC3\x9F"
                                                   "e \xC3\x98";

// Layer 1 "Top Layer"; the line (0,0)-(10,5) on it, own colour red, line type 2 (dashed).
inline void AddDxfSampleLine(GKernova& model) {
    GKernovaActivation activation(model);
    LayerSet(1, "Top Layer", 0, GColour{});
    auto line = std::make_unique<GLine>(GeoVec3(0, 0, 0), GeoVec3(10, 5, 0), "L");
    line->SetLayer(1);
    line->SetColour(kDxfSampleRed);
    line->SetOwnColourFlag(255);
    line->SetLineType(2);
    model.AddObject(std::move(line));
}

// The curve of the sample's ellipse.
inline GeoSeg DxfSampleEllipse() {
    return GeoSegMakeEllipseXY(60, 0, std::numbers::pi / 6.0, 4, 2);
}

// The line above, then: the circle r 5 about (1,2); the counter-clockwise arc r 3 about (20,0)
// from 0 to 90 degrees; the clockwise arc r 2 about (30,0) from (30,2) to (32,0); the closed
// polyline (40,0) (44,0) (44,3) (40,3); the point (50,1); the ellipse about (60,0) with
// semi-axes 4 and 2, its first axis turned by 30 degrees, on layer 2 "Größe Ø" (a name outside
// ASCII).
inline void AddDxfSample(GKernova& model) {
    AddDxfSampleLine(model);
    GKernovaActivation activation(model);
    const double quarter = std::numbers::pi / 2.0;
    model.AddObject(std::make_unique<GArc>(GeoSegMakeCircle(GeoVec3(1, 2, 0), 5.0), "C"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeArc(GeoVec3(20, 0, 0), 3.0, 0.0, quarter), "A"));
    model.AddObject(std::make_unique<GArc>(GeoSegMakeArc(GeoVec3(30, 0, 0), 2.0, quarter, 0.0), "CW"));
    const std::vector<GeoVec3> corners{GeoVec3(40, 0, 0), GeoVec3(44, 0, 0), GeoVec3(44, 3, 0),
                                       GeoVec3(40, 3, 0), GeoVec3(40, 0, 0)};
    model.AddObject(std::make_unique<GPolyline>(corners, "P"));
    model.AddObject(std::make_unique<GPoint>(GeoVec3(50, 1, 0), "PT"));
    LayerSet(2, kDxfSampleUtf8Layer, 0, GColour{});
    auto ellipse = std::make_unique<GEllipse>(DxfSampleEllipse(), "E");
    ellipse->SetLayer(2);
    model.AddObject(std::move(ellipse));
}
