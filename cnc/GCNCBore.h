// The drilling set: holes at the points and circles among its children, machined as a core hole
// drilled in pecks or milled level by level, an optional counterbore above it, an optional
// chamfer or fillet on the rim, and an inner or outer thread milled on helical paths.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cnc/CNCBoreParams.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCRecordFields.h"

// The centre of a closed segment that is a circle, or a closed compound curve whose samples all
// lie within a twentieth of the radius of the circle through three of them; the undefined point
// for every other segment (ellipses, open curves, polygons).
GeoVec3 GeoSegCircleCentre(const GeoSeg& segment);
// The position of a point object, or the centre of a closed arc object; the undefined point
// otherwise.
GeoVec3 GCNCBoreHolePoint(const GObject& object);
// The half size of a hole marker for the nominal diameter: 1 when it is undefined or negative,
// 0.6 dn below 10, 0.5 dn + 2 from 10.
double GCNCBoreMarkerSize(double dn);

// One hole symbol: the core (d1), thread (d2) and counterbore (ds) diameters, each -1 when it
// is not shown, the size of the rim's edge, and the heights at which the symbol's circles lie:
// A the counterbore top, B below the edge, C the counterbore bottom (the thread start), D the
// thread end (the core depth without a thread), E the core depth.
struct GCNCHoleSymbol {
    double d1 = -1.0;
    double d2 = -1.0;
    double ds = -1.0;
    double edgeSize = 0.0;
    double zA = 0.0;
    double zB = 0.0;
    double zC = 0.0;
    double zD = 0.0;
    double zE = 0.0;

    struct Circle {
        double radius;
        double z;
    };
    // The circles drawn about every hole, in drawing order: the rim with its edge, the
    // counterbore's walls, the thread's, and the core's bottom. Circles without a positive radius
    // are left out.
    std::vector<Circle> Circles() const;
};

// The machining parameters keep their meaning for the bore stage (rough: the tool that drills or
// mills the core hole and the counterbore; rough.stepz the chip-break interval when drilling, the
// Z infeed when milling), the thread stage (finish: the thread tool, finish.stepxy the largest
// radial infeed per thread pass) and the edge stage. The bore parameters drive the depths of the
// stages on every generation run.
class GCNCBore : public GCNCMill {
public:
    explicit GCNCBore(std::string_view name = {});
    ~GCNCBore() override;
    // A copy whose bore parameters are validated for its thread setting, with clones of the
    // children.
    std::unique_ptr<GObject> Clone() const override;
    // The bore record gives the holes' depths and its cycles their steps.
    bool CutsStageLevels() const override { return false; }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    // ---- Drawing and picking -------------------------------------------------------------
    // The box of the children and of the hole markers (GCNCBoreMarkerSize of dn about each of
    // the set's own points and arcs).
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    // The tool-offset preview, the hole symbols (their circles only with the preview option on)
    // and the children; the set shows no marker of its own.
    void Draw(GDevice& device) override;
    // The hole marks and the children in their stored pens.
    void Output(GDevice& device) override;
    // The children first; then a hit on the set where the pick line meets the plane z = 0
    // within a hole marker (grown by the catch radius), unless the set is emphasised.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // The symbol values of the screen: the stages that are on, at their depths.
    GCNCHoleSymbol DrawSymbol() const;
    // The symbol values of an output: every diameter, all circles at the top.
    GCNCHoleSymbol OutputSymbol() const;
    // The hole points of the set's own children (lists searched, links not followed) within the
    // half size of a marker of the point, in x and y.
    bool HitHoleMarker(const GeoVec3& point, double size) const;

    // ---- Transforms -------------------------------------------------------------------------
    // The nominal and core diameters and the pitch scale with the holes (undefined values stay
    // undefined); the counterbore, the peck values and the depths keep their values.
    void Scale(const GeoVec3& centre, double factor) override;
    // A scaling transform scales those values when it moves the set's children too (the set is
    // selected or rigid).
    void TransformSelected(const TransformRequest& request) override;

    // ---- Records --------------------------------------------------------------------------
    // "CNCBORE": the flags, the diameters, the peck values and the depths in fixed formats, the
    // rigid bit, the machining parameter block and the children. Undefined values are written as
    // -9999.000. The reader takes the keys in any order and does not validate: a set read from a
    // document keeps exactly what its record holds.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record before the parameter block, in their layout of several a line.
    static std::span<const GCNCRecordField<GCNCBore>> RecordFields();

