// Appending code lines to a program: moves, commands, comments, warning and error lines,
// section comments, parameter blocks, origins, tool changes, spindle, process and relay lines.
// Every function appends at the end of the list and returns the line it made (or null when it
// made none), except the warning and error lines, which go to the front of the program.
#pragma once

#include <string>
#include <string_view>

#include "cncconfig/GCNCCode.h"

class GCNCCodeLine;
class GCNCSet;
class GCNCOrigin;
class CNCTool;

// One move along the piece: rough, finish, edge, or a rapid for any other kind.
GCNCCodeLine* GCNCCodeAddPiece(GCNCCode& list, const GeoSeg& piece, CNCMotionKind kind);
// A numbered command line with the text, also an empty one.
GCNCCodeLine* GCNCCodeAddCommand(GCNCCode& list, std::string_view text);
// comment_begin + text + comment_end; nothing with avoid_com or an empty text.
GCNCCodeLine* GCNCCodeAddComment(GCNCCode& list, std::string_view text);
// An error line with the text as a comment at the front of the program; nothing with avoid_com.
GCNCCodeLine* GCNCCodeAddFlaggedLine(GCNCCode& list, std::string_view text);
// "WARNING: " / "  ERROR: " (German "WARNUNG: " / " FEHLER: "), a blank, the set name, ": " and
// the message as a flagged line. The same text always reaches the program's message list, so the
// caller learns of it also when avoid_com keeps it out of the program.
GCNCCodeLine* GCNCCodeAddWarning(GCNCCode& list, std::string_view setName, std::string_view message);
GCNCCodeLine* GCNCCodeAddError(GCNCCode& list, std::string_view setName, std::string_view message);
// The section comment "--- set.object.tool ---" when any of the three names of the emitter
// differs from those the program stored last; nothing with avoid_com.
GCNCCodeLine* GCNCCodeMarkSection(GCNCCode& list);
// A parameter-block line; the block becomes the emitter's current block.
GCNCCodeLine* GCNCCodeAddPower(GCNCCode& list, const CNCToolParams& params);
// The origin's own lines, and it becomes the program's origin.
void GCNCCodeAddOrigin(GCNCCode& list, const GCNCOrigin* origin);
// "%d".
std::string GCNCIntText(int number);
// Whether a cutting move (a move that is no rapid) stands after the line, or anywhere in the
// list when the line is null.
bool GCNCCodeCutsAfter(const GCNCCode& list, const GObject* line);

// The tool change (tool comment, spindle stop and retract, the tool line, the origin text
// again); only the section comment when the tool is already in the spindle.
void GCNCCodeEmitToolChange(GCNCSet& set, GCNCCode& list, int toolNumber, std::string_view toolName,
                            double halfDiameter, double halfTip);
// Records the tool as used, marks the section and appends the tool line (and "G43" when
// configured after every tool change).
GCNCCodeLine* GCNCCodeAddToolLine(std::string_view text, double halfTip, GCNCCode& list, int toolNumber,
                                  double halfDiameter);
// The number and name of the block's tool, taken from the tool table when it lists the tool (by
// number, else by name): then the table's name and the changer position or number. Returns the
// table's tool or null.
const CNCTool* GCNCCodeLookupTool(const CNCToolParams& params, int& toolNumber, std::string& toolName);

// Spindle on at the speed when it differs from the running speed by 1 or more; the lines are
// warning lines when the speed check warned.
GCNCCodeLine* GCNCCodeEmitSpindleSpeed(GCNCCode& list, double speed);
// Spindle off when it runs.
GCNCCodeLine* GCNCCodeEmitSpindleStop(GCNCCode& list);
// Process 1 or 2 switched when its state changes (an empty line for a process not in use).
GCNCCodeLine* GCNCCodeEmitProcessState(int process, GCNCCode& list, bool on);
// Both processes off, one line when their off texts agree.
GCNCCodeLine* GCNCCodeEmitProcessesOff(GCNCCode& list);
