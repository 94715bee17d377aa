// Helpers of the dimension tests: a plain dimension that exposes the base's own points and kind
// word, and a device that records the end marks, segments and markers it is given.
#pragma once

#include <memory>
#include <vector>

#include "drafting/dimensions/GDimen.h"
#include "kernel/GeoSeg.h"
#include "model/GDevice.h"
#include "model/ProgramOptions.h"
#include "tests/modeler/ModelerTestSupport.h"

// The base alone: the kinds' measured data are set straight into it.
class PlainDimension : public GDimen {
public:
    PlainDimension() = default;
    PlainDimension(const PlainDimension& other) = default;
    std::unique_ptr<GObject> Clone() const override { return std::make_unique<PlainDimension>(*this); }

    void SetCentre(const GeoVec3& centre) {
        centre_ = centre;
        geometryValid_ = false;
    }
    void SetLegAngles(double first, double second) {
        legAngle1_ = first;
        legAngle2_ = second;
        geometryValid_ = false;
    }
    void SetMarks(const GeoVec3& first, const GeoVec3& second) {
        mark1_ = first;
        mark2_ = second;
        geometryValid_ = false;
    }
    void SetDimAngle(double angle) {
        dimAngle_ = angle;
        geometryValid_ = false;
    }
    DimText& MutableText() { return text_; }
};

struct RecordedEndMark {
    GeoVec3 tip;
    GeoVec3 vector;
    int type = 0;
};

// Records the end marks and segments; lines and polylines (the text strokes) are counted.
class RecordingDevice : public GDevice {
public:
    std::vector<RecordedEndMark> endMarks;
    std::vector<GeoSeg> segments;
    std::vector<GeoVec3> markers;
    int lineSteps = 0;

    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override { ++lineSteps; }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawEndMark(const GeoVec3& tip, const GeoVec3& vector, int type, const GeoAxes&) override {
        endMarks.push_back({tip, vector, type});
    }
    void DrawSegment(const GeoSeg& segment) override {
        segments.push_back(segment);
        GDevice::DrawSegment(segment);
    }
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }
};
