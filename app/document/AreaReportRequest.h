// What the user asked for on closing the area report: the centre of gravity and/or the
// principal axes added to the model.
#pragma once

struct AreaReportRequest {
    bool createPoint = false;
    bool createAxes = false;
    bool Any() const { return createPoint || createAxes; }
};
