// The collection of loose geometry as first written, a walk over every child of the list for
// every piece added, to judge the indexed collection against; and a text of a list's children
// that tells two results apart to the last bit.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "model/GGroup.h"
#include "model/GPoint.h"
#include "model/GSegment.h"

// Collects loose segments and points into a list by comparing each new piece with every child, as
// a plain reference result. GListCollectByWalk descends through groups and hands each piece to the
// segment or point routine, which either moves it into the list or deletes it as merged, duplicate
// or unusable. A true result means something was deleted, so a caller must not touch a piece it
// passed in after that. Deletion goes through this helper: a detached object is freed by the
// returned pointer, and one that Detach hands nothing back for is deleted directly.
// GListCollectDump prints the outcome for comparison.
inline void GListWalkDelete(GObject* object) {
    if (std::unique_ptr<GObject> detached = object->Detach())
        return;
    delete object;
}

inline bool GListAddSegmentByWalk(GList& list, GObject* object) {
    auto* segment = dynamic_cast<GSegment*>(object);
    if (!segment)
        return false;
    GeoSeg joined = segment->GetContour();
    if (!joined.IsValid()) {
        GListWalkDelete(segment);
        return true;
    }
    const bool isGuide = segment->HasRole(GObjectRole::Guide);
    GObject* insertAfter = nullptr;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        auto* other = dynamic_cast<GSegment*>(child);
        if (!other || other == segment)
            continue;
        const bool sameKind = other->HasRole(GObjectRole::Guide) == isGuide;
        // The kind is tested first, so guides join only guides and the union is not tried on a
        // mismatched pair.
        if (sameKind && joined.UniteOnSameCurve(other->GetContour())) {
            other->SetContour(joined);
            GListWalkDelete(segment);
            // The grown piece may now meet another one, so it is added again: with 0-1 and 2-3 in
            // the list, 1-2 first makes 0-2, then 0-3. Each round deletes a piece, so this ends.
            GListAddSegmentByWalk(list, other);
            // Leave at once, since the repeated add may have deleted the child the loop stands on.
            return true;
        }
        // Remembers the last piece on the same curve, guide or not, so that pieces of one curve
        // stay together in the list.
        if (other->GetContour().Curve().IsSameCurve(joined.Curve()))
            insertAfter = other;
    }
    list.MoveChildAfter(segment, insertAfter ? insertAfter : list.LastChild());
    return false;
}

// The object must be a GPoint, which GListCollectByWalk checks before calling; the cast here is
// not tested.
inline bool GListAddPointByWalk(GList& list, GObject* object) {
    auto* point = dynamic_cast<GPoint*>(object);
    const GeoVec3 p = point->GetPoint();
    if (std::fabs(p.x) >= 9e7 || std::fabs(p.y) >= 9e7 || std::fabs(p.z) >= 9e7) {
        GListWalkDelete(point);
        return true;
    }
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const auto* other = dynamic_cast<const GPoint*>(child);
        if (!other || other == point)
            continue;
        const GeoVec3 q = other->GetPoint();
        // Each axis is compared by itself, so a duplicate lies within a box around the point, not
        // a sphere.
        if (std::fabs(p.x - q.x) < gTolerance && std::fabs(p.y - q.y) < gTolerance &&
            std::fabs(p.z - q.z) < gTolerance) {
            GListWalkDelete(point);
            return true;
        }
    }
    list.MoveChildAfter(point);
    return false;
}

inline bool GListCollectByWalk(GList* target, GObject* object) {
    if (!object->IsDisplayed() || object->HasRole(GObjectRole::Path))
        return false;
    if (object->HasRole(GObjectRole::Group)) {
        bool changed = false;
        for (GObject* child = object->FirstChild(); child;) {
            // Fetched before the call, because the child may be moved to the target or deleted.
            GObject* next = child->Next();
            // The call stands before the || so that an earlier change does not short-circuit the
            // remaining children.
            changed = GListCollectByWalk(target, child) || changed;
            child = next;
        }
        return changed;
    }
    if (dynamic_cast<GSegment*>(object))
        return GListAddSegmentByWalk(*target, object);
    if (dynamic_cast<GPoint*>(object))
        return GListAddPointByWalk(*target, object);
    return false;
}

// The list's children as text: name, class, and the exact numbers of their geometry.
inline std::string GListCollectDump(const GList& list) {
    std::string text;
    char line[400];
    for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
        text += std::string(child->GetName()) + " ";
        if (const auto* point = dynamic_cast<const GPoint*>(child)) {
            const GeoVec3 p = point->GetPoint();
            // %a writes the doubles in hexadecimal without rounding, so results differing in the
            // last bit give different text.
            std::snprintf(line, sizeof line, "point %a %a %a\n", p.x, p.y, p.z);
        } else if (const auto* segment = dynamic_cast<const GSegment*>(child)) {
            const GeoSeg& s = segment->GetContour();
            const GeoVec3 p = s.StartPoint();
            const GeoVec3 q = s.EndPoint();
            std::snprintf(line, sizeof line, "curve %d [%a %a] %a %a - %a %a%s\n", s.CurveType(), s.t0, s.t1, p.x,
                          p.y, q.x, q.y, segment->HasRole(GObjectRole::Guide) ? " guide" : "");
        } else {
            // Any child that is neither a point nor a segment is taken to be a GList, and only its
            // child count is printed.
            std::snprintf(line, sizeof line, "list of %d\n", static_cast<const GList*>(child)->ChildCount());
        }
        text += line;
    }
    return text;
}

