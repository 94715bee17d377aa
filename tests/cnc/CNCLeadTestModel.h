// A CNC model for the lead tests: a milling set whose one contour is a circle about the origin
// (counter-clockwise), cut inside it with a 6 mm end mill, and the errors its user interface
// would have shown.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"

class LeadTestModel : public GCNCKernova {
public:
    void ReportError(int code, const std::string& text) override { errors.emplace_back(code, text); }

    // An empty milling set with a 6 mm tool cutting 4 deep in steps of 2 on the given side.
    GCNCMill& AddMillSet(int pathType) { return AddMill6Set(*BasePlane(), "mill", pathType, 4.0, 2.0); }

    // The milling set with the circle of the radius as its contour, cut inside by default.
    GCNCMill& AddCircleSet(double radius, int pathType = CNCPathInside) {
        GCNCMill& set = AddMillSet(pathType);
        set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({0, 0, 0}, radius), "circle"));
        return set;
    }

    // A lead of the class placed into the set at the point (rebuilt there).
    template <class Lead> Lead& AddLead(GCNCSet& set, const GeoVec3& at) {
        auto* lead = static_cast<Lead*>(set.InsertOwnedAfter(std::make_unique<Lead>()));
        lead->position = at;
        lead->Rebuild();
        return *lead;
    }

    // A milling lead at the point with the lead-in, the lead-out (when `exitOn`) and the overlap
    // given, rebuilt there.
    struct MillLeadShape {
        double lenIn = 0.0;
        double offIn = 0.0;
        bool exitOn = false;
        double overlap = 0.0;
        double lenOut = 0.0;
        double offOut = 0.0;
    };
    GCNCMillLead& AddMillLead(GCNCSet& set, const GeoVec3& at, const MillLeadShape& shape) {
        GCNCMillLead& lead = AddLead<GCNCMillLead>(set, at);
        lead.lenIn = shape.lenIn;
        lead.offIn = shape.offIn;
        lead.exitOn = shape.exitOn;
        lead.overlap = shape.overlap;
        lead.lenOut = shape.lenOut;
        lead.offOut = shape.offOut;
        lead.Rebuild();
        return lead;
    }

    std::vector<std::pair<int, std::string>> errors;
};
