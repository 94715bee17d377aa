// The record keyword factory: the child block reader of lists, which turns each record keyword
// into an object of its class, lets it read its record and appends it, with the merge of the
// default plane and the guides group, and the problems of a damaged text.
#include "model/GRecordKeywords.h"

#include <array>

#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GModelContainer.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GPointlist.h"
#include "model/GPolyline.h"
#include "model/GRecordReader.h"
#include "model/GSpline.h"
#include "model/LocalizedText.h"

namespace {

using Factory = std::unique_ptr<GObject> (*)();

struct KeywordEntry {
    std::string_view keyword;
    Factory create;
};

// The keywords in the order they are tested. Classes of the object model that are not built
// yet have no entry: their records are dropped like unknown ones.
constexpr std::array kKeywords{
    KeywordEntry{"#PLANE", [] { return std::unique_ptr<GObject>(new GPlane(GeoAxes{}, "")); }},
    KeywordEntry{"#GROUP", [] { return std::unique_ptr<GObject>(new GGroup("")); }},
    KeywordEntry{"#POINT", [] { return std::unique_ptr<GObject>(new GPoint(gOrigin, "")); }},
    KeywordEntry{"#POINTLIST", [] { return std::unique_ptr<GObject>(new GPointlist("")); }},
    KeywordEntry{"#LINE", [] { return std::unique_ptr<GObject>(new GLine(gOrigin, gOrigin, "")); }},
    KeywordEntry{"#ARC", [] { return std::unique_ptr<GObject>(new GArc(GeoSeg(), "")); }},
    KeywordEntry{"#ELLIPSE", [] { return std::unique_ptr<GObject>(new GEllipse(GeoSeg(), "")); }},
    KeywordEntry{"#BEZIER", [] { return std::unique_ptr<GObject>(new GBezier(GeoSeg(), "")); }},
    KeywordEntry{"#SPLINE", [] { return std::unique_ptr<GObject>(new GSpline({}, 0, "")); }},
    KeywordEntry{"#POLYLINE", [] { return std::unique_ptr<GObject>(new GPolyline(GeoSeg(), "")); }},
    KeywordEntry{"#LINK", [] { return std::unique_ptr<GObject>(new GLink(0)); }},
    KeywordEntry{"#PATH", [] { return std::unique_ptr<GObject>(new GPath("")); }},
    KeywordEntry{"#LOOP", [] { return std::unique_ptr<GObject>(new GLoop("")); }},
    KeywordEntry{"#AREA", [] { return std::unique_ptr<GObject>(new GArea("")); }},
};

int gNesting = 0;
std::string gReadProblem;

// Counts one level of block nesting for the life of the guard.
class NestingGuard {
public:
    NestingGuard() { ++gNesting; }
    ~NestingGuard() { --gNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

bool IsGuidesGroupName(const std::string& name) {
    return name == gTextNameGuides.Text();
}

// A plane record with the default plane's id merges into the plane that is already there: its
// children are appended in their order, and it brings its group ids, frame and scale (the
// plane may have been moved or scaled; without them every object would jump).
void MergeIntoPlane(GPlane& target, GPlane& read) {
    while (GObject* child = read.FirstChild())
        target.InsertOwnedAfter(read.Unlink(child));
    // No guides id (0) leaves the target's own; asking would search the whole model for it.
    if (read.GuidesId() != 0)
        target.SetGuidesGroupId(read.GuidesId());
    target.SetDraftId(read.DraftId());
    target.SetFrame(read.Frame());
    target.SetContentScale(read.ContentScale());
    target.FindCamGroupByName();
}

} // namespace

std::unique_ptr<GObject> GRecordKeywordCreate(std::string_view keyword) {
    for (const KeywordEntry& entry : kKeywords)
        if (entry.keyword == keyword)
            return entry.create();
    return nullptr;
}

bool GRecordKeywordIsKnown(std::string_view keyword) {
    for (const KeywordEntry& entry : kKeywords)
        if (entry.keyword == keyword)
            return true;
    return false;
}

void GRecordReadReset() {
    gReadProblem.clear();
}

const std::string& GRecordReadProblem() {
    return gReadProblem;
}

void GRecordReadReport(std::string_view problem) {
    if (gReadProblem.empty())
        gReadProblem = problem;
}

void GList::ReadRecord(std::FILE* file, GModelContainer* container) {
    GPlane* mergePlane = dynamic_cast<GPlane*>(FindById(kBasePlaneId));
    const GRecordToken begin = ReadWord(file, kRecordKeywordMaxLength);
    if (!begin.Is("#BEGIN")) {
        GRecordReadReport(begin.status == GTokenStatus::EndOfStream
                              ? "the text ends where a block should begin"
                              : "a block does not begin with #BEGIN");
        return;
    }
    if (gNesting >= kRecordMaxNesting) {
        GRecordReadReport("blocks are nested too deeply");
        return;
    }
    NestingGuard nesting;
    for (;;) {
        const GRecordToken token = ReadWord(file, kRecordKeywordMaxLength);
        if (token.status == GTokenStatus::EndOfStream) {
            GRecordReadReport("the text ends inside a block (no #END)");
            return;
        }
        if (token.Is("#END"))
            return;
        if (!token.IsOk() || token.text.empty() || token.text[0] != '#')
            continue; // passed over token by token
        std::unique_ptr<GObject> object = GRecordKeywordCreate(token.text);
        if (!object) {
            if (container)
                object = container->CreateObjectForKeyword(token.text, file);
            if (object)
                InsertOwnedAfter(std::move(object));
            continue;
        }
        object->ReadRecord(file, container);
        if (auto* plane = dynamic_cast<GPlane*>(object.get());
            plane && plane->GetId() == kBasePlaneId && mergePlane && mergePlane != plane) {
            MergeIntoPlane(*mergePlane, *plane);
            continue;
        }
        GObject* kept = InsertOwnedAfter(std::move(object));
        if (kept && mergePlane && dynamic_cast<GGroup*>(kept) && IsGuidesGroupName(kept->Name()))
            mergePlane->SetGuidesGroupId(kept->GetId());
    }
}
