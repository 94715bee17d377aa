// The TrueType text: a text whose glyphs are outline regions of an installed face, and which is
// therefore also an area (hatched, machined, broken into letters) whose region is the union of
// its placed glyphs.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "drafting/fonts/GTTFont.h"
#include "drafting/text/GText.h"
#include "model/GArea.h"

class GVText;

// The area part holds the text in the model (name, id, flags, pen, layer) and its loops are the
// united glyph regions, rebuilt lazily (UpdateForOutput) after a change of string, font or
// placement. The text part's embedded list holds the link to the path the text follows.
//
// An empty text keeps its one "." in memory and record but has no region, outputs nothing and is
// drawn as a marker at its insertion point, so that it can still be picked.
class GTTText : public GArea, public GText {
public:
    // An empty text in the default TrueType font.
    explicit GTTText(std::string_view name);
    GTTText(const GeoAxes& frame, std::string_view text, std::string_view name);
    // The font's values are taken into a TrueType font.
    GTTText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name);
    // A single-stroke text turned into a TrueType text: placement, string, the font's values,
    // name, pen and layer, and copies of its children; the font is the default TrueType face.
    explicit GTTText(const GVText& other);
    ~GTTText() override;

    // ---- Copies and names --------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override;
    uint64_t NewId(bool forceName) override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    // ---- Font --------------------------------------------------------------------------------
    // Any font is taken as a TrueType font with its values.
    void SetFont(const GFont& font) override;

    // ---- Model protocol ----------------------------------------------------------------------
    GObject* FindById(uint64_t id) override;
    GObject* FindByIdViaLinks(uint64_t id) override;
    // Regenerated (code 1): a curved text finds its path again (by its link, or by its curve id
    // after a read) and takes the path's current piece. Id replacement (code 2) follows the
    // curve id. Both go on to the embedded list.
    void Notify(const GNotification& notification) override;
    void Regenerate(GModelContainer* container) override;
    void SetModifiedAll(bool modified) override;
    // The loops and the embedded list take the mode.
    GDrawMode SetDrawMode(GDrawMode mode) override;
    const GPen& GetDefaultPen() const override;
    bool HasOperands() const override { return !children_.IsEmpty(); }
    GObject* SearchFirstChild() const override { return children_.FirstChild(); }
    bool MatchesFilter(uint64_t filter) const override { return (filter & 0x480fff) != 0; }
    uint64_t FilterBits() const override { return 0x400000; }
    uint32_t Roles() const override {
        return GArea::Roles() | static_cast<uint32_t>(GObjectRole::Form) |
               static_cast<uint32_t>(GObjectRole::DrawnForExport);
    }

    // ---- Records -----------------------------------------------------------------------------
    // "TT_TEXT": placement, path, font values that differ from the defaults, font name, the
    // escaped text, then the embedded list's block when it holds anything.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;

    // ---- Geometry and output -----------------------------------------------------------------
    // Lays the text out when needed and unites the placed glyph regions into the area's region
    // (loops reversed for a mirrored text, so that outer loops stay counter-clockwise). True
    // when the region was rebuilt.
    bool UpdateForOutput() override;
    bool BreakUp() override;
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override;
    void DrawCached(GDevice& device) override { Draw(device); }
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Selected as a whole when the four corners of its outline box lie in the window; the
    // loops are never selected on their own.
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
    GTTText(const GTTText& other);
    GObject& TextObject() override { return *this; }

private:
    // One glyph's region as the last region build placed it, kept so that an edit lays out
    // again only the glyphs it moved or changed.
    struct PlacedGlyph {
        // The outline the glyph shares with its font's other glyphs of the character, kept
        // alive so that its address names the outline as long as the entry lives.
        std::shared_ptr<const GeoBer> source;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        GeoBer region;
        // The grown boxes of the region's pieces.
        std::vector<GeoBox3> pieceBoxes;
        // The loop children made of the region when it was united with no other glyph.
        std::vector<GObject*> loops;
    };

    // The placed region of one glyph in the model.
    GeoBer PlacedGlyphRegion(const GGlyph& glyph) const;
    // The placed glyphs of the current layout, taken from the last build where the outline and
    // the placement are the same and the text frame did not change.
    std::vector<PlacedGlyph> PlaceGlyphRegions();
    // Makes the loop children those of the united region: the loops of glyphs that were placed
    // and united alone before and are again are kept, the others made anew.
    void UpdateLoops(std::vector<PlacedGlyph>& placed, const std::vector<GeoBer>& united,
                     const std::vector<bool>& merged);

    std::vector<PlacedGlyph> placedGlyphs_;
    GeoAxes placedFrame_;
    bool TransformBlocked() const;
};

// The name of the default TrueType face that new texts and records without a font get.
std::string GTTTextDefaultFontName();
