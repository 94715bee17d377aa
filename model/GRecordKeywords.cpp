// The record keyword factory: the child block reader of lists, which turns each record keyword
// into an object of its class, lets it read its record and appends it, with the merge of the
// default plane and the guides group, and the problems of a damaged text.
#include "model/GRecordKeywords.h"

#include <array>
#include <optional>

#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGuide.h"
#include "model/GImage.h"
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
    KeywordEntry{GPoint::kRecordToken, [] { return std::unique_ptr<GObject>(new GPoint(gOrigin, "")); }},
    KeywordEntry{GPointlist::kRecordToken, [] { return std::unique_ptr<GObject>(new GPointlist("")); }},
    KeywordEntry{GLine::kRecordToken,
                 [] { return std::unique_ptr<GObject>(new GLine(gOrigin, gOrigin, "")); }},
    KeywordEntry{GArc::kRecordToken, [] { return std::unique_ptr<GObject>(new GArc(GeoSeg(), "")); }},
    KeywordEntry{GEllipse::kRecordToken, [] { return std::unique_ptr<GObject>(new GEllipse(GeoSeg(), "")); }},
    KeywordEntry{GBezier::kRecordToken, [] { return std::unique_ptr<GObject>(new GBezier(GeoSeg(), "")); }},
    KeywordEntry{GSpline::kRecordToken, [] { return std::unique_ptr<GObject>(new GSpline({}, 0, "")); }},
    KeywordEntry{GPolyline::kRecordToken,
                 [] { return std::unique_ptr<GObject>(new GPolyline(GeoSeg(), "")); }},
    KeywordEntry{GCenter::kRecordToken,
                 [] { return std::unique_ptr<GObject>(new GCenter(gOrigin, gOrigin, "")); }},
    KeywordEntry{GStraight::kRecordToken,
                 [] { return std::unique_ptr<GObject>(new GStraight(gOrigin, gUnitX, "")); }},
    KeywordEntry{GCircle::kRecordToken,
                 [] { return std::unique_ptr<GObject>(new GCircle(gOrigin, 1.0, "")); }},
    KeywordEntry{GImage::kRecordToken, [] { return std::unique_ptr<GObject>(new GImage("")); }},
    KeywordEntry{"#LINK", [] { return std::unique_ptr<GObject>(new GLink(0)); }},
    KeywordEntry{"#PATH", [] { return std::unique_ptr<GObject>(new GPath("")); }},
    KeywordEntry{"#LOOP", [] { return std::unique_ptr<GObject>(new GLoop("")); }},
    KeywordEntry{"#AREA", [] { return std::unique_ptr<GObject>(new GArea("")); }},
};

GRecordReadContext* gReadContext = nullptr;

// Counts one level of block nesting for the life of the guard.
class NestingGuard {
public:
    explicit NestingGuard(GRecordReadContext& context) : context_(context) { ++context_.nesting; }
    ~NestingGuard() { --context_.nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    GRecordReadContext& context_;
};

// Passes over the rest of a block whose "#BEGIN" has just been read, up to and with its own
// "#END": the blocks inside it are counted, so their ends do not end it.
void SkipBlock(std::FILE* file) {
    size_t depth = 1;
    while (depth > 0) {
        const GRecordToken token = ReadWord(file, kRecordKeywordMaxLength);
        if (token.status == GTokenStatus::EndOfStream)
            return;
        if (token.Is("#BEGIN"))
            ++depth;
        else if (token.Is("#END"))
            --depth;
    }
}

// True when nothing follows in the stream; the stream stays where it was.
bool AtEndOfText(std::FILE* file) {
    const int c = std::fgetc(file);
    if (c == EOF)
        return true;
    std::ungetc(c, file);
    return false;
}

// A token that opens a record: '#' and a name. The lone "#" that closes a header and the
// "#BEGIN" of a block that an unknown record brings open no record of their own.
bool IsRecordKeyword(std::string_view token) {
    return token.size() > 1 && token != "#BEGIN";
}

bool IsGuidesGroupName(const std::string& name) {
    return name == gTextNameGuides.Text();
}

} // namespace

void GRecordMergePlane(GPlane& target, GPlane& read) {
    while (GObject* child = read.FirstChild())
        target.InsertOwnedAfter(read.Unlink(child));
    // No guides id (0) leaves the target's own; asking would search the whole model for it.
    // The plane may have been moved or scaled: without its frame and scale every object would
    // jump.
    if (read.GuidesId() != 0)
        target.SetGuidesGroupId(read.GuidesId());
    target.SetDraftId(read.DraftId());
    target.SetFrame(read.Frame());
    target.SetContentScale(read.ContentScale());
    target.FindCamGroupByName();
}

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

void GRecordReadContext::Report(std::FILE* file, std::string_view text, bool fails) {
    if (!problem.empty() && (failed || !fails))
        return;
    problem = text;
    problemOffset = file ? std::ftell(file) : -1;
    failed = failed || fails;
}

GRecordReadScope::GRecordReadScope(GRecordReadContext& context) : previous_(gReadContext) {
    gReadContext = &context;
}

GRecordReadScope::~GRecordReadScope() {
    gReadContext = previous_;
}

void GRecordReadReport(std::FILE* file, std::string_view problem) {
    if (gReadContext)
        gReadContext->Report(file, problem);
}

std::string GRecordObjectNote(std::string_view kind, std::string_view name, std::string_view text) {
    std::string note(kind);
    if (!name.empty())
        note += " \"" + std::string(name) + "\"";
    return note + ": " + std::string(text);
}

