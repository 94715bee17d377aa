// The line object: end-point boxes, handle markers, end-point drags and window selection.
#include "model/GLine.h"

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

// Implements a straight segment that is edited by its two end points. The selection bits tie the
// methods together: bit 1 stands for the start and bit 2 for the end, window selection sets them,
// drawing shows them as markers, and a drag moves the ends they name.
GLine::GLine(const GeoVec3& p, const GeoVec3& q, std::string_view name)
    : GObjectClass(GeoSegMakeLine(p, q), name) {}

GLine::GLine(const GeoSeg& curve, std::string_view name) : GObjectClass(curve, name) {}

GLine::GLine(GeoSeg&& curve, std::string_view name) : GObjectClass(std::move(curve), name) {}

GBox2 GLine::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    return EndPointsBoxIn(frame);
}

GBox2 GLine::GetBox2D() {
    GBox2 box = GBox2FromPoint(StartPoint());
    GBox2ExtendByPoint(box, EndPoint());
    return box;
}

bool GLine::MatchesFilter(uint64_t filter) const {
    return (filter & 0x1FFFu) != 0;
}

void GLine::Draw(GDevice& device) {
    // The pen is set and the line drawn before the display test, so the early return skips only
    // the markers, which lie on top of the line.
    device.SwapPen(GetEffectivePen());
    device.DrawLine(StartPoint(), EndPoint());
    if (!GObjectIsShownAndDrawable(this))
        return;
    device.SetFillColour(GSegmentMarkerFill());
    const uint32_t marked = SelectedBits();
    const bool emphasised = IsEmphasised();
    if ((marked & 1u) != 0 || emphasised)
        device.DrawMarker(StartPoint());
    if ((marked & 2u) != 0 || emphasised)
        device.DrawMarker(EndPoint());
}

// The exact opposite of the marker conditions in Draw; change both together. If this answered true
// while a marker is drawn, a partial drawing would test the line against the pen area and could
// leave out a visible marker.
bool GLine::DrawsPenAlone() const {
    // The cheap tests first: a partial drawing asks it of every object near the part.
    return ((SelectedBits() & 3u) == 0 && !IsEmphasised()) || !GObjectIsShownAndDrawable(this);
}

void GLine::TransformSelected(const TransformRequest& request) {
    DragEndHandles(request);
}

void GLine::SelectInRect(SelectionBox& box) {
    SelectEndsInRect(box);
}
