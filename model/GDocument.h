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
#include <vector>

#include "kernel/GeoAxes.h"
#include "model/GFileWrite.h"
#include "model/GModelContainer.h"
#include "model/GRecordKeywords.h"

struct LayerTable;

// The print settings of a model: the print window, the print frame, the true-scale flag, the
// print scale and the paper size (tenths of a millimetre).
struct PrintView {
    // The window starts empty (1e8 in all four fields, as every empty box): nothing chosen yet.
    float xmin = 1e8f;
    float xmax = 1e8f;
    float ymin = 1e8f;
    float ymax = 1e8f;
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

// The outcome of reading a document text. `read` is true when the model (or the import's target)
// was replaced by what the text holds; a read that fails changes nothing. `problem` is empty for
// a well-formed text; otherwise it names what was wrong: with `read` false the reason of the
// failure (no stream, "not a Quillmar document", blocks nested too deeply, a text that ends
// before its model block or inside a block: a file cut short), with `read` true what was damaged
// in a text of which the model holds what could be read (a block that does not begin with
// "#BEGIN", a plane without axes). `file` is the name the read was given, `line`
// the line of the stream (from 1) where the problem was met, 0 when none is known. `skipped`
// counts, by kind, the records of a read text that neither the object model nor the container
// knows: they were passed over, so the model lacks them.
struct [[nodiscard]] GDocumentRead {
    bool read = false;
    std::string problem;
    std::string file;
    int32_t line = 0;
    std::vector<GSkippedRecords> skipped;

    bool IsComplete() const { return read && problem.empty() && skipped.empty(); }
    // "file, line n: problem", with the parts that are known; empty without a problem.
    std::string Message() const;
    // Every problem to show a user, in order: Message() when there is a problem, then one line
    // per kind of records passed over ("3 records of unknown kind STEPBORE were skipped").
    std::vector<std::string> Problems() const;
};

// The problem of a text that holds no document: empty, binary, or without a model block.
inline constexpr std::string_view kNotADocument = "not a Quillmar document";
// The problem of a text that begins as a document does but ends before its model block.
inline constexpr std::string_view kEndsBeforeModel = "the text ends before its model block (#MODEL)";

// Writes "#FILEVERSION" with `version`, the layer and print-view sections and "#MODEL" with the
// root's child block; drops empty groups first when the option delete_empty is set. Flushes the
// stream and marks the model clean only when every byte arrived; otherwise the outcome names the
// reason and the model stays modified. Nothing is written to a null stream (a problem of its own).
GFileWrite GWriteDocument(GDocumentModel& model, std::FILE* file, int32_t version = kCurrentFileVersion);
// Replaces the model by the document read from the stream, named `name` (also the file name
// of the result's messages). The whole text is read before the model is touched: a null stream,
// a text that is no document (no "#MODEL" section: an empty or a binary file), a text cut short
// (it ends before "#MODEL" or inside a block) and a text whose blocks nest too deeply fail and
// leave the model, its layers, print view and undo history as they were. Every object read gets a fresh id
// above all ids of the text, except the fixed ids their own kinds keep (GIdIsKeptOnRead: 4369 only for the
// first plane of the model block); every stored reference follows. The read's version, remap list and
// problems live in a read context of its own (GRecordReadContext), so a read in progress around it keeps its
// own; the default plane is left active and the model clean.
GDocumentRead GReadDocument(GDocumentModel& model, std::FILE* file, std::string_view name);
// Reads the model block of a document text into the target list, which is emptied first: the
// children of a first plane, else the block's own children. Layers and print view are not
// read and the model is not reset. Objects keep the ids read unless the model already holds
// them (or they are no usable ids, or fixed ids of another kind): those get fresh ids, and
// references among the imported objects follow. A text without "#MODEL", one cut short or one
// with blocks nested too deeply fails and leaves the target as it was. `name` names the source in messages.
GDocumentRead GImportStream(GDocumentModel& model, std::FILE* file, GList& target,
                            std::string_view name = {});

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
