// Reference positions: tagging points with ids, looking them up and moving them with the object.
#include "model/GRefPos.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"

// One global serves every list and keeps its last value, so it must be set before each tagging or
// lookup by place.
GeoVec3 gRefPosQueryPoint;

GRefPos::GRefPos(uint64_t id) : ids{id}, position(gRefPosQueryPoint) {}

bool GRefPos::HasId(uint64_t id) const {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

GRefPosList::GRefPosList(uint64_t id) {
    entries_.emplace_back(id);
}

// Does not look for ids already in the list: with a duplicate id, FindById returns the pushed
// entry because it now comes first. Inserting also invalidates entry pointers obtained earlier.
void GRefPosList::Push(const GRefPos& entry) {
    entries_.insert(entries_.begin(), entry);
}

GRefPos* GRefPosList::FindById(uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const GRefPos& e) { return e.HasId(id); });
    return it == entries_.end() ? nullptr : &*it;
}

const GRefPos* GRefPosList::FindById(uint64_t id) const {
    return const_cast<GRefPosList*>(this)->FindById(id);
}

GRefPos* GRefPosList::FindAtPoint() {
    const GeoVec3& q = gRefPosQueryPoint;
    for (GRefPos& entry : entries_) {
        const GeoVec3& p = entry.position;
        // Each axis is tested separately and strictly, so the match region is a cube: with a
        // tolerance of 0.001, an offset of 0.0009 on all three axes matches although the distance
        // is about 0.0016.
        if (std::fabs(p.x - q.x) < gTolerance && std::fabs(p.y - q.y) < gTolerance &&
            std::fabs(p.z - q.z) < gTolerance)
            return &entry;
    }
    return nullptr;
}

GeoVec3 GRefPosList::PositionOf(uint64_t id) const {
    const GRefPos* entry = FindById(id);
    return entry ? entry->position : gUndefinedPoint;
}

void GRefPosList::AddId(uint64_t id) {
    // Only the entry at the query point is checked for the id. One at another place keeps it too,
    // and PositionOf then answers with whichever entry comes first.
    if (GRefPos* entry = FindAtPoint()) {
        if (!entry->HasId(id))
            entry->AddId(id);
        return;
    }
    entries_.insert(entries_.begin(), GRefPos(id));
}

void GRefPosList::Move(const GeoVec3& v) {
    // The vector is read again for each entry, so it must not refer to a position inside this
    // list, which would change during the loop.
    for (GRefPos& entry : entries_)
        entry.position += v;
}

void GRefPosList::Scale(double factor, const GeoVec3& centre) {
    for (GRefPos& entry : entries_)
        GeoVec3ScaleAbout(entry.position, factor, centre);
}

void GRefPosList::Rotate(double angle, const GeoGrd& axis) {
    for (GRefPos& entry : entries_)
        GeoVec3RotateAboutAxis(entry.position, angle, axis);
}

void GRefPosList::Mirror(const GeoGrd& line) {
    for (GRefPos& entry : entries_)
        GeoVec3MirrorAtLine(entry.position, line);
}

void GRefPosList::Transform(const GeoAxes& frame) {
    for (GRefPos& entry : entries_)
        entry.position = GeoVec3ToGlobal(entry.position, frame);
}
