// Holding tabs: the small objects on a machined contour over which the tool is lifted (milling
// tabs) or around which the beam detours switched off (beam tabs), and the tab groups whose
// members share one set of tab dimensions.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "cnc/GCNCRecordFields.h"
#include "cnc/GIcon.h"
#include "model/GList.h"
#include "model/GObject.h"

class GCNCMTab;

// A tab stands at `position` on its set's contour, `direction` being the contour's cutting
// direction there; all lengths are millimetres. Readers of the dimensions use the effective
// values: a tab inside a group takes the group's values.
class GCNCTab : public GObject, public GIcon {
public:
    GCNCTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name);

    // The tab group holding the tab: the first group among the ancestors below the nearest
    // plane; null when none.
    virtual GCNCMTab* FindTabGroup() const;
    // The length of the interruption along the contour, from the tab's own fields.
    virtual double Length() const { return width; }
    // Places the tab at the nearest point of its set's contour with the set's cutting direction
    // there. Without a set, or without a valid contour piece, nothing changes.
    void SnapToContour();
    // The owning set's tabs are refreshed after its contours change; the base has nothing
    // derived to rebuild beyond the snap.
    void Rebuild() { SnapToContour(); }

    const GPen& GetDefaultPen() const override;
    // The box of the icon outline in the frame, stored as the cached box.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    void BuildGuides(GEditGuideContext& context) override;
    void TrackHandle(const GHandleDrag& drag) override;
    void ApplyHandle(const GHandleDrag& drag) override;
    bool IsCNCObject() const override { return true; }
    bool MatchesFilter(uint64_t filter) const override;
    void Output(GDevice& device) override;
    void Move(const GeoVec3& vector) override;
    void TransformSelected(const TransformRequest& request) override;
    void Rotate(const GeoGrd& axis, double angle) override;
    void Mirror(const GeoGrd& line) override;
    void Scale(const GeoVec3& centre, double factor) override;
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    uint64_t FilterBits() const override { return kPickCNCSymbolsBit; }

    double width = 1.0;
    // Working value of code generation: the tab's parameter on the path being cut.
    double pathParam = 0.0;

protected:
    // The object part, position, direction, width; icon size 1, path parameter 0, switched on,
    // and the parent of the copy (when not an undo store) marked modified.
    GCNCTab(const GCNCTab& other);
    // Draws the icon polyline in the tab's frame, scaled by the icon size.
    void DrawIcon(GDevice& device, std::span<const GeoVec3> points);
};

// A milling tab: the tool is lifted over it.
class GCNCMillTab : public GCNCTab {
public:
    GCNCMillTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name);
    // The reader's constructor: undefined position, direction +X.
    explicit GCNCMillTab(std::string_view name = {});

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "CNCMILLTAB": cx/cy/cz, vx/vy/vz, width, height, triag; below file version 2 one
    // positional line of position, direction, width and height.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCMillTab>> RecordFields();
    void Draw(GDevice& device) override;
    std::array<GeoVec3, 4> Outline() const override;

    // Top of the tab during code generation (not stored).
    double topZ = 0.0;
    double height = 1.0;
    bool triag = false;

protected:
    GCNCMillTab(const GCNCMillTab& other) = default;
};

// A beam tab: the beam detours around it, switched off.
class GCNCBeamTab : public GCNCTab {
public:
    GCNCBeamTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name);
    explicit GCNCBeamTab(std::string_view name = {});

    // The width plus the rounding at both ends of the detour.
    double Length() const override { return width + 2.0 * radius; }
    std::unique_ptr<GObject> Clone() const override;
    // "CNCBEAMTAB": cx/cy/cz, vx/vy/vz, width, overhang, radius.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCBeamTab>> RecordFields();
    void Draw(GDevice& device) override;
    std::array<GeoVec3, 4> Outline() const override;

    double overhang = 1.0;
    double radius = 0.5;

protected:
    GCNCBeamTab(const GCNCBeamTab& other) = default;
};

