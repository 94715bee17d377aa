// The side of points against one closed loop, asked many times of the same loop. The offset
// chains test hundreds of loop starts against the reference loop of the outer wall, which
// after the tool offset runs around every island that touches the wall: a compound of
// hundreds of pieces, each of which the plain test projects the point onto. The probe keeps,
// per piece, a bound on how near the piece can come to a point and projects only onto the
// pieces that can hold the nearest foot; the answer is the plain test's, bit for bit.
#pragma once

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSeg.h"

class GeoVrb;

class CNCLoopSideProbe {
public:
    // The loop is not copied: it must outlive the probe and stay unchanged.
    explicit CNCLoopSideProbe(const GeoSeg& loop);

    // GeoBer::PointSide of the region made of the loop alone (normal +Z): 0 within gTolerance
    // of the loop, +1 left of it, -1 right of it (and for an empty loop).
    int Side(const GeoVec3& point) const;
    // Start, middle and end point of the segment are inside the loop or on it
    // (GeoBer::ContainsSegment of the same region).
    bool ContainsSegment(const GeoSeg& segment) const;

private:
    // How near a piece can come: points of a bounded piece lie on a line segment or in a ring
    // about a centre; other pieces are always projected onto.
    struct PieceReach {
        enum class Kind { Always, Segment, Ring } kind = Kind::Always;
        GeoVec3 a;          // segment start, or ring centre
        GeoVec3 b;          // segment end
        double inner = 0.0; // ring radii
        double outer = 0.0;
    };
    // Pieces are taken in blocks: a block whose box is out of reach is passed over whole.
    static constexpr int kBlock = 8;

    // GeoBer's foot parameter of the point on the loop (the nearest point within the loop's
    // interval, clamped into it).
    double Foot(const GeoVec3& point) const;
    double CompoundFoot(const GeoVec3& point) const;
    // A lower bound of the distance from the point to piece j.
    double LowerBound(int j, const GeoVec3& point) const;

    const GeoSeg& loop_;
    const GeoVrb* compound_ = nullptr; // the loop's curve when its pieces are searched here
    std::vector<PieceReach> reaches_;
    std::vector<GeoBox3> blocks_; // per block of kBlock pieces, the box of their reaches
};

// GeoBer::PointSide of the region made of the loop alone (normal +Z), without copying the loop.
int CNCLoopPointSide(const GeoSeg& loop, const GeoVec3& point);
