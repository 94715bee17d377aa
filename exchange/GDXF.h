// The DXF reader: ASCII DXF (HEADER units, LTYPE and LAYER tables, block definitions, the
// entities and the block references into them) read into model objects through the entity sink,
// the twelve virtual operations of GDXF, whose own versions build the objects (GDXFSink.cpp).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/DxfGroupReader.h"
#include "exchange/DxfTransform.h"
#include "exchange/DxfWriter.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

class GGroup;
class GList;
class GObject;
struct LayerTable;

// How far block references may reach: nesting depth, and the objects that references may make
// together in one read (the entities read inside references, references included, so that a
// tree of empty blocks is bounded too).
inline constexpr int kDxfMaxInsertDepth = 32;
inline constexpr int64_t kDxfMaxInsertedObjects = 2'000'000;

enum class DxfReadStatus : uint8_t {
    Complete = 0, // everything the reader handles was read
    Partial = 1,  // something was lost: a damaged or cut file, a bad value, a refused reference
    Aborted = 2,  // gAbortRequested stopped the read; what was read so far is kept
    Failed = 3,   // nothing could be read (no stream, a binary DXF)
};

// Entities of one kind that were read and made nothing (kinds without a model class yet, such
// as "HATCH" and "3DFACE", the entities of paper space, circles seen edge-on).
struct DxfSkipped {
    std::string kind;
    int64_t count = 0;
};

// The outcome of one read.
struct [[nodiscard]] DxfReadReport {
    DxfReadStatus status = DxfReadStatus::Complete;
    // The first problem and the line (from 1) where it was met; 0 and empty when none.
    int64_t line = 0;
    std::string reason;
    // Every problem, the first one included (at most kMaxMessages, then a count of the rest).
    std::vector<std::string> messages;
    // In the order the kinds were first met.
    std::vector<DxfSkipped> skipped;
    // What the user should know of a read that lost nothing: file layers that share the last
    // model layer because the model has no free one, a read that made no object.
    std::vector<std::string> notes;
    // Entities passed over because one of their values did not parse, was not finite or was
    // too large.
    int64_t invalidValueEntities = 0;
    // The millimetres per drawing unit the read used.
    double unitScale = 1.0;

    static constexpr size_t kMaxMessages = 100;
    // The number of skipped entities of the kind (0 when none).
    int64_t SkippedCount(std::string_view kind) const;
    // "line 12: reason" for a partial or failed read, "aborted" for an aborted one, then the
    // notes, all joined by "; "; empty when there is none of them.
    std::string Message() const;
};

// The choices of one read.
struct DxfReadOptions {
    // Millimetres per drawing unit; 0 lets the file's $INSUNITS decide (1.0 without one).
    double unitScale = 0.0;
    // Keep the z coordinates of the entities (the import dialog's 3D choice); off, every point
    // lies in z = 0.
    bool keepZ = false;
};

// The values of a SPLINE entity, already in millimetres and under the block transform.
struct DxfSplineData {
    int degree = 3;
    std::vector<GeoVec3> controlPoints;
    std::vector<double> weights; // empty: all 1
    std::vector<GeoVec3> fitPoints;
    std::vector<double> knots;
};

// The values of a TEXT or MTEXT entity.
struct DxfTextData {
    std::string kind; // "TEXT" or "MTEXT"
    GeoVec3 position;
    double rotationDeg = 0.0;
    GeoVec3 extrusion{0, 0, 1};
    double height = 1.0;
    // The width of the characters relative to their height (group 41).
    double widthFactor = 1.0;
    int horizontalAlignment = 0; // 0 left, 1 centre, 2 right
    int verticalAlignment = 16;  // 4 top, 8 middle, 16 baseline, 32 bottom
    // Above 0: the text runs from its position over this length (a TEXT aligned or fitted between
    // its two points); `fitKeepsHeight` stretches the characters' width, else the whole text is
    // scaled.
    double fitLength = 0.0;
    bool fitKeepsHeight = false;
    // UTF-8; an MTEXT's group-3 chunks in order, then its group 1.
    std::string text;
};

// One GDXF serves one read. The sink operations are called by the reader only, in file order
// with block contents at the place of their reference; points are in millimetres under the
// block transform, colours DXF colour numbers, line types pen line-type codes, layers model
// layer indexes 0..30.
class GDXF {
public:
    // `layers`: the layer table the file's layers are entered into (the model's, or a copy the
    // caller makes the model's afterwards); null maps every entity to layer 0.
    explicit GDXF(LayerTable* layers = nullptr);
    virtual ~GDXF();
    GDXF(const GDXF&) = delete;
    GDXF& operator=(const GDXF&) = delete;

