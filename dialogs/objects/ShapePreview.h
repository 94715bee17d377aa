// A sketch area of a shape dialog: a screen device without a window of its own, drawing into the
// area's painter at every paint through the dialog's drawing function.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

class GGDIDevice;

class ShapePreview : public QWidget {
public:
    // `draw` draws onto the device; the area's client rectangle is its viewport, and the device
    // has the drawing background and a one-pixel frame already.
    explicit ShapePreview(std::function<void(GGDIDevice&)> draw);
    ~ShapePreview() override;

    // The device the sketch was last drawn with (its fitted box tells what the sketch showed).
    const GGDIDevice& Device() const { return *device_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(GGDIDevice&)> draw_;
    std::unique_ptr<GGDIDevice> device_;
};
