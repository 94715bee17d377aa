// The record keyword factory of the native format: the record keywords the object model knows,
// each with the class it creates, and the bookkeeping of a read in progress (how deep blocks
// nest, and what went wrong).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/Fwd.h"
#include "model/GObjectRecord.h"

// A new default object of the keyword's class ('#' included, exact, case counts), not yet
// read; null for a keyword the object model does not know. Keywords whose classes are not
// built yet give null too, so their records are dropped token by token.
std::unique_ptr<GObject> GRecordKeywordCreate(std::string_view keyword);
// Whether the keyword is one of the object model's record keywords.
bool GRecordKeywordIsKnown(std::string_view keyword);

// Child blocks nested deeper than this are not read: such a block is passed over whole, its
// "#BEGIN"s and "#END"s counted, so that a damaged or hostile file can neither exhaust the stack
// nor close the blocks around it early.
inline constexpr int kRecordMaxNesting = 200;

// The records of one kind that a read passed over because neither the object model nor the
// container knows their keyword.
struct GSkippedRecords {
    // The keyword without its '#' ("STEPBORE").
    std::string kind;
    int64_t count = 0;
};

// The state of one read of records: the format version of the text, the ids read that are to
// be replaced, how deep its blocks nest, the records passed over and the first problem met, with
// the stream offset where it was met. A read (a document, an import, a paste) owns one and
// installs it with GRecordReadScope for as long as its records are read; nothing of it outlives
// the read, and a read inside a read has its own.
struct GRecordReadContext {
    // 0 and 1 are compact rows of values by position, 2 and later labelled lines.
    int32_t fileVersion = kCurrentFileVersion;
    // One entry per header read, in reading order, except for the fixed ids that their own kinds
    // keep (GIdIsKeptOnRead).
    std::vector<GIdRemapEntry> idRemapList;
    int nesting = 0;
    // In the order their kinds were first met.
    std::vector<GSkippedRecords> skipped;
    // Empty when the text read was well formed.
    std::string problem;
    // The ftell offset of the problem in the stream, -1 when unknown.
    long problemOffset = -1;
    // Set by a problem after which the text read cannot stand for the file (blocks nested too
    // deeply, a text that ends before its blocks do): the read as a whole fails and changes
    // nothing.
    bool failed = false;
    // Set when a park position was read: a second one in the same read must not take its
    // fixed id as well.
    bool parkPositionRead = false;
    // The names of the objects read so far, and of the objects that the document keeps beside
    // what is read: a container that renames on reading renames only an object whose name one
    // of them holds already, never one whose name is unique in its document.
    std::unordered_set<std::string> takenNames;
    // Set while the pieces of a path are read: they share their kind's name by design, and each
    // keeps the name it was written with.
    bool piecesKeepNames = false;
    // The objects read that take their default names once the whole text is read (a container
    // that renames on reading, see GRecordRenamePending), each with the id it was read with: a
    // name given while reading could be one that an object later in the text holds.
    std::unordered_map<const GObject*, uint64_t> pendingRenames;

    // Records the problem, at the stream's current offset, unless an earlier one is kept; a
    // failing problem replaces a kept one that did not fail.
    void Report(std::FILE* file, std::string_view text, bool fails = false);
    // Counts one record of the keyword ('#' included) as passed over.
    void NoteSkipped(std::string_view keyword);
};

// Makes the context the one that records read report to, for the life of the scope (the one
// installed before comes back afterwards).
class GRecordReadScope {
public:
    explicit GRecordReadScope(GRecordReadContext& context);
    ~GRecordReadScope();
    GRecordReadScope(const GRecordReadScope&) = delete;
    GRecordReadScope& operator=(const GRecordReadScope&) = delete;

private:
    GRecordReadContext* previous_;
};

// Reports a problem of the record being read to the installed context (nothing without one).
void GRecordReadReport(std::FILE* file, std::string_view problem);
// A read's note on one object: its kind, its name in double quotes when it has one, ": " and
// the text.
std::string GRecordObjectNote(std::string_view kind, std::string_view name, std::string_view text);
// The installed context, null while no read is in progress.
GRecordReadContext* GRecordCurrentReadContext();
// The format version of the records being read: the installed read's, else the current version.
// Writers never ask it: each is given the version it writes.
int32_t GRecordFileVersion();
// Enters an id read from a header into the installed read's remap list (nothing without one).
void GRecordNoteReadId(uint64_t id);
// Whether an object read earlier in the installed read, or one its document keeps, holds the
// name (false without a read).
bool GRecordNameTaken(const std::string& name);
// Enters the name of an object read, or kept beside the read, into the installed read's taken
// names (nothing without a read).
void GRecordNoteName(const std::string& name);
// Enters the names of the object and of everything below it, except the subtree `skipped`
// (which the read replaces; may be null), into the installed read's taken names.
void GRecordNoteNamesBelow(const GObject& top, const GObject* skipped);
// Gives every object below `top` (itself included) that the installed read marked for renaming
// its default name, counted by the container's document, taking further numbers until the name
// is one that no object of the document or of the read holds; then forgets the marks. Called by
// the owner of a read once its records are read (nothing without a read or a container).
void GRecordRenamePending(GObject& top, GModelContainer* container);
// "3 records of unknown kind STEPBORE were skipped" (one record: "1 record ... was skipped").
std::string GSkippedRecordsText(const GSkippedRecords& skipped);

// A plane record that stands for the default plane is merged into the plane that is already
// there: its children are appended in their order, and it brings its group ids, frame and scale.
void GRecordMergePlane(GPlane& target, GPlane& read);
