// The edge stage the chamfer tests give a milling set: a V-shaped tool "V" and the tool that
// milled the contour before it.
#pragma once

#include <optional>

#include "cncconfig/CNCMachiningParams.h"
#include "cncconfig/CNCUndefined.h"

// What the chamfer is cut with.
struct VToolChamfer {
    int number = 5;
    double diameter = 10.0;
    double angle = 90.0; // the cone's full angle (degrees)
    double tip = 0.0;    // the flat tip's diameter
    double width = 1.0;  // the chamfer's width and height
    double height = 1.0;
};

// A chamfer cut bottom-up in lateral steps of 0.25 with the V tool, after the contour was milled
// with an end mill of `endMill` (its other values as the set has them), or with none known: an
// edge-only set, roughing off and its diameter undefined.
inline void SetVToolChamfer(CNCMachiningParams& p, const VToolChamfer& chamfer, std::optional<double> endMill) {
    p.edgeToolOn = true;
    p.edgeTool = p.roughTool;
    p.edgeTool.type = CNCToolChamfer;
    p.edgeTool.number = chamfer.number;
    p.edgeTool.name = "V";
    p.edgeTool.dia = chamfer.diameter;
    p.edgeTool.angle = chamfer.angle;
    p.edgeTool.tip = chamfer.tip;
    p.edgeType = 1;
    p.edge.radius = chamfer.width;
    p.edge.chamz = chamfer.height;
    p.edge.stepxy = 0.25;
    p.edge.dirz = 2;
    if (endMill) {
        p.roughTool.dia = *endMill;
    } else {
        p.roughToolOn = false;
        p.roughOn = false;
        p.roughTool.dia = CNCUndefined;
    }
}
