// Links between objects by id.
#include "model/GLink.h"

#include <unordered_set>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GRoot.h"

namespace {

constexpr const char* kLinkPrefix = "->";

// Holds a link's resolving flag for one question to its target.
class ResolvingGuard {
public:
    // Clearing the flag instead of restoring it is enough, because a guard is made only after
    // Target() has answered, and Target() answers null while the flag is set. Guards on one link
    // therefore never nest.
    explicit ResolvingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ResolvingGuard() { flag_ = false; }
    ResolvingGuard(const ResolvingGuard&) = delete;
    ResolvingGuard& operator=(const ResolvingGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

GLink::GLink(uint64_t targetId) : GObject({}), targetId_(targetId) {
    if (const GObject* target = Target())
        SetName(kLinkPrefix + target->GetName());
}

// The resolving flag is left out on purpose: a copy made while the original asks its target must
// still be able to resolve.
GLink::GLink(const GLink& other) : GObject(other), targetId_(other.targetId_) {}

std::unique_ptr<GObject> GLink::Clone() const {
    return std::unique_ptr<GObject>(new GLink(*this));
}

// Climbs from the link to its top root, then goes through the container to the live root. A link
// inside a stored state thus finds the object of the live model, not the stored one.
GObject* GLink::Target() const {
    if (!Parent() || resolving_)
        return nullptr;
    const GRoot* root = TopRoot();
    GModelContainer* container = root ? root->Container() : nullptr;
    GRoot* live = container ? container->LiveRoot() : nullptr;
    GObject* target = live ? live->FindById(targetId_) : nullptr;
    // Catches only a link that names itself; longer circles are ended by the resolving flag.
    return target == this ? nullptr : target;
}

// In a circle of two links A and B, A asks B, B asks A again, and A, now resolving, answers "->?".
// B then returns "->->?" and A "->->->?".
std::string GLink::GetName() const {
    const GObject* target = Target();
    if (!target)
        return std::string(kLinkPrefix) + "?";
    ResolvingGuard guard(resolving_);
    return kLinkPrefix + target->GetName();
}

std::string GLink::MakeDefaultName() {
    const GObject* target = Target();
    if (!target)
        return kLinkPrefix;
    ResolvingGuard guard(resolving_);
    return kLinkPrefix + target->GetName();
}

void GLink::SetDefaultName() {
    const GObject* target = Target();
    if (!target)
        return;
    ResolvingGuard guard(resolving_);
    SetName(kLinkPrefix + target->GetName());
}

// A match returns the link, not its target, so the caller learns through which link the id is
// reached.
GObject* GLink::FindByIdViaLinks(uint64_t id) {
    if (id != 0 && id == targetId_)
        return this;
    auto* targetList = dynamic_cast<GList*>(Target());
    // A list already being walked may contain this very link; entering it again would repeat the
    // search without end.
    if (!targetList || targetList->IsBeingWalked())
        return nullptr;
    ResolvingGuard guard(resolving_);
    return targetList->FindByIdViaLinks(id);
}

void GLink::Notify(const GNotification& notification) {
    if (notification.code != GNotifyCode::NOTIFY_REPLACE_ID)
        return;
    // The own id is replaced in a copy and stored through SetId. The target id is replaced in
    // place, so the change has to be marked by hand.
    uint64_t id = GetId();
    if (notification.ReplaceIn(id))
        SetId(id);
    if (notification.ReplaceIn(targetId_))
        MarkChanged();
}

bool GLink::IsOn() const {
    const GObject* target = Target();
    if (!target)
        return HasFlag(GOF_ON);
    ResolvingGuard guard(resolving_);
    return HasFlag(GOF_ON) && target->IsOn();
}

// The target's modified state goes to the link's parent, not to the link. A parent in the Store
// role is left unmarked.
void GLink::PropagateModified() {
    const GObject* target = Target();
    if (target && target->HasState(GSF_MODIFIED) && Parent() && !Parent()->HasRole(GObjectRole::Store))
        Parent()->SetModified(true);
}

void GLink::SwitchOn(bool on) {
    const GObject* target = Target();
    if (!target)
        return;
    bool targetOn = false;
    {
        // The guard covers this question alone. If it lasted until the base call below, the link
        // would count as unresolved during that call.
        ResolvingGuard guard(resolving_);
        targetOn = target->IsOn();
    }
    if (targetOn)
        GObject::SwitchOn(on);
}

bool GLink::HasContour() const {
    const GObject* target = Target();
    if (!target)
        return false;
    ResolvingGuard guard(resolving_);
    return target->HasContour();
}

// The reference belongs to the target, not to the link, so do not keep it across changes of the
// model.
const GeoSeg& GLink::GetContour() const {
    const GObject* target = Target();
    if (!target)
        return GObject::GetContour();
    ResolvingGuard guard(resolving_);
    return target->GetContour();
}

const GeoBer& GLink::GetRegion(GeoBer& buffer) const {
    const GObject* target = Target();
    if (!target)
        return GObject::GetRegion(buffer); // the region of the empty contour, as the base builds it
    ResolvingGuard guard(resolving_);
    // The caller's buffer is handed on to the target, so use the result only while both the buffer
    // and the target exist.
    return target->GetRegion(buffer);
}

// Here no resolving flag is set from one step to the next, so the visited set ends circles: with A
// and B linking to each other, the third step meets A again and returns null. An object that is no
// link comes back unchanged.
GObject* GLinkResolveChain(GObject* object) {
    std::unordered_set<const GObject*> visited;
    while (auto* link = dynamic_cast<GLink*>(object)) {
        if (!visited.insert(link).second)
            return nullptr;
        object = link->Target();
    }
    return object;
}

std::unique_ptr<GLink> GLinkMakeTo(const GObject& object) {
    auto link = std::make_unique<GLink>(object.GetId());
    link->NewId(false);
    return link;
}
