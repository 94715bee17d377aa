// The CNC model container: a model container that also holds the generated program of the model,
// the workpiece material with its document line, the stock region, the tool position carried
// from one machining operation to the next while code is generated, the remembered values of
// the holding-tab tools, and the record factory of the CNC objects.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cncconfig/GCNCCode.h"
#include "kernel/GeoBer.h"
#include "modeler/GKernova.h"

class GCNCKernova : public GKernova {
public:
    // Material and tool values at their defaults, no program. The services give the records the
    // container reads (CNCServices when none are given: the CNC records and the object model's).
    explicit GCNCKernova(std::shared_ptr<const GKernovaServices> services = nullptr);
    ~GCNCKernova() override;

    // ---- Regeneration: every regeneration discards the generated program -------------------
    // Also while automatic regeneration is off.
    void RegenerateAll() override;
    void InvalidateAll() override;
    // An edited tab in a tab group hands its values to the group, whose values its members use.
    void EditedObjectPlaced(GObject& placed) override;
    // The material of the restored state, when it carries one.
    void HistoryRestored(const GRoot& root) override;

    // ---- Document -------------------------------------------------------------------------
    // The CNC records of the native document; null for a keyword that is not one of them.
    std::unique_ptr<GObject> CreateObjectForKeyword(std::string_view keyword, std::FILE* file) override;
    std::unique_ptr<GObject> CreateObjectForKeyword(std::FILE* file, std::string_view keyword) override;
    // "#MATERIAL" and the quoted (escaped) material name as the first line, unless no material
    // is chosen.
    void WriteDocumentPrologue(std::FILE* file) override;
    // The material named by the document's "#MATERIAL" line (blocks passed over); the material
    // stays when the document has none. The stream is left where it was.
    void ReadDocumentPrologue(std::FILE* file) override;

    // ---- The generated program --------------------------------------------------------------
    // The program of this model in the live root, null before the first generation and after
    // every regeneration, undo or redo.
    GCNCCodeTarget* CodeList() const override { return Program(); }
    GCNCCode* Program() const;
    uint64_t CodeListId() const { return codeListId_; }
    // Empties and deletes the program; the id is kept.
    void DeleteCodeList();
    // Generates the program from nothing: the program's generation run (tool position, emitter
    // state, line numbers, set colour) and its own tables start afresh, so that the same model
    // always gives the same program whatever other programs were made or simulated meanwhile;
    // the configuration is only read. Every displayed CNC object then appends its lines, with
    // the program's run bound; a running spindle is stopped at the end; the simulation stands
    // at the last line.
    void GenerateCode();
    // The program text with the configuration's start and end texts, written on from the state
    // of the program's own run, and the messages of the generation; nothing without a program.
    std::optional<CNCProgramReport> AssembleProgram(std::string& text);
    void NotifyCNCChanged();
    // Simulation from the program start to the time or to the line; nothing without a program.
    void SimulateUntil(double time);
    void SeekLine(int32_t lineId);
    int32_t SimulationLineId() const;
    int32_t NextLineId() const;
    // The document stops the player of its G-code view; a container without one has none.
    virtual void StopSimulation() {}

    // ---- Material, stock and tool position ---------------------------------------------------
    // Stores the name whole and tells the model (NOTIFY_MATERIAL with this container, whose
    // Material the machining operations read).
    // The live root carries the name into the states the next changes store.
    void SetMaterial(std::string_view name);
    // The same as one edit of the change under way (after BeginChange, with the change's first
    // edit recorded): undo of that change returns to the material before, redo to this one.
    void SetMaterialInChange(std::string_view name);
    std::string Material() const { return material_; }
    // The tool position carried from one machining set to the next in the program's generation
    // run; undefined, and not stored, while there is no program.
    const GeoVec3& ToolPosition() const;
    void SetToolPosition(const GeoVec3& point);
    const GeoBer& StockRegion() const { return stockRegion_; }
    void SetStockRegion(const GeoBer& region) { stockRegion_ = region; }

    // ---- Remembered values of the holding-tab tools ------------------------------------------
    double tabWidth = 1.0;
    double tabHeight = 1.0;
    double tabOverhang = 1.0;
    double tabRadius = 0.5;
    int32_t tabForm = 0; // 0 block, 1 triangular
    int32_t tabCount = 3;

private:
    uint64_t codeListId_ = 0;
    std::string material_;
    GeoBer stockRegion_;
};

// Registers the records of the CNC objects (the machining origin and operations) with the
// services; the holding tabs are read by the container itself.
void CNCRegisterRecords(GKernovaServices& services);
// Services with the CNC records, made once and shared: what a CNC container is given when the
// libraries above add nothing.
std::shared_ptr<const GKernovaServices> CNCServices();

// The container as a CNC model container, or null.
GCNCKernova* GKernovaAsCNC(GModelContainer* container);
