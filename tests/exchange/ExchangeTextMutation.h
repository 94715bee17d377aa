// Helpers of the tests of the text readers: the children of a list, byte mutations of a text,
// and the check that every object read lies at finite coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/GList.h"
#include "model/GPoint.h"
#include "model/GSegment.h"
#include "tests/support/TextMutation.h"

inline std::vector<GObject*> ChildObjects(GObject& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// Every point and curve end below the list is finite; the text read is shown on a failure.
inline void ExpectFiniteObjects(GObject& list, const std::string& text) {
    std::vector<GObject*> pending = ChildObjects(list);
    while (!pending.empty()) {
        GObject* object = pending.back();
        pending.pop_back();
        if (dynamic_cast<GList*>(object)) {
            for (GObject* child : ChildObjects(*object))
                pending.push_back(child);
        } else if (auto* curve = dynamic_cast<GSegment*>(object)) {
            const GeoVec3 s = curve->StartPoint();
            const GeoVec3 e = curve->EndPoint();
            ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(e.x) && std::isfinite(e.y))
                << text;
        } else if (auto* point = dynamic_cast<GPoint*>(object)) {
            ASSERT_TRUE(std::isfinite(point->GetPoint().x) && std::isfinite(point->GetPoint().y)) << text;
        }
    }
}
