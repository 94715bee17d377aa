// The machining origin: code emission, drawing, picking, its record and the origin searches.
#include "model/GCNCOrigin.h"

#include <cmath>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GCNCCodeTarget.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

namespace {

// The mark unit of the container's device, 0 when there is no container or device.
double MarkUnitOf(const GModelContainer* container) {
    const GDevice* device = container ? container->CurrentDevice() : nullptr;
    return device ? std::fabs(device->GetMarkUnit()) : 0.0;
}

// Depth first over the list's children; paths and planes are not entered. Every sub-list is
// searched in turn, so an origin after a group is found as well as one inside it.
GCNCOrigin* FindOrigin(GObject* list, const std::string_view* code) {
    for (GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (auto* origin = dynamic_cast<GCNCOrigin*>(child)) {
            if (!code || origin->Code() == *code)
                return origin;
            continue;
        }
        if (child->HasRole(GObjectRole::Path) || child->HasRole(GObjectRole::Plane) ||
            !dynamic_cast<GList*>(child))
            continue;
        if (GCNCOrigin* found = FindOrigin(child, code))
            return found;
    }
    return nullptr;
}

} // namespace

GCNCOrigin::GCNCOrigin(std::string_view name) : GObjectClass(gUndefinedPoint, name) {}

GCNCOrigin::GCNCOrigin(const GeoVec3& position, std::string_view codeText, std::string_view name)
    : GObjectClass(position, name), code(codeText) {}

void GCNCOrigin::EmitOriginCode(GCNCCodeTarget* program) const {
    if (!program)
        return;
    program->SetOrigin(point, code);
    program->AppendOriginLine(code, true, point);
}

void GCNCOrigin::Notify(const GNotification& notification) {
    switch (notification.code) {
    case GNotifyCode::NOTIFY_REPLACE_ID:
        GObject::Notify(notification);
        break;
    case GNotifyCode::NOTIFY_GENERATE_CODE:
        if (IsDisplayed())
            if (GModelContainer* container = GObjectKernova(this))
                EmitOriginCode(container->CodeList());
        break;
    default:
        break;
    }
}

void GCNCOrigin::WriteRecord(std::FILE* file, GModelContainer*, int32_t version) {
    WriteRecordHeader(file, kRecordKeyword, version);
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f  cz %16.10f", point.x, point.y, point.z);
    WriteFormatted(file, "\n\tcode ");
    WriteQuotedText(file, code);
    WriteFormatted(file, "\n");
}

void GCNCOrigin::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GeoVec3 read{point.x, point.y, 0.0};
    ReadRecordSection(file, [&](const std::string& key) {
        if (key == "cx")
            read.x = ReadDouble(file);
        else if (key == "cy")
            read.y = ReadDouble(file);
        else if (key == "cz")
            read.z = ReadDouble(file);
        else if (key == "code")
            code = ReadQuotedText(file);
    });
    point = read;
}

GBox2 GCNCOrigin::GetBoxIn(const GeoAxes& frame) {
    return PointBoxIn(frame, MarkUnitOf(GObjectKernova(this)));
}

void GCNCOrigin::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    device.SetFillColour(GColour(0, 0, 0, 0xFF));
    device.DrawOriginMark(point);
    if (IsEmphasised())
        device.DrawMarker(point);
    // The code text needs the painter of the text layer, which the container lends; an origin
    // outside a container, or in one made without it, shows its mark alone.
    const GModelContainer* container = GObjectKernova(this);
    const GStrokeTextPainter* painter = container ? container->StrokeTextPainter() : nullptr;
    if (code.empty() || !painter || !*painter)
        return;
    const double size = device.GetMarkUnit();
    GeoAxes placement;
    placement.origin = {point.x + 0.2 * size, point.y - size, point.z};
    (*painter)(device, code, placement, size);
}

void GCNCOrigin::Output(GDevice& device) {
    if (CurrentDrawStyle().printCamSymbols)
        Draw(device);
}

GObject* GCNCOrigin::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!IsPointPickable(record))
        return nullptr;
    const double distance = pickLine.DistanceTo(point);
    if (!(distance < tolerance + MarkUnitOf(record.container)))
        return nullptr;
    HitListInsert(record, this, distance - 3.0 * record.catchRadius, {point.x, point.y, 0.0});
    return this;
}

GCNCOrigin* GCNCOriginFindByCode(GObject* list, std::string_view code) {
    return FindOrigin(list, &code);
}

GCNCOrigin* GCNCOriginFindFirst(GObject* list) {
    return FindOrigin(list, nullptr);
}
