// The empty curve GeoKVoid: the curve of an empty segment, so that code walking segments
// never needs a null test. It behaves as one fixed point at the origin and is never valid.
#pragma once

#include <cstddef>
#include <memory>

#include "kernel/GeoKrv.h"

// Type code 18, name "Kvoid". Every evaluation gives gOrigin; transformations, reversal and
// re-parameterisation leave it as it is; IsValid and IsSmooth are false. All other operations
// are the generic ones of GeoKrv, which on a single fixed point give: length 0, zero tangent,
// not closed (period 1e8), range -1e8..1e8, corner count 1, and new empty curves as offsets.
class GeoKVoid : public GeoKrv {
public:
    GeoKVoid() = default;

    // Every moved-from or default segment holds one of these, so they are made and dropped
    // far more often than any other curve: blocks are kept for reuse on a small per-thread
    // list instead of going back to the allocator each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;
    GeoVec3 EvaluateAt(double t) const override;
    void TransformFromFrame(const GeoAxes& frame) override;
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void Reverse() override;
    void MoveStartTo(double t) override;
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;
    bool IsValid() const override;
    bool IsSmooth() const override;
};