    // ---- Holes ------------------------------------------------------------------------------
    // Appends the hole positions of an object tree: nothing for a hidden object or a link that
    // does not resolve; a group that is not one closed curve by its children; a point by its
    // position; any other object by the circle centres of its region's segments. Machining
    // origins are no holes.
    static void CollectHoles(GObject& object, std::vector<GeoVec3>& holes);
    // Greedy nearest-neighbour order from `from`: step i scans the holes i .. n-1 as they stand
    // and a later hole replaces the best so far only when it is nearer by more than 0.01
    // gTolerance, so of equally near holes the first in the list wins; the chosen hole is
    // swapped into place i. An undefined `from` keeps the first hole first. A k-d tree finds
    // the few holes that can win a step, so the order costs about n log n.
    static void OrderHoles(std::vector<GeoVec3>& holes, const GeoVec3& from);

    // ---- Code generation --------------------------------------------------------------------
    // The bore depths go into the machining parameters first, so that the milling set's checks
    // see them; then the milling set's opening, hole collection and ordering.
    bool BeginCode(GCNCCode*& list) override;
    GCNCCodeLine* EndCode(GCNCCode& list) override;
    // A drilled core hole and counterbore are pecked straight down and up: the roughing tool
    // never moves across, so it needs no XY feed. Milled ones are cut on circles.
    bool RoughToolOnlyPlunges() const override { return bore.drill; }
    // The inner hole stages, or the outer thread alone, then the processes off. A thread that
    // cannot be milled (see CNCBoreThreadFault) is an error of the set, which then moves the
    // tool nowhere.
    void GenerateBody(GCNCCode& list) override;
    // Counterbore, core hole, edge stage and inner thread of every hole, stage by stage.
    void EmitHoleCycles(GCNCCode& list);
    // The outer thread of every hole.
    void EmitFinishCycles(GCNCCode& list);
    // One depth section of one hole from the level `top` down to `bottom` in steps of `step`
    // (negative; 0 cuts the section in one level), peck-drilled or milled as a circular pocket of
    // the radius; split into chunks of the full-retract depth when that lies between the step
    // and the section's height; ends with a rapid straight up to the retreat height.
    void DrillHoleSection(GCNCCode& list, const GeoVec3& hole, double top, double step, double bottom,
                          double radius);
    void MillInnerThread(GCNCCode& list, const GeoVec3& hole);
    void MillOuterThread(GCNCCode& list, const GeoVec3& hole);
    // The thread's radial passes, half-turn helix pieces and leads as the tool centre runs them,
    // one vector of segments per pass (lead-in, pieces, lead-out); empty when the tool radii are
    // invalid for this thread.
    std::vector<std::vector<GeoSeg>> ThreadPasses(const GeoVec3& hole, bool outer) const;

    // Hole positions of the generation run between BeginCode and EndCode, in machining order.
    std::vector<GeoVec3> holes;
    CNCBoreParams bore;

protected:
    GCNCBore(const GCNCBore& other);

private:
    void ScaleHoleSizes(double factor);
    // The symbol about every displayed hole of the list's children (links followed, lists
    // searched).
    void DrawHoles(const GList& list, const GCNCHoleSymbol& symbol, GDevice& device);
    // The depths of the bore parameters as the machining parameters' stage values.
    void CopyDepthsIntoParams();
    // The thread stage will run (inner: thread on; outer: always) over a thread of some length.
    bool ThreadStageRuns() const;
    void MillThread(GCNCCode& list, const GeoVec3& hole, bool outer);
    // One level of a milled hole section: the circular pocket of the radius at height z.
    void MillHoleLevel(GCNCCode& list, const GeoVec3& hole, double z, double radius);
};

// ---- Thread leads ------------------------------------------------------------------------

// The straight lead of an outer thread pass that ends at the helix start along its horizontal
// start tangent and starts at the distance `approachRadius` from the axis; the lead-out leaves
// the helix end along its horizontal end tangent to the same distance. Empty when the helix
// already reaches that radius.
GeoSeg ThreadLeadInLine(const GeoSeg& helix, double approachRadius);
GeoSeg ThreadLeadOutLine(const GeoSeg& helix, double approachRadius);
// The horizontal arc of an inner thread pass from the hole centre (at the helix start's height)
// that meets the helix start tangentially, and the horizontal arc that leaves the helix end along
// its horizontal end tangent to the hole centre at the end's height.
GeoSeg ThreadLeadInArc(const GeoSeg& helix, const GeoVec3& centre);
GeoSeg ThreadLeadOutArc(const GeoSeg& helix, const GeoVec3& centre);
