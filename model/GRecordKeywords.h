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

// Child blocks nested deeper than this are not read (their records are dropped token by
// token), so that a damaged or hostile file cannot exhaust the stack.
inline constexpr int kRecordMaxNesting = 200;

// The problems met while records are read: the first one is kept for the caller. A read
// starts by clearing it (GRecordReadReset) and ends by asking (GRecordReadProblem).
void GRecordReadReset();
// Empty when the text read was well formed.
const std::string& GRecordReadProblem();
// Records the problem unless an earlier one is already kept.
void GRecordReadReport(std::string_view problem);