// A drag-knife tab; no tool creates one, but a model that holds one writes it and reads it back.
class GCNCDragTab : public GCNCTab {
public:
    GCNCDragTab(const GeoVec3& tabPosition, const GeoVec3& tabDirection, std::string_view name);

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // "CNCDRAGTAB": cx/cy/cz, vx/vy/vz, width, height.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCDragTab>> RecordFields();
    void Draw(GDevice& device) override;
    std::array<GeoVec3, 4> Outline() const override;

    double height = 1.0;

protected:
    GCNCDragTab(const GCNCDragTab& other) = default;
};

// ---- Tab groups ----------------------------------------------------------------------------

// A list of tabs sharing one width; the member tabs are its children.
class GCNCMTab : public GList {
public:
    explicit GCNCMTab(std::string_view name = {});
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

    double width = 1.0;

protected:
    GCNCMTab(const GCNCMTab& other) = default;
};

class GCNCMillMTab : public GCNCMTab {
public:
    explicit GCNCMillMTab(std::string_view name = {});
    // The group fields, then a clone of every member.
    std::unique_ptr<GObject> Clone() const override;
    // "CNCMMILLTAB": width, height, triag, then the member block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCMillMTab>> RecordFields();

    bool triag = false;
    double height = 1.0;

protected:
    GCNCMillMTab(const GCNCMillMTab& other) : GCNCMTab(other), triag(other.triag), height(other.height) {}
};

class GCNCBeamMTab : public GCNCMTab {
public:
    explicit GCNCBeamMTab(std::string_view name = {});
    std::unique_ptr<GObject> Clone() const override;
    // "CNCMBEAMTAB": width, overhang, radius, then the member block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // The fields of the record (GCNCRecordFields.h).
    static std::span<const GCNCRecordField<GCNCBeamMTab>> RecordFields();

    double overhang = 1.0;
    double radius = 0.5;

protected:
    GCNCBeamMTab(const GCNCBeamMTab& other)
        : GCNCMTab(other), overhang(other.overhang), radius(other.radius) {}
};

// ---- Effective values and setters ----------------------------------------------------------

double GCNCTabWidth(const GCNCTab& tab);
double GCNCMillTabHeight(const GCNCMillTab& tab);
bool GCNCMillTabIsTriangular(const GCNCMillTab& tab);
double GCNCBeamTabOverhang(const GCNCBeamTab& tab);
double GCNCBeamTabRadius(const GCNCBeamTab& tab);
// Each writes the tab and, when it lies in a group of the matching kind, the group.
void GCNCTabSetWidth(GCNCTab& tab, double width);
void GCNCMillTabSetHeight(GCNCMillTab& tab, double height);
void GCNCMillTabSetTriangular(GCNCMillTab& tab, bool triangular);
void GCNCBeamTabSetOverhang(GCNCBeamTab& tab, double overhang);
void GCNCBeamTabSetRadius(GCNCBeamTab& tab, double radius);
// Writes the tab's own values into the group holding it, where the group is of the tab's kind
// (width into any group): a tab edited on a copy that stood for its group's values gives them
// back. Nothing for a tab in no group.
void GCNCTabValuesToGroup(GCNCTab& tab);

// The object the record keyword of a tab or tab group creates ("#CNCTAB", "#CNCMILLTAB",
// "#CNCFIX": milling tab; "#CNCBEAMTAB": beam tab; "#CNCDRAGTAB": drag-knife tab;
// "#CNCMMILLTAB", "#CNCMILLMTAB", "#CNCMTAB": milling group; "#CNCMBEAMTAB", "#CNCBEAMMTAB":
// beam group); null for any other keyword.
std::unique_ptr<GObject> GCNCTabCreateForKeyword(std::string_view keyword);
// The same object with its record read from the stream (after the keyword), as the CNC model
// container's keyword factory hands it on; null for any other keyword, nothing read.
std::unique_ptr<GObject> GCNCTabReadForKeyword(std::string_view keyword, std::FILE* file,
                                               GModelContainer* container);

// The tab direction for a point picked on an object: the tangent of the object's contour
// piece nearest the point, turned against the contour's orientation when that differs from the
// inside flag of the set owning the object; +X for guides, dimensions and objects without a
// region.
GeoVec3 GCNCTabPositionOnObject(GObject& object, const GeoVec3& point);
