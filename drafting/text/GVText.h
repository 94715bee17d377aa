// The single-stroke text: a text whose glyphs are polylines of a single-stroke font, drawn as
// lines, plotted and engraved along its strokes.
#pragma once

#include <memory>
#include <string_view>

#include "drafting/fonts/GVFont.h"
#include "drafting/text/GText.h"
#include "model/GObject.h"

class GTTText;

// The object part holds the text in the model (name, id, flags, pen); the text part's embedded
// list holds the link to the path the text follows. A text whose font is not loaded lays out
// without glyphs and draws only its guides, marker and children.
class GVText : public GObject, public GText {
public:
    // An empty text in the default single-stroke font.
    explicit GVText(std::string_view name);
    GVText(const GeoAxes& frame, std::string_view text, std::string_view name);
    // The font's values are taken into a single-stroke font of the same name.
    GVText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name);
    // A TrueType text turned into a single-stroke text: placement, string, object part and the
    // font's values; the font is the default single-stroke font unless it already is one.
    explicit GVText(const GTTText& other);
    ~GVText() override;

    // ---- Copies and names --------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override;
    uint64_t NewId(bool forceName) override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    // Any font is taken as a single-stroke font with its values.
    void SetFont(const GFont& font) override;

    // ---- Model protocol ----------------------------------------------------------------------
    GObject* FindById(uint64_t id) override;
    GObject* FindByIdViaLinks(uint64_t id) override;
    // Regenerated (code 1): a curved text finds its path again. Id replacement (code 2) follows
    // the curve id. Both go on to the embedded list.
    void Notify(const GNotification& notification) override;
    void Regenerate(GModelContainer* container) override;
    // Clears the layout without marking the text modified.
    void SetModifiedAll(bool modified) override { ResetLayout(modified); }
    GDrawMode SetDrawMode(GDrawMode mode) override;
    const GPen& GetDefaultPen() const override;
    bool HasOperands() const override { return !children_.IsEmpty(); }
    GObject* SearchFirstChild() const override { return children_.FirstChild(); }
    bool MatchesFilter(uint64_t filter) const override { return (filter & 0x480fff) != 0; }
    uint64_t FilterBits() const override { return 0x400000; }
    // Drawn for export: its strokes are its geometry (flattened by the writers, engraved by the
    // centre-line milling).
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::DrawnForExport); }

    // ---- Records -----------------------------------------------------------------------------
    // "TEXT": the body shared with the TrueType text, without "bold" and with "tangle" only for a
    // fixed angle.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

    // ---- Geometry and output -----------------------------------------------------------------
    bool UpdateForOutput() override;
    // The strokes, the guides of a highlighted text, only a marker for an empty one, the children.
    void Draw(GDevice& device) override;
    // The strokes (none for an empty text) and the children.
    void Output(GDevice& device) override;
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    void SelectInRect(SelectionBox& box) override;
    void BuildGuides(GEditGuideContext& context) override;
    // Drags the text along the curve under the cursor (see GText::Drag).
    void TrackHandle(const GHandleDrag& drag) override;
    void ApplyHandle(const GHandleDrag& drag) override;
    bool IsFlatIn(const GeoPlane& plane) const override { return TextIsFlatIn(plane, GetFrame()); }

    // ---- Transforms (nothing when frozen) -----------------------------------------------------
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Mirror(const GeoGrd& line) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    GVText(const GVText& other);
    GObject& TextObject() override { return *this; }

private:
    void DrawStrokes(GDevice& device);
};

// The font of a single-stroke text that names none: the program's first loaded font.
GVFont GVTextDefaultFont();