void GRecordReadContext::NoteSkipped(std::string_view keyword) {
    const std::string_view kind = keyword.substr(keyword.starts_with('#') ? 1 : 0);
    for (GSkippedRecords& entry : skipped) {
        if (entry.kind == kind) {
            ++entry.count;
            return;
        }
    }
    skipped.push_back({std::string(kind), 1});
}

GRecordReadContext* GRecordCurrentReadContext() {
    return gReadContext;
}

int32_t GRecordFileVersion() {
    return gReadContext ? gReadContext->fileVersion : kCurrentFileVersion;
}

void GRecordNoteReadId(uint64_t id) {
    if (gReadContext)
        gReadContext->idRemapList.push_back({id, 0});
}

bool GRecordNameTaken(const std::string& name) {
    return gReadContext && gReadContext->takenNames.contains(name);
}

void GRecordNoteName(const std::string& name) {
    if (gReadContext)
        gReadContext->takenNames.insert(name);
}

void GRecordNoteNamesBelow(const GObject& top, const GObject* skipped) {
    if (!gReadContext || &top == skipped)
        return;
    gReadContext->takenNames.insert(top.Name());
    for (GObject* child = top.SearchFirstChild(); child; child = child->Next())
        GRecordNoteNamesBelow(*child, skipped);
}

namespace {

void RenamePendingBelow(GObject& object, GRecordReadContext& context, GNameCounts& counts) {
    const auto pending = context.pendingRenames.find(&object);
    if (pending != context.pendingRenames.end() && pending->second == object.GetId()) {
        object.SetDefaultName();
        // The class's count may stand below a number the names hold already (a name given with
        // its number): the next numbers are taken until one is free. A class that gives the same
        // name again has no numbers to go through.
        for (std::string previous; context.takenNames.contains(object.Name()) && object.Name() != previous;) {
            previous = object.Name();
            object.SetDefaultName();
        }
        context.takenNames.insert(object.Name());
        counts.NoteName(object.Name());
    }
    for (GObject* child = object.SearchFirstChild(); child; child = child->Next())
        RenamePendingBelow(*child, context, counts);
}

} // namespace

void GRecordRenamePending(GObject& top, GModelContainer* container) {
    if (!gReadContext || !container || gReadContext->pendingRenames.empty())
        return;
    // The objects are read for the container's document: it counts their default names.
    GNameCountScope counts(container->NameCounts());
    RenamePendingBelow(top, *gReadContext, container->NameCounts());
    gReadContext->pendingRenames.clear();
}

std::string GSkippedRecordsText(const GSkippedRecords& skipped) {
    const bool one = skipped.count == 1;
    return std::to_string(skipped.count) + (one ? " record" : " records") + " of unknown kind " +
           skipped.kind + (one ? " was skipped" : " were skipped");
}

void GList::ReadRecord(std::FILE* file, GModelContainer* container) {
    // A read that installed no context (a list read on its own) gets one for this block, and
    // renames what it read once the block is read.
    if (!gReadContext) {
        GRecordReadContext ownContext;
        GRecordReadScope ownScope(ownContext);
        // The block only: a derived class has read its own part of the record already.
        GList::ReadRecord(file, container);
        if (!ownContext.failed)
            GRecordRenamePending(*this, container);
        return;
    }
    GRecordReadContext& context = *gReadContext;

    // The default plane below this list: its guides group is recognised by name, and the first
    // plane record with its id merges into it. A plane never merges a plane of its own block into
    // itself: a nested plane with that id is a plane of its own, whose id the reader renews.
    GPlane* basePlane = dynamic_cast<GPlane*>(FindById(kBasePlaneId));
    GPlane* mergePlane = basePlane != this ? basePlane : nullptr;
    bool merged = false;
    const GRecordToken begin = ReadWord(file, kRecordKeywordMaxLength);
    if (!begin.Is("#BEGIN")) {
        // A text that ends early fails the read, and its end is the problem: what a record
        // reported before is most likely what the cut did to it. A word that runs into the end
        // of the text may be a "#BEGIN" cut short.
        if (begin.status == GTokenStatus::EndOfStream || AtEndOfText(file))
            context.Report(file, "the text ends where a block should begin", true);
        else
            context.Report(file, "a block does not begin with #BEGIN");
        return;
    }
    if (context.nesting >= kRecordMaxNesting) {
        context.Report(file, "blocks are nested too deeply", true);
        SkipBlock(file);
        return;
    }
    NestingGuard nesting(context);
    for (;;) {
        const GRecordToken token = ReadWord(file, kRecordKeywordMaxLength);
        if (token.status == GTokenStatus::EndOfStream) {
            context.Report(file, "the text ends inside a block (no #END)", true);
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
            else if (IsRecordKeyword(token.text))
                context.NoteSkipped(token.text);
            continue;
        }
        object->ReadRecord(file, container);
        // Only the first plane with the default plane's id stands for it; a further one is a
        // plane of its own, whose id the reader renews.
        if (auto* plane = dynamic_cast<GPlane*>(object.get());
            plane && plane->GetId() == kBasePlaneId && mergePlane && !merged) {
            GRecordMergePlane(*mergePlane, *plane);
            merged = true;
            continue;
        }
        GObject* kept = InsertOwnedAfter(std::move(object));
        if (kept && basePlane && dynamic_cast<GGroup*>(kept) && IsGuidesGroupName(kept->Name()))
            basePlane->SetGuidesGroupId(kept->GetId());
    }
}
