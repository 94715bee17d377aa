// The line dialog: the object dialog base with the line's geometry frame below the attributes.
#include "dialogs/objects/CDialogLineEdit.h"

#include <utility>

#include "dialogs/objects/GeometryFields.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

// The buttons corner (133, 173) is where OK starts. The base makes OK 52 wide and puts Cancel 58
// to its right, so Cancel spans 191 to 243 and leaves 7 units in the width of 250.
constexpr ObjectDialogLayout kLayout{
    kLineDialogId, ObjectDialogStringId::LineProperties, 250, 193, {7, 7}, {133, 173},
};
// The attribute block starts at y 7 and its last row ends 78 units lower, at 85, so the geometry
// frame begins 6 units below it.
constexpr QPoint kFrameOrigin{7, 91};

} // namespace

CDialogLineEdit::CDialogLineEdit(GCNCKernova& model, std::unique_ptr<GObject> object, FieldMessageSink sink)
    : CDialogGeometryEdit(model, std::move(object), kLayout, std::move(sink)) {}

std::unique_ptr<LineGeometryFrame> CDialogLineEdit::MakeFrame(const GeoSeg& contour, bool geometryEditable,
                                                              FieldMessageSink sink) {
    return std::make_unique<LineGeometryFrame>(
        *this, kFrameOrigin, LineEditValues(contour.StartPoint(), contour.EndPoint(), geometryEditable),
        std::move(sink));
}

std::unique_ptr<ObjectEditDialog> MakeLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The sink gets no runner because it is made before the dialog exists, and so before Run can
    // supply one.
    FieldMessageSink sink = ObjectDialogMessageSink(model, nullptr);
    return std::make_unique<CDialogLineEdit>(model, std::move(object), std::move(sink));
}
