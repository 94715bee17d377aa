// The empty curve: one fixed point at the origin that answers every curve operation
// harmlessly and reports itself invalid.
#include "kernel/GeoKVoid.h"

#include <new>
#include <vector>

namespace {

// Set when the thread's list is gone: segments destroyed later in the thread's (or the
// program's) end give their blocks straight back to the allocator.
thread_local bool tFreeBlocksGone = false;

// Freed blocks of exactly the empty curve's size, given back to the allocator when the thread
// ends. A derived class (another size) bypasses the list.
class FreeBlocks {
public:
    FreeBlocks() = default;
    FreeBlocks(const FreeBlocks&) = delete;
    FreeBlocks& operator=(const FreeBlocks&) = delete;
    ~FreeBlocks() {
        tFreeBlocksGone = true;
        for (void* block : blocks_)
            ::operator delete(block);
    }

    void* Take() {
        if (blocks_.empty())
            return nullptr;
        void* block = blocks_.back();
        blocks_.pop_back();
        return block;
    }
    // False when the list is full (the block is then the caller's to free). The list holds as
    // many blocks as a list of a few thousand segments leaves behind when it is moved piece by
    // piece (the offset of an outline of 2,000 corners); a shorter list sends most of those
    // moves to the allocator.
    bool Keep(void* block) noexcept {
        constexpr std::size_t kKeptBlocks = 4096;
        if (blocks_.size() >= kKeptBlocks)
            return false;
        if (blocks_.capacity() == 0) {
            try {
                blocks_.reserve(kKeptBlocks);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        blocks_.push_back(block);
        return true;
    }

private:
    std::vector<void*> blocks_;
};

thread_local FreeBlocks tFreeBlocks;

} // namespace

void* GeoKVoid::operator new(std::size_t size) {
    if (size == sizeof(GeoKVoid) && !tFreeBlocksGone)
        if (void* block = tFreeBlocks.Take())
            return block;
    return ::operator new(size);
}

void GeoKVoid::operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
    if (size == sizeof(GeoKVoid) && !tFreeBlocksGone && tFreeBlocks.Keep(block))
        return;
    ::operator delete(block);
}

std::unique_ptr<GeoKrv> GeoKVoid::Clone() const {
    return std::make_unique<GeoKVoid>();
}

int GeoKVoid::TypeCode() const {
    return CURVE_VOID;
}

const char* GeoKVoid::TypeName() const {
    return "Kvoid";
}

GeoVec3 GeoKVoid::EvaluateAt(double) const {
    return gOrigin;
}

// The curve has no geometry to move: every transformation of the base reduces to this one,
// so translations, rotations, mirrors and frame changes all leave it at the origin.
void GeoKVoid::TransformFromFrame(const GeoAxes&) {}

void GeoKVoid::ScaleAbout(const GeoVec3&, double) {}

void GeoKVoid::Reverse() {}

void GeoKVoid::MoveStartTo(double) {}

std::unique_ptr<GeoKrv> GeoKVoid::ParallelThroughPoint(const GeoVec3&) const {
    return std::make_unique<GeoKVoid>();
}

bool GeoKVoid::IsValid() const {
    return false;
}

bool GeoKVoid::IsSmooth() const {
    return false;
}
