// The text part of every text object: the string, its font, the line layout and alignment, the
// placement (straight or along a path), the outline box with its nine reference points, and the
// embedded list that holds the link to the path.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drafting/text/GFont.h"
#include "kernel/GBox2.h"
#include "kernel/GeoAxes.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "shapes/GOpList.h"

class GDevice;
class GModelContainer;
class GObject;
class GeoGrd;
struct GeoPlane;
struct GEditGuideContext;
struct GNotification;
struct PickHit;
struct SelectionBox;

// Decodes the character at `position` of a UTF-8 string and advances past it. A byte that starts
// no valid sequence (a stray continuation byte, a sequence cut short, an overlong or surrogate
// form) is taken as the single-byte (Windows-1252) character it would be in an older file and
// advances by one byte, so no byte of a text is lost.
uint32_t GTextDecodeCharacter(std::string_view text, size_t& position);

// Lengths in millimetres, angles in radians. The text frame: origin at the insertion point, x
// along the text, z (0, 0, 1), or (0, 0, -1) when mirrored, y = z x x.
//
// Layout is lazy, in a chain of state bits: the glyphs (bit 2) are rebuilt after a change of the
// string or font, the layout (bit 3: glyph positions, box, outline, guides, reference points)
// after a change of placement, alignment, angle or path, and the object's region (bit 4) after
// either. Glyphs are kept at the index of their character's first byte; other slots are null.
class GText {
public:
    enum StateBit : uint8_t {
        kMirrored = 0x01,
        kInvers = 0x02, // the text runs on the other side of its path
        kGlyphsBuilt = 0x04,
        kLaidOut = 0x08,
        kGeometryBuilt = 0x10,
        kDragging = 0x20,
    };
    // The angle a text attached to a path stores; any magnitude above 2 pi marks a curved text.
    static constexpr double kCurvedMark = 10.0;

    GText();
    // The frame's origin with unit axes; the angle is the direction of the frame's x axis.
    GText(const GeoAxes& frame, std::string_view text);
    // String, font (cloned), angle, path, frame and the two flags; nothing laid out.
    GText(const GText& other);
    GText& operator=(const GText&) = delete;
    virtual ~GText();

    // ---- String ------------------------------------------------------------------------------
    // An empty string is stored as "." with the empty flag, so that the text keeps one line.
    void SetText(std::string_view text);
    std::string GetText() const { return isEmpty_ ? std::string() : text_; }
    const std::string& StoredText() const { return text_; }
    bool IsTextEmpty() const { return isEmpty_; }
    uint32_t LineCount() const { return lineCount_; }

    // ---- Font --------------------------------------------------------------------------------
    // Kept when equal to the current font; else replaced by a clone and the glyphs dropped.
    virtual void SetFont(const GFont& font);
    const GFont* GetFont() const { return font_.get(); }

    // ---- Placement ---------------------------------------------------------------------------
    // An angle of magnitude at most 2 pi takes the text off its path.
    void SetAngle(double angle);
    double GetAngle() const { return angle_; }
    bool IsCurved() const;
    // Copies the origin and takes the direction of the frame's x axis, keeping the mirror flag.
    void SetFrame(const GeoAxes& frame);
    const GeoAxes& Frame() const { return frame_; }
    void SetMirrored(bool mirrored);
    bool IsMirrored() const { return (state_ & kMirrored) != 0; }
    void SetInvers(bool invers);
    bool IsInvers() const { return (state_ & kInvers) != 0; }
    uint64_t CurveId() const { return curveId_; }
    void SetCurveId(uint64_t id) { curveId_ = id; }
    const GeoSeg& PathSegment() const { return pathSegment_; }
    // The direction angle (radians, XY plane) in which a text along a path reads at its
    // insertion point: the fixed angle of its font, else the tangent of the path there, turned
    // round unless it runs rightwards (leftwards with `invers`); 0 (pi with `invers`) without a
    // usable path. Computed from the path, not from the layout, so that it is the same before
    // and after the text is laid out, and after a read once the text has found its path again.
    double ReadingAngle() const;
    uint8_t TextState() const { return state_; }

