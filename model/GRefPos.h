// Reference positions: points of an object, each tagged with the 64-bit ids through which other
// objects and tools find that point again; they move with every transform of the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/GeoVec3.h"

class GeoGrd;
struct GeoAxes;

// The query point: a caller that tags or looks up a position by place sets it first. Read by
// GRefPosList::FindAtPoint, GRefPosList::AddId and the constructors from an id.
extern GeoVec3 gRefPosQueryPoint;

// One reference position: a point and the ids that tag it, in the order they were added.
struct GRefPos {
    std::vector<uint64_t> ids;
    GeoVec3 position;

    GRefPos() = default;
    // An entry at gRefPosQueryPoint holding the one id.
    explicit GRefPos(uint64_t id);
    GRefPos(const GeoVec3& point, std::vector<uint64_t> tagIds) : ids(std::move(tagIds)), position(point) {}

    void AddId(uint64_t id) { ids.push_back(id); }
    bool HasId(uint64_t id) const;
};

// The reference positions of one object, front first. An object without positions holds no list.
class GRefPosList {
public:
    GRefPosList() = default;
    // A list whose only entry lies at gRefPosQueryPoint and holds the id.
    explicit GRefPosList(uint64_t id);

    // A deep copy with the entries in the same order.
    GRefPosList Copy() const { return *this; }
    void Clear() { entries_.clear(); }
    bool IsEmpty() const { return entries_.empty(); }
    // Puts a copy of the entry at the front.
    void Push(const GRefPos& entry);
    // Appends a copy of the entry at the back (readers that rebuild a list in file order).
    void Append(const GRefPos& entry) { entries_.push_back(entry); }

    // The first entry whose ids hold the id; null when none does.
    GRefPos* FindById(uint64_t id);
    const GRefPos* FindById(uint64_t id) const;
    // The first entry within gTolerance of gRefPosQueryPoint in each of x, y and z; null when
    // none is.
    GRefPos* FindAtPoint();
    // The position tagged with the id; gUndefinedPoint when no entry holds it.
    GeoVec3 PositionOf(uint64_t id) const;
    // Tags gRefPosQueryPoint with the id: an entry at that point takes the id unless it holds it
    // already; without one a new entry is put at the front.
    void AddId(uint64_t id);

    // The transforms of the owning object, applied to every position.
    void Move(const GeoVec3& v);
    void Scale(double factor, const GeoVec3& centre);
    // Counter-clockwise seen from the tip of the axis direction; angle in radians.
    void Rotate(double angle, const GeoGrd& axis);
    // p becomes 2f - p, f the point of the line nearest p.
    void Mirror(const GeoGrd& line);
    // From the frame's local coordinates to global: origin + X p.x + Y p.y + Z p.z.
    void Transform(const GeoAxes& frame);

    const std::vector<GRefPos>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

private:
    std::vector<GRefPos> entries_; // front of the list first
};
