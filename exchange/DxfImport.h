// DXF into a model: the import (or the opening) of a file, and the paste of DXF text, which the
// caller inserts itself.
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "exchange/GDXF.h"
#include "model/GGroup.h"
#include "model/LayerTable.h"

class GKernova;
class GObject;

// What a read into a model's terms gives: the new group (not rigid, not a unit, new id and
// default name), the model's layer table with the file's layers entered, and the report.
struct [[nodiscard]] DxfDetachedRead {
    std::unique_ptr<GGroup> group; // null when the read failed
    LayerTable layers;
    DxfReadReport report;
};

// Reads the DXF text into a new group that belongs to no model, entering the file's layers into
// a copy of the model's layer table (a layer of the same name is taken as it is, a new one takes
// a free layer). The model is not changed: the caller inserts the group and takes the layers.
DxfDetachedRead DxfReadDetached(GKernova& model, std::string_view bytes, const DxfReadOptions& options);

// Imports the stream (read whole from its current position): the group that DxfReadDetached
// makes is added to the model (GKernova::AddObject, one undo step) and the layer table becomes
// the model's, unless the read failed, which leaves the model as it was. The group added is
// returned through `added` (null when nothing was added).
DxfReadReport DxfImportFile(GKernova& model, std::FILE* stream, const DxfReadOptions& options,
                            GObject** added = nullptr);
