// DXF into a model.
#include "exchange/DxfImport.h"

#include <string>

#include "model/GGroup.h"
#include "modeler/GKernova.h"

// Reads DXF text into a group and a layer table held apart from the model, and puts both into the
// model only after a successful read. A null group is the sign of failure that passes from
// DxfReadDetached to DxfImportFile.
DxfDetachedRead DxfReadDetached(GKernova& model, std::string_view bytes, const DxfReadOptions& options) {
    DxfDetachedRead result;
    result.layers = model.Layers();
    auto group = std::make_unique<GGroup>("");
    group->NewId(false);
    GDXF reader(&result.layers);
    result.report = reader.ReadBytes(bytes, group.get(), options);
    if (result.report.status == DxfReadStatus::Failed)
        return result;
    group->SetFlags(GOF_RIGID, false);
    group->SetFlags(GOF_UNIT, false);
    // The objects of the layers the file switched off come in hidden, as the file shows them.
    group->ApplyLayerMask(result.layers.VisibleMask());
    result.group = std::move(group);
    return result;
}

DxfReadReport DxfImportFile(GKernova& model, std::FILE* stream, const DxfReadOptions& options,
                            GObject** added) {
    // Cleared first, so both early returns below leave the caller with null.
    if (added)
        *added = nullptr;
    if (!stream) {
        DxfReadReport report;
        report.status = DxfReadStatus::Failed;
        report.reason = "no stream to read";
        return report;
    }
    // DxfReadDetached takes only a view, so the bytes stay in a local that outlives the call.
    const std::string bytes = DxfReadStreamBytes(stream);
    DxfDetachedRead read = DxfReadDetached(model, bytes, options);
    if (!read.group)
        return read.report;
    // The activation lives until the function returns, so it spans both the insertion and the
    // layer table assignment.
    GKernovaActivation activation(model);
    GObject* group = model.AddObject(std::move(read.group));
    model.AssignLayerTable(read.layers);
    if (added)
        *added = group;
    return read.report;
}