    // The millimetres per drawing unit that the file declares by $INSUNITS, 1.0 when it declares
    // none (or a value that does not read). The stream form reads from the stream's current
    // position and leaves it rewound to its start.
    static double ReadUnitScale(std::string_view bytes);
    static double ReadUnitScale(std::FILE* stream);

    // Reads the file into the target group (null: the sink makes nothing, the file is still
    // read and reported on). The stream is read whole into memory first, from its current
    // position. The group is not added to any model: the caller inserts it.
    DxfReadReport ReadFile(std::FILE* stream, GGroup* target, const DxfReadOptions& options = {});
    DxfReadReport ReadBytes(std::string_view bytes, GGroup* target, const DxfReadOptions& options = {});

    // Writes the complete file for the list's children to the stream with this object's layer
    // table (DxfWriteStream): nothing, and a failed report, without a stream.
    DxfWriteReport WriteFile(std::FILE* stream, GList& list, DxfLineEnds lineEnds = DxfLineEnds::CrLf) const;

    // ---- The entity sink -----------------------------------------------------------------

    // The drawing limits (lower and upper corner) and 1 / line-type scale; nothing is made.
    virtual void OnHeader(double lowerX, double lowerY, double upperX, double upperY,
                          double inverseLineTypeScale);
    // A GPoint with its default pen.
    virtual void AddPoint(const GeoVec3& point, int colour, int layer);
    // A GLine.
    virtual void AddLine(const GeoVec3& start, const GeoVec3& end, int lineType, int colour, int layer);
    // A GArc: centre in the object coordinates of the extrusion direction, angles in degrees
    // counter-clockwise about it; exactly 0 and 360 give the full circle.
    virtual void AddArc(const GeoVec3& centre, double radius, double startDeg, double endDeg,
                        const GeoVec3& extrusion, int lineType, int colour, int layer);
    // Fewer than 2 points nothing, 2 a GLine, more a GPolyline (a closed chain repeats its first
    // point at the end).
    virtual void AddPointChain(std::span<const GeoVec3> points, int lineType, int colour, int layer);
    // One piece: a GLine, GArc or GEllipse; more: a group of the pieces, turned counter-clockwise
    // when the chain closes.
    virtual void AddSegmentChain(std::span<const GeoSeg> pieces, int lineType, int colour, int layer);
    // A GEllipse: major axis relative to the centre, parameters in radians.
    virtual void AddEllipse(const GeoVec3& centre, const GeoVec3& majorAxis, double ratio, double start,
                            double end, const GeoVec3& extrusion, int lineType, int colour, int layer);
    // A group of lines and arcs within gArcFitTolerance of the spline.
    virtual void AddSpline(const DxfSplineData& spline, int lineType, int colour, int layer);
    // A filled face ("SOLID", "TRACE", "3DFACE", a mesh cell): nothing is made, the kind is
    // counted as skipped.
    virtual void AddFace(std::string_view kind, std::span<const GeoVec3> corners, int colour, int layer);
    // A single-stroke text (GVText) in the default stroke font at the entity's position, height,
    // rotation and alignment, drawn solid in the entity's colour; a text without characters makes
    // nothing and is counted as skipped ("TEXT without text").
    virtual void AddText(const DxfTextData& text, int colour, int layer);
    virtual void OnBlockBegin(std::string_view name);
    virtual void OnBlockEnd();

protected:
    GGroup* Target() const { return target_; }
    // Appends the object to the target group with the entity's pen and layer (points keep the
    // default pen: `withPen` false); the object gets a new id and its class's default name.
    void Append(std::unique_ptr<GObject> object, bool withPen, int lineType, int colour, int layer);
    // Counts one entity of the kind as read and made nothing.
    void NoteSkipped(std::string_view kind);

private:
    struct FileLayer {
        std::string lineTypeName;
        int modelLayer = 0;
    };
    // An elliptic arc c + u cos t + v sin t, t from start to end (radians), already mapped into
    // the drawing plane.
    struct Conic {
        GeoVec3 centre;
        GeoVec3 u;
        GeoVec3 v;
        double start = 0.0;
        double end = 2.0 * M_PI;
        bool whole = true;
    };
    struct BlockRecord {
        DxfPosition entities; // the first group after the BLOCK header
        GeoVec3 base;         // millimetres
    };
    // The values every entity shares: line type (6), layer (8), colour (62).
    struct EntityStyle {
        std::string_view lineTypeName;
        std::string_view layerName;
        int colour = 256; // by layer
    };

