// A drawing with one milling operation, for the tests that generate its program.
#pragma once

#include <memory>

#include "app/document/QuillmarDoc.h"
#include "cnc/GCNCMill.h"
#include "model/GLine.h"
#include "model/GPlane.h"

// A milling operation of the 50 x 30 outline in the base plane.
inline void AddMilling(QuillmarDoc& document) {
    GKernovaActivation active(document);
    document.BeginChange();
    auto* set =
        static_cast<GCNCMill*>(document.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("mill")));
    CNCMachiningParams& p = set->params;
    p.roughTool.number = 3;
    p.roughTool.name = "Mill6";
    p.roughTool.dia = 6.0;
    p.roughTool.rev = 12000.0;
    p.roughTool.feedxy = 10.0;
    p.roughTool.feedz = 5.0;
    p.pathType = CNCPathOutside;
    p.rough.depth = 2.0;
    p.rough.stepz = 1.0;
    set->SetFlags(GOF_UNIT, true);
    const GeoVec3 corners[] = {{0, 0, 0}, {50, 0, 0}, {50, 30, 0}, {0, 30, 0}};
    for (int i = 0; i < 4; ++i)
        set->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    document.SetModified(true);
}
