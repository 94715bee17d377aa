// The link: an object whose whole content is a reference to another object by its 64-bit id.
// The target is found afresh in the live model every time it is needed, never cached.
#pragma once

#include "model/GObject.h"

class GLink : public GObject {
public:
    // Named "->" and the target's name when the target is found (it never is before the link
    // is in a model), else unnamed.
    explicit GLink(uint64_t targetId);

    std::unique_ptr<GObject> Clone() const override;

    // The object with the target id in the live root of the model container that owns the
    // link's tree; null when the link has no parent, its top is not a root with a container,
    // the container has no live model, or no object has the id. A link never resolves to
    // itself.
    GObject* Target() const;
    uint64_t TargetId() const { return targetId_; }
    void SetTargetId(uint64_t id) {
        targetId_ = id;
        MarkChanged();
    }

    // "->" followed by the target's name, or by "?" when the target is not found.
    std::string GetName() const override;
    // "->" followed by the target's name, or "->" alone.
    std::string MakeDefaultName() override;
    // Takes "->" and the target's name when the target is found; else the name stays.
    void SetDefaultName() override;
    // The link itself when the id is its target id (its own id is not compared); else the
    // search goes on inside a target list.
    GObject* FindByIdViaLinks(uint64_t id) override;
    // NOTIFY_REPLACE_ID replaces both the link's own id and its target id.
    void Notify(const GNotification& notification) override;
    // Its own flag when the target is not found; else its own flag and the target's state.
    bool IsOn() const override;
    void PropagateModified() override;
    // Switches only while the target is found and on.
    void SwitchOn(bool on) override;
    // "LINK": "linkID %16llX".
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    bool HasContour() const override;
    const GeoSeg& GetContour() const override;
    const GeoBer& GetRegion(GeoBer& buffer) const override;
    using GObject::GetRegion;

protected:
    GLink(const GLink& other);

private:
    uint64_t targetId_ = 0;
    // Set while the link asks its target, so that a chain of links leading back here ends
    // instead of recursing for ever.
    mutable bool resolving_ = false;
};

// Follows links to the first object that is not a link; null when a link of the chain does not
// resolve or the chain runs in a circle.
GObject* GLinkResolveChain(GObject* object);
// A new link to the object with a fresh id and the name "->"; the caller inserts it.
std::unique_ptr<GLink> GLinkMakeTo(const GObject& object);