    DxfReadReport Read(std::string_view bytes, GGroup* target, const DxfReadOptions& options);
    void ReadSection();
    void ReadHeaderSection();
    // The next group of a table or block section; nothing at its ENDSEC (or an EOF that comes
    // first), where the reader is left for the section to read, and when the read must stop.
    std::optional<DxfGroup> NextInSection();
    // The next group of a record (an entity, a table entry, the header's variables); nothing at
    // the code-0 group that ends it, where the reader is left, and when the read must stop.
    std::optional<DxfGroup> NextInRecord();
    void ReadTablesSection();
    void ReadLineTypeRecord();
    void ReadLayerRecord();
    void ReadBlockRecord();
    // The model layer of a file layer, entered into the layer table when it is new: a model layer
    // of the same name as it is, else a free one (shown or not, with the colour and line type
    // given), else the last layer, which it then shares.
    int EnterLayer(const std::string& name, const std::string& lineTypeName, int colour, bool shown);
    void ReadBlocksSection();
    // Reads entities up to a code-0 "ENDSEC" (top level) or "ENDBLK" (inside a block), which it
    // consumes; false when the read must stop (end of input, abort, a group that could not be
    // read, the reference budget spent).
    bool ReadEntities(const DxfTransform& transform, bool insideBlock);
    void ReadEntity(std::string_view kind, const DxfTransform& transform);
    // The groups of the entity up to the next code-0 group, where the reader is left. False,
    // with the entity counted as invalid, when a value does not read.
    bool CollectEntityGroups();

    void ReadPoint(const DxfTransform& transform);
    void ReadLine(const DxfTransform& transform);
    void ReadCircleArc(std::string_view kind, const DxfTransform& transform);
    void ReadEllipse(const DxfTransform& transform);
    void ReadText(std::string_view kind, const DxfTransform& transform);
    void ReadFace(std::string_view kind, const DxfTransform& transform);
    void ReadPolyline(const DxfTransform& transform);
    void ReadLwPolyline(const DxfTransform& transform);
    void ReadSpline(const DxfTransform& transform);
    void ReadInsert(const DxfTransform& transform);
    // The ATTRIB entities after an INSERT and their SEQEND (when there are any).
    // Without a transform (the reference was left out) they are passed over.
    void ReadAttributes(const std::optional<DxfTransform>& transform);
    // The entity just collected lies in paper space (group 67 = 1, or owned by a paper-space
    // block record); it is counted as skipped.
    bool InPaperSpace();
    // A circle, arc or ellipse in the drawing plane: an arc when it is a circle there, else an
    // ellipse; one seen edge-on is counted as skipped.
    void EmitConic(std::string_view kind, const Conic& conic, const EntityStyle& style);
    void ReadDimension(const DxfTransform& transform);
    void InsertBlock(const DxfTransform& transform, const std::string& name, int64_t line);
    // Hands the polyline's vertices, in the object coordinates that `map` maps into the drawing,
    // to the sink as points or pieces: each arc as the drawing plane sees it (an ellipse arc
    // where the plane is seen foreshortened, straight pieces where it is seen edge-on). `kind`
    // and `line` name the entity in a note.
    void EmitPolyline(std::string_view kind, int64_t line, std::span<const GeoVec3> vertices,
                      std::span<const double> bulges, bool closed, const DxfTransform& map,
                      const EntityStyle& style);

    EntityStyle StyleOf() const;
    // The point under the transform; z = 0 unless the read keeps z.
    GeoVec3 MapPoint(const DxfTransform& transform, const GeoVec3& point) const;
    // The transform from the object coordinates of the entity's extrusion direction (groups
    // 210/220/230) to the block's coordinates, then under `transform`. An entity tilted out of
    // the drawing plane is seen projected into it.
    DxfTransform WithObjectCoordinates(const DxfTransform& transform) const;
    GeoVec3 Extrusion() const;
    // Takes the group into the point when its code is xCode, xCode + 10 or xCode + 20 (x, y, z
    // as lengths); false for any other code.
    bool TakeCoordinate(const DxfGroup& group, int xCode, GeoVec3& point) const;
    // As TakeCoordinate for a list of points, each begun by its x; a y or z before any x is
    // dropped.
    bool TakeListCoordinate(const DxfGroup& group, int xCode, std::vector<GeoVec3>& points) const;
    int EntityLineStyle(std::string_view lineTypeName, std::string_view layerName) const;
    // The model layer of the entity's layer; a layer the table does not list is entered.
    int LayerIndexOf(std::string_view layerName);
    // A value of the collected groups as a length (times the unit scale) or as read.
    double Length(std::string_view value) const;
    // The entity's groups' value as a real; the groups were checked when collected.
    static double Real(std::string_view value);
    static int Int(std::string_view value);

