// A point that presses Escape, once, when its model's program is generated: as the user does while
// a long generation runs. Standing before the machining sets, it lets them generate with the abort
// flag set.
#pragma once

#include "kernel/GeoAbort.h"
#include "model/GPoint.h"

class EscapeWhileGenerating : public GPoint {
public:
    EscapeWhileGenerating() : GPoint({0, 0, 0}, "escape") {}
    void Notify(const GNotification& notification) override {
        if (notification.code == GNotifyCode::NOTIFY_GENERATE_CODE && armed) {
            armed = false;
            gAbortRequested.store(1);
        }
        GPoint::Notify(notification);
    }

    bool armed = false;
};
