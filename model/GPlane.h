// The drawing plane: a list with a coordinate frame of its own, in which its children are
// stored, drawn, picked and boxed; the active plane shows an axes symbol whose handles move the
// plane and turn its axes.
#pragma once

#include <string_view>

#include "kernel/GeoAxes.h"
#include "kernel/GeoPlane.h"
#include "model/GList.h"

class GGroup;

// Handle kinds of the axes symbol: the one hit by the last pick, used by the next drag.
enum class GPlaneHandle : int16_t {
    None = -1,
    Origin = 0, // moves the origin
    XTip = 1,   // turns X toward the drag point
    YTip = 2,
    ZTip = 3,
    XArc = 4, // turns X about the axis the last axis drag aligned (Y or Z)
    YArc = 5, // turns Y about X or Z
    ZArc = 6, // turns Z about X or Y
};

// The axis the last axis drag aligned (m_handleAxis): 0 none, 1 X, 2 Y, 4 Z.
inline constexpr uint16_t kPlaneAxisX = 1;
inline constexpr uint16_t kPlaneAxisY = 2;
inline constexpr uint16_t kPlaneAxisZ = 4;

class GPlane : public GList {
public:
    GPlane(const GeoAxes& frame, std::string_view name, bool expanded = false);

    const GeoAxes& Frame() const { return m_frame; }
    void SetFrame(const GeoAxes& frame) {
        m_frame = frame;
        MarkChanged();
    }
    double ContentScale() const { return m_scale; }
    void SetContentScale(double scale) {
        m_scale = scale;
        MarkChanged();
    }
    double HandleSize() const { return m_handleSize; }
    void ClearHandleAxis() { m_handleAxis = 0; }
    GPlaneHandle HandleKind() const { return static_cast<GPlaneHandle>(m_handleKind); }
    uint16_t HandleAxis() const { return m_handleAxis; }
    uint64_t GuidesId() const { return m_giudeID; }
    uint64_t DraftId() const { return m_draftID; }
    uint64_t CamId() const { return m_camID; }
    void SetDraftId(uint64_t id) {
        m_draftID = id;
        MarkChanged();
    }
    void SetCamId(uint64_t id) {
        m_camID = id;
        MarkChanged();
    }

    // The plane's three groups, found by their ids or created: the guides group (fixed, not
    // rigid, first child), the drafting group and the CAM group (last children). A created
    // group gets a fresh id, which the plane keeps.
    GGroup& GuidesGroup();
    GGroup& DraftGroup();
    GGroup& CamGroup();
    // Takes the id as the guides group's when it names a group of the model.
    void SetGuidesGroupId(uint64_t id);
    // The plane through the frame's origin normal to its Z axis.
    GeoPlane CarrierPlane() const;

    std::unique_ptr<GObject> Clone() const override;
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // NOTIFY_REPLACE_ID also replaces the ids of the three groups.
    void Notify(const GNotification& notification) override;
    // The active-plane pen while the plane is the active one, else the plane pen.
    const GPen& GetDefaultPen() const override;
    // The children's box in the frame composed with the plane's, extended by the axes symbol.
    GBox2 GetBoxIn(const GeoAxes& frame) override;
    bool BoxFollowsView() const override { return true; }
    // Normal mode reaches the children too.
    GDrawMode SetDrawMode(GDrawMode mode) override;
    void UpdateViewState(const GObject* activePlane, uint64_t filter) override;
    // Any child matches, or the mask's low word has one of the object-kind bits 0..11.
    bool MatchesFilter(uint64_t filter) const override;
    bool IsFlatIn(const GeoPlane& plane) const override;
    GeoAxes GetChildFrame() const override;
    // The view frame the children are drawn in when the plane is drawn in `outer`: the plane's
    // frame within it, its axes made unit and scaled by the content scale.
    GeoAxes ContentFrameIn(const GeoAxes& outer) const;
    // The axes symbol, then the children through the plane's frame scaled by its content scale.
    void Draw(GDevice& device) override;
    void Output(GDevice& device) override;
    void DrawCached(GDevice& device) override;
    // The handle drag chosen by the last pick (nothing without one), under the transform guard.
    void TransformSelected(const TransformRequest& request) override;
    // The children in local coordinates, then the handles of the active plane's axes symbol
    // (only the origin for the default plane), 0.5 pick units nearer.
    GObject* Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) override;
    // Only the children are selected by a window.
    void SelectInRect(SelectionBox& box) override;
    // "PLANE": guides-group id, draft id, scale and frame, then the child block.
    void WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) override;
    void ReadRecord(std::FILE* file, GModelContainer* container) override;
    // After a read: the CAM group is found again among the children by its name (it has no
    // key in the record), so that a reload makes no second one.
    void FindCamGroupByName();

    // When the container has no active plane, makes the plane that holds this one active.
    void ActivateEnclosingPlane(GModelContainer& container);
    // When this plane is drawn emphasised (the plane being worked on), leaves its model without
    // an active plane.
    void DeactivateIfActive();
    uint32_t Roles() const override { return static_cast<uint32_t>(GObjectRole::Plane); }

protected:
    // Object part, frame, ids, handle state and scales; no children.
    GPlane(const GPlane& other);

private:
    // The pen, the handle size and the axes symbol of Draw.
    void DrawAxesSymbol(GDevice& device);
    // Kinds 4..6: the dragged axis turns about the axis the last axis drag aligned, toward the
    // target projected into the plane normal to that axis.
    void RotateByArcHandle(const TransformRequest& request);
    // The group with the id (found by id and type) or a new one made by `make` and placed by
    // `place`; the id of the new group is stored into `id`.
    template <class Make, class Place> GGroup& GroupById(uint64_t& id, Make make, Place place);

    uint64_t m_giudeID = 0;
    uint64_t m_draftID = 0;
    uint64_t m_camID = 0;
    double m_scale = 1.0;
    double m_handleSize = 6.0;
    int16_t m_handleKind = 0;
    uint16_t m_handleAxis = 0;
    GeoAxes m_frame;
};

// The object as a plane, null when it is none.
GPlane* GObjectAsPlane(GObject* object);
// Forgets the axis of the last axis drag (`HandleAxis` 0) of every plane of the subtree, the
// object itself included, so that none of them offers the rotation arcs that drag chose.
void GListClearPlaneFlags(GObject& list);
