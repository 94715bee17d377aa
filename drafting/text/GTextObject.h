// What the two text objects share of the model protocol, written once over the object class that
// holds the text in the model (GObject for the single-stroke text, GArea for the TrueType text)
// and the font class the text takes (GVFont, GTTFont).
#pragma once

#include <cstdint>
#include <string_view>

#include "drafting/text/GText.h"
#include "kernel/GeoAxes.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"

// The embedded list belongs to the object: it is owned by it and emptied with it. A transform
// does nothing while the object's group blocks it.
template <class ObjectBase, class Font> class GTextObject : public ObjectBase, public GText {
public:
    ~GTextObject() override { children_.DeleteAll(); }

    // ---- Ids and font ------------------------------------------------------------------------
    // The object's id and new ids for the embedded list's children.
    uint64_t NewId(bool forceName) override {
        const uint64_t id = ObjectBase::NewId(forceName);
        NewChildIds(forceName);
        return id;
    }
    // Any font is taken as a font of the text's kind with its values.
    void SetFont(const GFont& font) override {
        if (dynamic_cast<const Font*>(&font))
            return GText::SetFont(font);
        GText::SetFont(Font(font));
    }

    // ---- Model protocol ----------------------------------------------------------------------
    GObject* FindById(uint64_t id) override { return FindTextById(id); }
    GObject* FindByIdViaLinks(uint64_t id) override { return children_.FindByIdViaLinks(id); }
    // Regenerated (code 1): a curved text finds its path again (by its link, or by its curve id
    // after a read) and takes the path's current piece. Id replacement (code 2) follows the
    // curve id. Both go on to the embedded list.
    void Notify(const GNotification& notification) override {
        NotifyText(notification);
        ObjectBase::Notify(notification);
    }
    void Regenerate(GModelContainer*) override {
        RefreshPath();
        this->SetState(GSF_MODIFIED, false);
    }
    // The object and the embedded list take the mode.
    GDrawMode SetDrawMode(GDrawMode mode) override {
        children_.SetDrawMode(mode);
        return ObjectBase::SetDrawMode(mode);
    }
    bool HasOperands() const override { return !children_.IsEmpty(); }
    GObject* SearchFirstChild() const override { return children_.FirstChild(); }
    bool MatchesFilter(uint64_t filter) const override { return (filter & 0x480fff) != 0; }
    uint64_t FilterBits() const override { return 0x400000; }
    bool IsFlatIn(const GeoPlane& plane) const override { return TextIsFlatIn(plane, this->GetFrame()); }

    // ---- Selection and handles -----------------------------------------------------------------
    // Selected as a whole when the four corners of its outline box lie in the window.
    void SelectInRect(SelectionBox& box) override {
        if (!GObjectPassesSelectionTests(this))
            return;
        this->UpdateForOutput();
        SelectTextInRect(box);
    }
    void BuildGuides(GEditGuideContext& context) override { BuildTextGuides(context); }
    // Drags the text along the curve under the cursor (see GText::Drag).
    void TrackHandle(const GHandleDrag& drag) override { Drag(drag.inputPoint, drag.snapped); }
    void ApplyHandle(const GHandleDrag&) override {
        EndDrag();
        this->SetModified(true);
    }

    // ---- Transforms ----------------------------------------------------------------------------
    void TransformSelected(const TransformRequest& request) override {
        switch (request.kind) {
        case GDragMode::Move:
            return this->Move(request.moveVector);
        case GDragMode::Rotate:
            return this->Rotate(request.rotationAxis, request.rotationAngle);
        case GDragMode::Scale:
            return this->Scale(request.scaleCentre, request.scaleFactor);
        }
    }
    void Mirror(const GeoGrd& line) override {
        if (TransformBlocked())
            return;
        MirrorText(line);
        AfterTransform();
    }
    void Rotate(const GeoGrd& axis, double angle) override {
        if (TransformBlocked())
            return;
        RotateText(axis, angle);
        AfterTransform();
    }
    void Scale(const GeoVec3& centre, double factor) override {
        if (TransformBlocked())
            return;
        ScaleText(centre, factor);
        AfterTransform();
    }

protected:
    explicit GTextObject(std::string_view name) : ObjectBase(name) { children_.SetOwner(this); }
    GTextObject(std::string_view name, const GeoAxes& frame, std::string_view text)
        : ObjectBase(name), GText(frame, text) {
        children_.SetOwner(this);
    }
    // The text part of a text of the other kind under a new object of the name.
    GTextObject(std::string_view name, const GText& text) : ObjectBase(name), GText(text) {
        children_.SetOwner(this);
    }
    // The object part and the text part of a text of the other kind.
    GTextObject(const GObject& object, const GText& text) : ObjectBase(object), GText(text) {
        children_.SetOwner(this);
    }
    GTextObject(const GTextObject& other) : ObjectBase(other), GText(other) { children_.SetOwner(this); }

    GObject& TextObject() override { return *this; }
    bool TransformBlocked() const { return GGroupTransformBlocked(this); }
    // What a kind rebuilds at once after its text part was mirrored, turned or scaled.
    virtual void AfterTransform() {}
    // The guides are drawn on a pickable text that is emphasised or drawn bold.
    bool ShowsGuides() const {
        const GDrawMode mode = this->DrawMode();
        return this->HasFlag(GOF_PICKABLE) && (this->HasDisplay(GDF_EMPHASISED) ||
                                               mode == GDrawMode::DRAW_BOLD || mode == GDrawMode::DRAW_BOLD2);
    }
};
