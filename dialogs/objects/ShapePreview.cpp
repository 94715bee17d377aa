// The sketch area of the shape dialogs.
#include "dialogs/objects/ShapePreview.h"

#include <QPainter>

#include "app/GGDIDevice.h"
#include "model/DrawStyle.h"

ShapePreview::ShapePreview(std::function<void(GGDIDevice&)> draw)
    : draw_(std::move(draw)), device_(std::make_unique<GGDIDevice>(nullptr)) {}

ShapePreview::~ShapePreview() = default;

void ShapePreview::paintEvent(QPaintEvent*) {
    // The sketch is drawn in the style of the open document, or of the program.
    const DrawStyleActivation style(DocumentOrProgramDrawStyle());
    QPainter painter(this);
    device_->SetViewport(0, 0, width(), height());
    device_->SetDrawingContext(&painter);
    device_->FillClient(CurrentDrawStyle().background);
    draw_(*device_);
    device_->SetDrawingContext(nullptr);
}
