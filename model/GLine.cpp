// The line object: end-point boxes, handle markers, end-point drags and window selection.
#include "model/GLine.h"

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"

namespace {

// Counter of the default names "Linie1", "Linie2", ...; process-wide, never reset.
int64_t gLineNameCounter = 1;

} // namespace

GLine::GLine(const GeoVec3& p, const GeoVec3& q, std::string_view name)
    : GSegment(GeoSegMakeLine(p, q), name) {}

GLine::GLine(const GeoSeg& curve, std::string_view name) : GSegment(curve, name) {}

GLine::GLine(GeoSeg&& curve, std::string_view name) : GSegment(std::move(curve), name) {}

std::unique_ptr<GObject> GLine::Clone() const {
    return std::unique_ptr<GObject>(new GLine(*this));
}

std::string GLine::MakeDefaultName() {
    return BuildDefaultName(gTextNameLine, gLineNameCounter);
}

void GLine::SetDefaultName() {
    AssignDefaultName(gTextNameLine, gLineNameCounter);
}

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

void GLine::TransformSelected(const TransformRequest& request) {
    DragEndHandles(request);
}

void GLine::SelectInRect(SelectionBox& box) {
    SelectEndsInRect(box);
}
