// The TrueType text: a text whose glyphs are outline regions of an installed face, and which is
// therefore also an area (hatched, machined, broken into letters) whose region is the union of
// its placed glyphs.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "drafting/fonts/GTTFont.h"
#include "drafting/text/GTextObject.h"
#include "model/GArea.h"
#include "model/GDevice.h"
#include "model/GDrawnChangeRecord.h"

class GVText;

// The area part holds the text in the model (name, id, flags, pen, layer) and its loops are the
// united glyph regions, rebuilt lazily (UpdateForOutput) after a change of string, font or
// placement. The text part's embedded list holds the link to the path the text follows.
//
// An empty text keeps its one "." in memory and record but has no region, outputs nothing and is
// drawn as a marker at its insertion point, so that it can still be picked.
class GTTText : public GTextObject<GArea, GTTFont>, public GDrawnChangeRecord {
public:
    // An empty text in the default TrueType font.
    explicit GTTText(std::string_view name);
    GTTText(const GeoAxes& frame, std::string_view text, std::string_view name);
    // The font's values are taken into a TrueType font.
    GTTText(const GFont& font, const GeoAxes& frame, std::string_view text, std::string_view name);
    // A single-stroke text turned into a TrueType text: placement, string, the font's values,
    // name, pen and layer, and copies of its children; the font is the default TrueType face.
    explicit GTTText(const GVText& other);

    // ---- Copies and names --------------------------------------------------------------------
    std::unique_ptr<GObject> Clone() const override;
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    // ---- Model protocol ----------------------------------------------------------------------
    void SetModifiedAll(bool modified) override;
    const GPen& GetDefaultPen() const override;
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
    // The box its list last gathered, which holds the filled region and the layout. Nothing for
    // an empty text (its marker is sized in pixels) and while the guides are shown or a path is
    // linked, which reach beyond it.
    std::optional<GBox2> DrawnBox() const override;
    // Beyond its drawn box a text draws the outline's pen alone.
    bool DrawsPenAlone() const override { return DrawnBox().has_value(); }
    // The boxes of the glyphs the builds since the last taking left behind, made or united
    // anew, while nothing else changed the text: a keystroke gives the letters it moved.
    bool TakeDrawnChanges(const GeoAxes& frame, std::vector<GBox2>& boxes) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Moves the loops and the region with the text part (nothing when frozen).
    void Move(const GeoVec3& vector) override;

protected:
    // A copy lays itself out anew: the placed glyphs of the original name its own loops.
    GTTText(const GTTText& other) : GTextObject(other) {}
    // The region is rebuilt at once after a mirror, turn or scaling.
    void AfterTransform() override { UpdateForOutput(); }

private:
    // One glyph's region as the last region build placed it, kept so that an edit lays out
    // again only the glyphs it moved or changed, together with what the build made of it.
    struct PlacedGlyph {
        // The outline the glyph shares with its font's other glyphs of the character, kept
        // alive so that its address names the outline as long as the entry lives.
        std::shared_ptr<const GeoBer> source;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;
        GeoBer region;
        // The grown boxes of the region's pieces, their box and the reach of the region.
        std::vector<GeoBox3> pieceBoxes;
        GeoBox3 extent;
        GeoBox3 reach;
        // Names the entry while it is kept from build to build.
        uint64_t serial = 0;
        // The serials of the glyphs whose pieces come near enough to be united with this one.
        std::vector<uint64_t> neighbours;
        // The glyphs joined by neighbours make a cluster, united on its own: the serial of its
        // first glyph and its size in the last build.
        uint64_t cluster = 0;
        size_t clusterSize = 0;
        // The contours this glyph gave the region (its own, or the union it took part in held
        // by one of the cluster's glyphs): where they start there and whether each is a hole.
        size_t firstContour = 0;
        std::vector<bool> inner;
        // A point along each of them, which tells them from contours replaced since.
        std::vector<GeoVec3> marks;
        bool merged = false;
        // The loop children made of those contours.
        std::vector<GObject*> loops;
    };

    // The placed region of one glyph in the model.
    GeoBer PlacedGlyphRegion(const GGlyph& glyph) const;
    // The placed glyphs of the current layout, taken from the last build where the outline and
    // the placement are the same and the text frame did not change; `made` marks the others.
    std::vector<PlacedGlyph> PlaceGlyphRegions(std::vector<bool>& made);
    // The region of the placed glyphs: a cluster that is the same as in the last build keeps its
    // contours (taken out of the stored region), every other cluster is united anew.
    // `builtContours` is the number of contours the last build stored.
    GeoBer UniteClusters(std::vector<PlacedGlyph>& placed, const std::vector<bool>& made,
                         size_t builtContours);
    // Makes the loop children those of the united region: the loops of glyphs whose contours
    // are the same as before are kept, the others made anew.
    void UpdateLoops(std::vector<PlacedGlyph>& placed, GeoBer region);
    // The change stamps of the loop children in child order, which is the order of the region's
    // contours; empty when a child is not a loop.
    std::vector<uint64_t> LoopStamps() const;
    void StringChanged(uint64_t stampBefore) override;

    std::vector<PlacedGlyph> placedGlyphs_;
    GeoAxes placedFrame_;
    uint64_t nextSerial_ = 0;
    // What the builds changed in the drawing since the record was last taken (the boxes of
    // glyphs, in the text's coordinates), and the change stamp up to which every change of the
    // text is in it: none when another change came in between (a copy starts without). The
    // build being made collects its own in buildChanges_.
    std::vector<GeoBox3> drawnChanges_;
    std::optional<uint64_t> drawnChangesStamp_;
    std::vector<GeoBox3> buildChanges_;
    // The points the region's loops were last drawn with, by the loop children's change stamps:
    // a loop kept through an edit is drawn again from them (a copy starts without).
    GFlattenMemo flattenMemo_;
};

// The name of the default TrueType face that new texts and records without a font get.
std::string GTTTextDefaultFontName();
