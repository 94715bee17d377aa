// The group device: an output device that records what is drawn on it as model objects (every
// run of connected strokes a polyline, every point mark a point) in a group of its own, so that
// texts, dimensions, hatches and frames can be flattened into plain geometry for export and
// machining.
#pragma once

#include <vector>

#include "model/GDevice.h"
#include "model/GGroup.h"

// Usage: construct, set the view frame to the frame of the object to flatten, draw the object,
// Flush, then take Target()'s children (the device itself can stand for a list, since the
// target group is its child). Points are recorded exactly as given: MoveTo and point marks at
// z = 0, LineTo with its own z. A run is emitted as a polyline at the latest when it reaches
// kRunLimit points; the next polyline starts with the last point of the previous one, so the
// pieces join. Pen changes leave no trace. Points still pending when the device is destroyed
// without Flush are lost.
class GGroupDevice : public GGroup, public GDevice {
public:
    static constexpr int kRunLimit = 256;

    GGroupDevice();
    ~GGroupDevice() override;

    // The group that receives the collected objects; null when it is no longer the device's
    // child (then point marks and runs are dropped).
    GGroup* Target() const;
    // Emits the pending run as one polyline (a run of one point gives a polyline of one vertex).
    void Flush();
    int PendingCount() const { return static_cast<int>(pending.size()); }

    // ---- Primitives ------------------------------------------------------------------------
    void MoveTo(const GeoVec3& point) override;
    void LineTo(const GeoVec3& point) override;
    void DrawPointMark(const GeoVec3& point) override;
    // Dots are no geometry.
    void DrawPixel(const GeoVec3&) override {}

    // ---- The group part --------------------------------------------------------------------
    // A new device with the whole device state, a copy of the pending run and a clone of the
    // target group.
    std::unique_ptr<GObject> Clone() const override;
    // "GroupDevice".
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    GGroupDevice(const GGroupDevice& other);

private:
    GGroup* target = nullptr; // owned through the child list
    std::vector<GeoVec3> pending;
};
