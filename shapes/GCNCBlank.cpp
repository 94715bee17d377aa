// The stock blank.
#include "shapes/GCNCBlank.h"

#include "cnc/GCNCKernova.h"
#include "kernel/GeoBerBoolean.h"
#include "model/DrawStyle.h"
#include "model/GRecordReader.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"
#include "shapes/FormRecordFrame.h"

// Reduces an extracted region to a stock outline and hands it to the CNC container. Regenerate
// runs the extract's evaluation first and then replaces its region by the united outer contours.
// Notify regenerates before it publishes, so the stock is evaluated afresh for that code
// generation.
GCNCBlank::GCNCBlank(std::string_view name) : GOperatorClass(name) {
    flags &= ~kLoopOnly;
}

GCNCBlank::GCNCBlank(uint64_t sourceId, GObject* referencePoint, std::string_view name)
    : GOperatorClass(sourceId, referencePoint, name) {
    flags &= ~kLoopOnly;
}

GCNCBlank::GCNCBlank(const GCNCBlank& other) : GOperatorClass(other) {
    flags &= ~kLoopOnly;
}

const GPen& GCNCBlank::GetDefaultPen() const {
    return CurrentDrawStyle().Pen(DrawStyleKind::Blank);
}

GeoBer GCNCBlankOutline(const GeoBer& region) {
    std::vector<GeoSeg> kept;
    for (const GeoSeg& piece : region.segments)
        if (piece.IsValid() && piece.Orientation(region.normal) > 0)
            kept.push_back(piece);
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        if (!kept[i].IsValid())
            continue;
        const GeoBer alone(kept[i], gUnitZ);
        // Only later pieces are tested. An earlier piece inside a later one stays and is absorbed
        // by the union below. Dropped entries become empty segments, so the indices of both loops
        // stay valid.
        for (size_t k = i + 1; k < kept.size(); ++k)
            if (kept[k].IsValid() && alone.ContainsSegment(kept[k]))
                kept[k] = GeoSeg();
    }
    GeoBer result(gUnitZ);
    for (const GeoSeg& piece : kept)
        if (piece.IsValid())
            result = GeoBerBoolean(result, GeoBer(piece, gUnitZ), BOOL_UNION).region;
    return result;
}

void GCNCBlank::Regenerate(GModelContainer* container) {
    GOpExtract::Regenerate(container);
    // A form still marked modified after the extract's evaluation keeps its region unreduced.
    if (HasState(GSF_MODIFIED))
        return;
    SetRegion(GCNCBlankOutline(GetRegion()));
    SetState(GSF_MODIFIED, false);
}

void GCNCBlank::Notify(const GNotification& notification) {
    GOpExtract::Notify(notification);
    if (notification.code != GNotifyCode::NOTIFY_PREPARE_CODE || !IsDisplayed())
        return;
    GCNCKernova* model = GKernovaAsCNC(notification.container);
    if (!model)
        return;
    Regenerate(model);
    model->SetStockRegion(GetRegion());
}

void GCNCBlank::WriteRecordBody(std::FILE* file) const {
    // Hexadecimal, padded with blanks to 16 places; the cast matches the type that the format
    // expects.
    WriteFormatted(file, "\n\t  refID %16llX", static_cast<unsigned long long>(refID));
}

void GCNCBlank::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"refID", refID}});
}