    void Problem(int64_t line, std::string text, DxfReadStatus status = DxfReadStatus::Partial);
    void NoteInvalidValue(int64_t line, int code);
    bool ShouldStop() const;

    LayerTable* layers_;
    GGroup* target_ = nullptr;
    DxfReadReport report_;
    DxfReadOptions options_;
    double unitScale_ = 1.0;
    std::unique_ptr<DxfGroupReader> reader_;
    std::unordered_map<std::string, int> lineTypes_;
    std::unordered_map<std::string, FileLayer> fileLayers_;
    // The file layers that share the last model layer, in the order they were met.
    std::vector<std::string> layersOnLast_;
    // The handles of the paper-space block records.
    std::unordered_set<std::string> paperSpaceOwners_;
    // The objects the sink appended in this read.
    int64_t objectsMade_ = 0;
    std::unordered_map<std::string, BlockRecord> blocks_;
    // The names of the blocks being read, outermost first: a reference to one of them is a cycle.
    std::vector<std::string> activeBlocks_;
    int64_t insertedObjects_ = 0;
    bool budgetSpent_ = false;
    bool sawEof_ = false;
    // The groups of the entity being read (its code-0 group not included).
    std::vector<DxfGroup> groups_;
    int64_t messagesDropped_ = 0;
    // The line of the code-0 group of the entity being read.
    int64_t entityLine_ = 0;
};

// The piece of a polyline from p to q with the bulge of p: the straight line for bulge 0 (or
// points that coincide), else the arc whose included angle is 4 atan(bulge), counter-clockwise
// for a positive bulge, about a centre on the left of the chord for |bulge| ≤ 1 and on its right
// for a larger one.
GeoSeg DxfBulgeArc(const GeoVec3& p, double bulge, const GeoVec3& q);
// The circle of that arc (of p and q's x and y; its centre at their mean z): the angle of p about
// the centre and the included angle, negative for a clockwise arc. None for bulge 0 or points
// that coincide.
struct DxfBulgeCircle {
    GeoVec3 centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
};
std::optional<DxfBulgeCircle> DxfBulgeCircleOf(const GeoVec3& p, double bulge, const GeoVec3& q);

// How the drawing plane sees the circle c + u cos t + v sin t of conjugate radii u and v (their x
// and y): as a circle (u and v as long as each other and perpendicular, within 1e-8 of their
// squares), edge-on (the parallelogram of u and v within 1e-9 of flat), or as an ellipse.
enum class DxfConicView { Circle, EdgeOn, Ellipse };
DxfConicView DxfConicViewOf(const GeoVec3& u, const GeoVec3& v);
// That ellipse in the terms of the format's ELLIPSE: its major axis (relative to the centre, in
// the drawing plane), the ratio of the minor axis to it, and the parameters from the major axis
// counter-clockwise about +Z of the arc from t = start to t = end (unless `whole`, which gives 0
// and 2 pi); where the plane is seen mirrored the arc's ends change places.
struct DxfConicEllipse {
    GeoVec3 majorAxis;
    double ratio = 1.0;
    double start = 0.0;
    double end = 2.0 * M_PI;
};
DxfConicEllipse DxfConicAsEllipse(const GeoVec3& u, const GeoVec3& v, bool whole, double start, double end);
// A name or text of the file as UTF-8 (DecodeFileText), with the format's escapes of
// characters, "\U+XXXX" (UTF-16 units, a surrogate pair for one character), decoded.
std::string DecodeDxfText(std::string_view text);
// The bytes of the stream from its position to its end, read in large blocks.
std::string DxfReadStreamBytes(std::FILE* stream);
// Millimetres per drawing unit of an $INSUNITS code; 1.0 for 0, 4 and every unknown code.
double DxfInsUnitsToMillimetres(int code);
// The pen line-type code of a DXF line-type name: "DASHED" 2, "DOTTED" 3, "DASHDOT" and "CENTER"
// 4, every other name 0 (by layer).
int DxfLineTypeStyle(std::string_view name);