    // ---- Layout ------------------------------------------------------------------------------
    // Clears the layout bits (3 and 4) when the flag is set.
    virtual void ResetLayout(bool reset);
    // One glyph per character that has one (not 0, line feed, carriage return).
    void BuildGlyphs();
    // The glyphs when needed, then the lines, alignment and placement.
    void LayoutLines();
    const std::vector<std::unique_ptr<GGlyph>>& Glyphs() const { return glyphs_; }
    const std::vector<float>& LineWidths() const { return lineWidths_; }
    // The extent of the laid-out text in its own frame (empty until laid out).
    const GBox2& Box() const { return box_; }
    // One closed counter-clockwise loop around the laid-out text.
    const GeoBer& Outline() const { return outline_; }
    const GeoSeg& BaselineGuide() const { return baselineGuide_; }
    const GeoSeg& OriginGuide() const { return originGuide_; }
    // 0 the insertion point; 1, 2 the lower corners at start and end; 3, 4 the upper ones; 5, 6
    // the ends of the baseline guide; 7, 8 the ends of the origin guide.
    const std::array<GeoVec3, 9>& RefPoints() const { return refPoints_; }
    // The frame of a glyph in the model: its placement frame composed with the text frame.
    GeoAxes GlyphModelFrame(const GGlyph& glyph) const;

    // ---- Path --------------------------------------------------------------------------------
    // Makes the object (links followed) the text's path when it is a curve object or a path: a
    // link to it becomes the only link of the embedded list and its id the curve id.
    void AttachToPath(GObject* object);
    // The piece of path the text follows; the text turns to the piece's tangent at the point
    // nearest to the insertion point and becomes curved.
    void AttachToSegment(const GeoSeg& segment);
    // A curved text takes again the piece of its path object nearest to the insertion point; it
    // leaves the path, keeping its direction, when no path object is found any more.
    void RefreshPath();
    // After a document was read: a curved text whose embedded list holds no path finds its
    // curve by id in the model and attaches to it; then RefreshPath.
    void FindPathAfterRead(GObject* root);
    // Appends the object as the last child of the embedded list (an object dropped onto the
    // text), then RefreshPath: a curved text whose path object it is follows it.
    void AppendChild(std::unique_ptr<GObject> object);
    // The same for an object of the model, moved here from its list (the model tree's drop onto
    // the text); the object moved, or null when it could not be.
    GObject* AppendChild(GObject* object);
    // The list that holds the link to the path.
    GOpList& Children() { return children_; }
    const GOpList& Children() const { return children_; }

    // ---- Dragging along the path --------------------------------------------------------------
    // Starts a drag when the input point is the insertion point.
    void BeginDrag(const GeoVec3& inputPoint);
    // While dragging: the piece of the curve object under the cursor (none: back to the path the
    // drag began on); otherwise a curved text follows its moved insertion point.
    void Drag(const GeoVec3& inputPoint, GObject* snapped);
    void EndDrag() { state_ &= static_cast<uint8_t>(~kDragging); }

    // ---- Transforms of the text part ---------------------------------------------------------
    // Shifts the placement and what was laid out; nothing is laid out again.
    void MoveText(const GeoVec3& vector);
    // These turn, reflect or scale the placement and lay the text out again (scaling also
    // rebuilds the glyphs at the new size).
    void MirrorText(const GeoGrd& line);
    void RotateText(const GeoGrd& axis, double angle);
    void ScaleText(const GeoVec3& centre, double factor);

    // Guides of a selected text: the outline, origin and baseline guides, handle markers and a
    // circle around the insertion point.
    void DrawGuides(GDevice& device) const;
    // The handles (reference points) nearest the point within the radius: its index, or -1.
    int HandleNear(const GeoVec3& point, double radius) const;

protected:
    // The object that holds the text in the model (parent of the embedded list).
    virtual GObject& TextObject() = 0;
    // Moves the non-link children of the embedded list in front of the text in its parent list
    // and deletes the links.
    virtual void ReleaseChildren();
    // The cleared layout bits also invalidate the object's region.
    void ClearBits(uint8_t bits) { state_ &= static_cast<uint8_t>(~bits); }
    void SetBits(uint8_t bits) { state_ |= bits; }
    void DropGlyphs();
    // Takes the string (the glyphs of the rest kept for the next build); false when it is the
    // text's already. SetText besides renews the object's change stamp.
    bool StoreText(std::string_view text);
    // Told after SetText changed the string and renewed the object's change stamp, with the
    // stamp the object had before.
    virtual void StringChanged(uint64_t stampBefore) { static_cast<void>(stampBefore); }

