// The title block.
#include "drafting/sheet/GTitle.h"

#include "model/GDevice.h"
#include "model/GRecordWriter.h"
#include "model/LocalizedText.h"

namespace {

constexpr GNameCounter gTitleNameCounter{1};

// Runs the drawing with the device's view frame normalised to unit axes, and restores it.
template <class Draw> void AtPaperScale(GDevice& device, Draw draw) {
    // The frame is held by value, and the normalised one is a second copy, so the exact scale is
    // still there to put back after the drawing.
    const GeoAxes saved = device.GetViewFrame();
    GeoAxes paper = saved;
    GeoAxesNormalize(paper);
    device.SetViewFrameOnly(paper);
    draw();
    device.SetViewFrameOnly(saved);
}

} // namespace

GTitle::GTitle(std::string_view name, bool expanded) : GGroup(name, expanded) {}

GTitle::GTitle(const GGroup& group) : GGroup(group) {}

std::unique_ptr<GObject> GTitle::Clone() const {
    // The copy constructor is protected, so make_unique cannot reach it. The children are cloned
    // in a separate step, which gives the copy its own objects.
    auto copy = std::unique_ptr<GTitle>(new GTitle(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GTitle::MakeDefaultName() {
    return BuildDefaultName(gTextNameTitle, gTitleNameCounter);
}

void GTitle::SetDefaultName() {
    AssignDefaultName(gTextNameTitle, gTitleNameCounter);
}

void GTitle::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    WriteRecordHeader(file, "TITLEBLOCK", version);
    GList::WriteRecord(file, container, version);
}

void GTitle::ReadRecord(std::FILE* file, GModelContainer* container) {
    ReadRecordHeader(file, container);
    GList::ReadRecord(file, container);
    // Set after the header and the children are read, so that nothing in the record can override
    // it.
    SetFlags(GOF_RIGID, true);
}

void GTitle::Draw(GDevice& device) {
    // The qualified call runs the group's own drawing; an unqualified Draw would come back here
    // without end.
    AtPaperScale(device, [&] { GGroup::Draw(device); });
}

void GTitle::Output(GDevice& device) {
    AtPaperScale(device, [&] { GGroup::Output(device); });
}
