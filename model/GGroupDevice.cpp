// The group device: stroke runs into polylines, point marks into points.
#include "model/GGroupDevice.h"

#include "model/GPoint.h"
#include "model/GPolyline.h"

// Collects strokes in a pending run and turns each run into a polyline appended to a target group,
// which is the device's own child. MoveTo ends the previous run and starts the next, LineTo
// extends it, and point marks go straight to the target without ending the run. The last run
// reaches the target only through a final Flush.
GGroupDevice::GGroupDevice() : GGroup({}, true) {
    auto group = std::make_unique<GGroup>(std::string_view{}, true);
    target = group.get();
    InsertOwnedAfter(std::move(group));
}

GGroupDevice::GGroupDevice(const GGroupDevice& other) : GGroup(other), GDevice(), pending(other.pending) {
    promptText = other.promptText;
    infoText = other.infoText;
    infoTextX = other.infoTextX;
    infoTextY = other.infoTextY;
    modelFrame = other.modelFrame;
    auxFrame = other.auxFrame;
    viewFrame = other.viewFrame;
    cursorPoint = other.cursorPoint;
    markUnit = other.markUnit;
    screenScale = other.screenScale;
    pickRadius = other.pickRadius;
    chordTolerance = other.chordTolerance;
    gridSpacing = other.gridSpacing;
    gridType = other.gridType;
    gridSnap = other.gridSnap;
    interactionMode = other.interactionMode;
    modifierKeys = other.modifierKeys;
    pen = other.pen;
    // The modeler link is not copied: a modeler points at one device only.
    if (const GGroup* otherTarget = other.Target()) {
        // The base copy brings no children, so the target is cloned here; without a live target
        // the pointer stays null and the copy drops its output.
        std::unique_ptr<GObject> copy = otherTarget->Clone();
        target = static_cast<GGroup*>(copy.get());
        InsertOwnedAfter(std::move(copy));
    }
}

GGroupDevice::~GGroupDevice() = default;

std::unique_ptr<GObject> GGroupDevice::Clone() const {
    return std::unique_ptr<GObject>(new GGroupDevice(*this));
}

std::string GGroupDevice::MakeDefaultName() {
    return "GroupDevice";
}

void GGroupDevice::SetDefaultName() {
    SetName(MakeDefaultName());
}

GGroup* GGroupDevice::Target() const {
    // Compared by address only: a target that was deleted must not be touched.
    for (GObject* child = FirstChild(); child; child = child->Next())
        if (child == target)
            return target;
    return nullptr;
}

void GGroupDevice::Flush() {
    if (pending.empty())
        return;
    if (GGroup* group = Target())
        group->InsertOwnedAfter(std::make_unique<GPolyline>(pending, std::string_view{}));
    // Cleared even without a target, so a dropped run cannot run on into the next.
    pending.clear();
}

void GGroupDevice::MoveTo(const GeoVec3& point) {
    Flush();
    pending.push_back(GeoVec3(point.x, point.y, 0.0));
}

void GGroupDevice::LineTo(const GeoVec3& point) {
    if (pending.size() >= kRunLimit) {
        // Copied by value because Flush clears the vector. After MoveTo and 255 LineTo calls the
        // run holds 256 points; the next LineTo emits them and goes on with two, the joint and the
        // new point.
        const GeoVec3 joint = pending.back();
        Flush();
        pending.push_back(joint);
    }
    pending.push_back(point);
}

void GGroupDevice::DrawPointMark(const GeoVec3& point) {
    if (GGroup* group = Target())
        group->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3(point.x, point.y, 0.0), std::string_view{}));
}
