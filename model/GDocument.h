// The native document: the text of a whole model (file version, layers, print view, model
// block), written and read back through the model container, the reading of a document's model
// block into a list (inserted drawings, title-block templates), and the material line of CNC
// models.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/GeoAxes.h"
#include "model/GModelContainer.h"

struct LayerTable;

// The print settings of a model: the print window, the print frame, the true-scale flag, the
// print scale and the paper size (tenths of a millimetre).
struct PrintView {
    float xmin = 0.0f;
    float xmax = 0.0f;
    float ymin = 0.0f;
    float ymax = 0.0f;
    GeoAxes frame;
    uint8_t trueScale = 0;
    double scale = 1.0;
    int32_t pwidth = 2970;
    int32_t pheight = 2100;
};

// What the document functions need of the model container beyond the services the objects
// call. The modeler's container implements it.
class GDocumentModel : public GModelContainer {
public:
    // Empties the model: a fresh live root holding the default plane (id 4369), made active;
    // the layer table and the print view are not touched.
    virtual void ResetModel() = 0;
    // The model's name (the name of its undo store).
    virtual void SetModelName(std::string_view name) = 0;
    // Marks the model unchanged since it was read or saved.
    virtual void SetClean() = 0;
    virtual LayerTable& Layers() = 0;
    virtual PrintView& Print() = 0;
    // Marks the whole model for regeneration and tells it that it was regenerated.
    virtual void InvalidateAll() = 0;
};

// The outcome of reading a document text. `read` is false only without a stream. `problem` is
// empty for a well-formed text; otherwise it names what was wrong (a truncated text, a block
// without its end, blocks nested too deeply), and the model holds what could be read.
struct GDocumentRead {
    bool read = false;
    std::string problem;

    bool IsComplete() const { return read && problem.empty(); }
};

// Writes "#FILEVERSION", the layer and print-view sections and "#MODEL" with the root's child
// block; drops empty groups first when the option delete_empty is set; marks the model clean.
// Nothing for a null stream.
void GWriteDocument(GDocumentModel& model, std::FILE* file);
// Replaces the model by the document read from the stream (the model is reset first, also for
// a null stream). Every object read gets a fresh id above all ids of the text, except the
// ids 4096, 4369 and 4370; every stored reference follows. Leaves gFileVersion at 2, the id
// remap list empty, the default plane active and the model clean.
GDocumentRead GReadDocument(GDocumentModel& model, std::FILE* file, std::string_view name);
// Reads the model block of a document text into the target list, which is emptied first: the
// children of a first plane, else the block's own children. Layers and print view are not
// read and the model is not reset. Objects keep the ids read unless the model already holds
// them (or they are no usable ids): those get fresh ids, and references among the imported
// objects follow. A missing "#MODEL" leaves the target as it was.
GDocumentRead GImportStream(GDocumentModel& model, std::FILE* file, GList& target);

// The layer section: one line per named layer 1..30, then the active line and an empty line.
// Names are written escaped.
void GLayerTableWrite(std::FILE* file, const LayerTable& table);
// Reads the section after "#LAYER" up to the next '#' token (the stream is put back before it).
// Entries 0..31 are stored (0 and 31 are kept, never written); an active value above 30 makes
// no layer active, one naming an unnamed layer keeps the active layer.
void GLayerTableRead(std::FILE* file, LayerTable& table);

// The print-view section, the frame's origin and X and Y axes included.
void GPrintViewWrite(std::FILE* file, const PrintView& view);
// Reads the section after "#PRINTVIEW" up to the next '#' token: every value written is taken
// back; missing keys keep their values; a frame whose axes do not span a plane is not taken.
void GPrintViewRead(std::FILE* file, PrintView& view);

// The material line of CNC documents, written before the document unless the name is "- ? -".
void GWriteMaterialLine(std::FILE* file, std::string_view materialName);
// Searches "#MATERIAL" from the current position and returns the quoted name after it; the
// stream is put back where it was in every case.
std::optional<std::string> GReadMaterialLine(std::FILE* file);
