// The arc dialog: the object dialog base with the arc's geometry frame below the attributes.
#include "dialogs/objects/CDialogArcEdit.h"

#include <utility>

#include "dialogs/objects/GeometryFields.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

// Size, title and button place of the arc dialog; the geometry is not part of it, since MakeFrame
// adds that separately at kFrameOrigin.
constexpr ObjectDialogLayout kLayout{
    kArcDialogId, ObjectDialogStringId::ArcProperties, 250, 235, {7, 7}, {133, 215},
};
constexpr QPoint kFrameOrigin{7, 91};

} // namespace

CDialogArcEdit::CDialogArcEdit(GCNCKernova& model, std::unique_ptr<GObject> object, FieldMessageSink sink)
    : CDialogGeometryEdit(model, std::move(object), kLayout, std::move(sink)) {}

// geometryEditable reaches the frame only inside the ArcEditValues built here, not as an argument
// of its own.
std::unique_ptr<ArcGeometryFrame> CDialogArcEdit::MakeFrame(const GeoSeg& contour, bool geometryEditable,
                                                            FieldMessageSink sink) {
    return std::make_unique<ArcGeometryFrame>(*this, kFrameOrigin, ArcEditValues(contour, geometryEditable),
                                              std::move(sink));
}

std::unique_ptr<ObjectEditDialog> MakeArcDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The sink is a constructor argument, so it must exist before there is a dialog whose Runner()
    // could be passed; null goes in its place.
    FieldMessageSink sink = ObjectDialogMessageSink(model, nullptr);
    return std::make_unique<CDialogArcEdit>(model, std::move(object), std::move(sink));
}
