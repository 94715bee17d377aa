// The record keyword factory of the native format: the record keywords the object model knows,
// each with the class it creates, and the bookkeeping of a read in progress (how deep blocks
// nest, and what went wrong).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "model/Fwd.h"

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

// What one read of records finds out: how deep its blocks nest and the first problem met, with
// the stream offset where it was met. A read (a document, an import, a paste) owns one and
// installs it with GRecordReadScope for as long as its records are read; nothing of it outlives
// the read.
struct GRecordReadContext {
    int nesting = 0;
    // Empty when the text read was well formed.
    std::string problem;
    // The ftell offset of the problem in the stream, -1 when unknown.
    long problemOffset = -1;
    // Set by a problem after which the text read cannot stand for the file (blocks nested too
    // deeply): the read as a whole fails and changes nothing.
    bool failed = false;

    // Records the problem, at the stream's current offset, unless an earlier one is kept; a
    // failing problem replaces a kept one that did not fail.
    void Report(std::FILE* file, std::string_view text, bool fails = false);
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

// A plane record that stands for the default plane is merged into the plane that is already
// there: its children are appended in their order, and it brings its group ids, frame and scale.
void GRecordMergePlane(GPlane& target, GPlane& read);