    // The record bodies of the two text kinds differ only in "bold" (TrueType only), when
    // "tangle" is written, and in the compact rows of the older format versions.
    enum class RecordKind { SingleStroke, TrueType };
    // Copies of the embedded list's children appended to the copy's list, with new ids when asked.
    void CopyChildrenInto(GText& copy, bool newIds, bool forceName) const;
    void NewChildIds(bool forceName);
    // The text object itself when the id (not 0) is its own, else the search in the embedded list.
    GObject* FindTextById(uint64_t id);
    // Regenerated (code 1): a curved text finds its path again (by its link, or by its curve id
    // after a read). Id replacement (code 2) follows the curve id. Both go on to the embedded list.
    void NotifyText(const GNotification& notification);
    // The laid-out text hit by the pick line: a handle (which wins over other hits) or a point
    // inside the outline; else what the embedded list hits.
    GObject* PickText(const GeoGrd& pickLine, double tolerance, PickHit& record);
    // Selected as a whole when the four corners of its outline box lie in the window.
    void SelectTextInRect(SelectionBox& box);
    // A drag begins at the insertion point; guides through the input point.
    void BuildTextGuides(GEditGuideContext& context);
    // The box in the frame of what was laid out: the nine reference points, 20 samples along
    // the outline (a text along an arc bulges beyond its corners) and the embedded list's box.
    GBox2 LayoutBoxIn(const GeoAxes& frame);
    // The insertion point, placed by the object's frame (`placement`), lies in the plane and the
    // text's normal is the plane's.
    bool TextIsFlatIn(const GeoPlane& plane, const GeoAxes& placement) const;
    // The labelled body after the record header: placement, path, the font values that differ
    // from the defaults, font name, escaped text, then the embedded list's block or a line end.
    void WriteTextBody(std::FILE* file, GModelContainer* container, int32_t version, RecordKind kind);
    // Reads the body after the record header into the text and `font` (which holds the kind's
    // defaults), then places the text and gives it the font.
    void ReadTextBody(std::FILE* file, GModelContainer* container, GFont& font, RecordKind kind);

    std::unique_ptr<GFont> font_;
    GOpList children_;

private:
    void PlaceGlyphs();
    // The path of a curved text before its preparation: the attached piece continued beyond its
    // open ends, or the parallel of a closed one through the insertion point. Invalid when the
    // text is straight or its piece unusable: it is then laid out along a straight line.
    GeoSeg CurvedBaseline() const;
    GeoSeg PreparePath(GeoSeg path);
    void BuildOutline(const GeoSeg& baseline, double s0, double s1, double offset);
    GeoVec3 OffsetDirection(const GeoSeg& baseline, double t) const;
    void SetFrameDirection(const GeoVec3& direction);

    GeoAxes frame_;
    GBox2 box_;
    std::array<GeoVec3, 9> refPoints_{};
    std::string text_ = ".";
    bool isEmpty_ = true;
    double angle_ = 0.0;
    GeoSeg pathSegment_;
    uint64_t curveId_ = 0;
    GeoBer outline_;
    GeoSeg baselineGuide_;
    GeoSeg originGuide_;
    uint32_t lineCount_ = 1;
    std::vector<std::unique_ptr<GGlyph>> glyphs_;
    // Glyphs of the text before the last SetText that the next build takes over (indexed like
    // glyphs_); empty when there are none. A change of font drops them.
    std::vector<std::unique_ptr<GGlyph>> keptGlyphs_;
    std::vector<float> lineWidths_;
    // The y of each line's baseline in the text frame, alignment included.
    std::vector<float> lineOffsets_;
    float firstLineTop_ = 0.0f;
    float lastLineBottom_ = 0.0f;
    float maxLineWidth_ = 0.0f;
    uint8_t state_ = 0;
    // What a drag began with, to return to when the cursor leaves every curve.
    struct DragMemory {
        GeoSeg segment;
        uint64_t objectId = 0;
        double angle = 0.0;
    } drag_;
};
