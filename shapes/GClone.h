// The clone: a linked copy of another object's outline, found by the source's id, anchored at a
// reference position of the source and shown at the clone's own position, flipped, turned and
// scaled there. It follows its source when the source changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/GObjectClass.h"
#include "shapes/GPosForm.h"

// The clone position counter: the key of the reference position that the next clone made by
// the clone tool anchors at; 8738 (0x2222) at start, advanced by each such clone, never saved.
extern uint64_t gClonePosCounter;

inline constexpr AppString kCloneTypeName{13657, "Klon", "clone"};
inline constexpr GObjectKind kCloneKind{"#CLONE", &kCloneTypeName};

// A source point x appears at origin + R(angle) F (x - anchor), scaled about the origin, where F
// flips the local x and y as the flags say and the anchor is the source's reference position
// with key `posID` (or, without one, with the clone's own id). Without a source or an anchor the
// clone keeps its last outline.
//
// Handles (local, s = handle size): 0 the origin (moves the clone), 1 (s, 0) and 2 (0, s) turn
// it, 3 (0.8 s, 0.8 s) scales it, 4 (0.5 s, 0.1 s) flips y and 5 (0.1 s, 0.5 s) flips x when
// dragged across the clone's x, respectively y, axis.
class GClone : public GDefaultNames<GPosForm, kCloneKind> {
public:
    explicit GClone(std::string_view name);
    // At the position, of the source, anchored at the key taken from gClonePosCounter.
    GClone(const GeoVec3& position, uint64_t sourceId, std::string_view name);

    uint64_t SourceId() const { return refID; }
    uint64_t AnchorKey() const { return posID; }
    bool FlipX() const { return (flips & 1) != 0; }
    bool FlipY() const { return (flips & 2) != 0; }
    void SetFlips(bool flipX, bool flipY);
    double CloneAngle() const { return angle; }
    void SetCloneAngle(double radians);
    double CloneScale() const { return scale; }
    void SetCloneScale(double factor);

    // Unit axes at the origin, flipped as the flags say, turned by the angle.
    GeoAxes CloneFrame() const;
    GeoAxes GetChildFrame() const override { return CloneFrame(); }
    // The source by id in the clone's model, null when it is gone.
    GObject* FindSource() const;

    std::unique_ptr<GObject> Clone() const override;
    // The name, then ".(" source name ")", or ".(?)" when the source is gone.
    std::string GetLabel() const override;
    void BuildShape() override;
    // The form's own record: its parameters, from which reading rebuilds the outline.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    void Regenerate(GModelContainer* container) override;
    void Notify(const GNotification& notification) override;
    void PropagateModified() override;
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override;
    void TrackHandle(const GHandleDrag& drag) override;
    // Without a handle drag the horizontal and vertical guides through the input point; the
    // turning handles a circle through them (".rotation") and the axes through the origin; the
    // scale handle the circle through it (".scale"); the others none.
    void BuildGuides(GEditGuideContext& context) override;
    // The form drawing; the handle cross with the axes of the clone frame while the handles show.
    void Draw(GDevice& device) override;
    void Rotate(const GeoGrd& axis, double radians) override;
    void Mirror(const GeoGrd&) override {}
    void Scale(const GeoVec3&, double) override {}
    uint32_t Roles() const override { return GPosForm::Roles() | static_cast<uint32_t>(GObjectRole::Clone); }

protected:
    // The source with anchor key 0 gives the copy the source id as key.
    GClone(const GClone& other);

private:
    uint64_t refID = 0;
    uint64_t posID = 0;
    uint8_t flips = 0;
    double angle = 0.0;
    double scale = 1.0;
};
