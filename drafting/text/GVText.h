// The single-stroke text: a text whose glyphs are polylines of a single-stroke font, drawn as
// lines, plotted and engraved along its strokes.
#pragma once

#include <memory>
#include <string_view>

#include "drafting/fonts/GVFont.h"
#include "drafting/text/GTextObject.h"
#include "model/GObject.h"

class GTTText;

// The object part holds the text in the model (name, id, flags, pen); the text part's embedded
// list holds the link to the path the text follows. A text whose font is not loaded lays out
// without glyphs and draws only its guides, marker and children.
class GVText : public GTextObject<GObject, GVFont> {
public:
    // An empty text in the default single-stroke font.
    explicit GVText(std::string_view name);
    GVText(const GeoAxes& frame, std::string_view text, std::string_view name);
    // The font's values are taken into a single-stroke font of the same name.
    GVText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name);
    // A TrueType text turned into a single-stroke text: placement, string, object part and the
    // font's values; the font is the default single-stroke font unless it already is one.
    explicit GVText(const GTTText& other);

    // ---- Copies and names --------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    // ---- Model protocol ----------------------------------------------------------------------
    // Clears the layout without marking the text modified.
    void SetModifiedAll(bool modified) override { ResetLayout(modified); }
    const GPen& GetDefaultPen() const override;
    // Drawn for export: its strokes are its geometry (flattened by the writers, engraved by the
    // centre-line milling).
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }

    // ---- Records -----------------------------------------------------------------------------
    // "TEXT": the body shared with the TrueType text, without "bold" and with "tangle" only for a
    // fixed angle.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

    // ---- Geometry and output -----------------------------------------------------------------
    // Lays the text out; true when it was not laid out before.
    bool UpdateForOutput() override;
    // The strokes, the guides of a highlighted text, only a marker for an empty one, the children.
    void Draw(GDevice& device) override;
    // The strokes (none for an empty text) and the children.
    void Output(GDevice& device) override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Shifts the text part (nothing when frozen).
    void Move(const GeoVec3& vector) override;

protected:
    GVText(const GVText& other) = default;

private:
    void DrawStrokes(GDevice& device);
};

// The font of a single-stroke text that names none: the program's first loaded font.
GVFont GVTextDefaultFont();
