// Airfoil profiles: named lists of (x, y) points of unit chord read from profile files, and the
// one global list of them that the airfoil form and its property dialog choose from.
//
// A profile file holds one or more profiles. Each begins with its name line (lines that are
// empty or begin with "#" are passed over before it) followed by coordinate lines of two
// numbers. Two layouts are read:
// - one run from the trailing edge over the upper side to the leading edge and back;
// - two runs, each from the leading edge to the trailing edge (upper first), announced by a
//   first line of two whole numbers that are exactly the point counts of the runs that follow.
//   The runs are turned into the one-run order, with the leading edge (which both runs begin
//   with) kept once.
// Blank lines between coordinate lines are passed over; a line beginning with "#" ends the
// profile and is left for the next one; any other line that is not two numbers ends it and is
// used up. Numbers are read with a '.' decimal point whatever the process locale. Lines are read
// whole however long they are. A profile keeps at most kAirfoilMaxPoints points; further pairs
// of the same profile are read and dropped, so they never become profiles of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/GeoVec3.h"

inline constexpr size_t kAirfoilMaxPoints = 256;
// A profile whose coordinate lies further from the origin than this many times its points'
// median x (and at least one chord length) is refused: such a point is a slip (a lost decimal
// point), and the outline through it would be of another size entirely.
inline constexpr double kAirfoilOutlierFactor = 100.0;

struct AirfoilProfile {
    std::string name;
    // (x, y, 0) in chord units, in one-run order.
    std::vector<GeoVec3> points;
};

// The list the airfoil dialog offers; filled by AirfoilListLoad and AirfoilListAddFile.
extern std::vector<AirfoilProfile> gAirfoilList;

// The folder of the profile files that come with the program (the install folder's "Airfoil"
// folder); empty while the program has not set it. Records name profiles, never paths: only a
// plain file name is ever looked for here.
extern std::string gAirfoilFolder;

// The built-in profile "Dummy" of 13 points, given for every name that is not in the list.
const AirfoilProfile& AirfoilDummyProfile();

// Reads the next profile of the file into the entry. False at the end of the file, or when the
// profile has fewer than two points (the entry then keeps its old points under the new name), or
// when a coordinate lies beyond kAirfoilOutlierFactor; the refusal then names the line (counted
// from the file's start) and the coordinate, and the entry keeps its old points as well.
bool AirfoilReadProfile(std::FILE* file, AirfoilProfile& entry, std::string* refusal = nullptr);

// A path as the user or an older settings file gives it: "\" separators become "/".
std::string AirfoilNormalisedPath(std::string_view path);

// Replaces the list by every profile of the library file. False, with the list unchanged, when
// the path names no regular file that opens. Each refused profile adds the file's path, the
// profile's name and why to `refused`.
bool AirfoilListLoad(std::string_view path, std::vector<std::string>* refused = nullptr);
// Appends the first profile of the file unless the list holds its name already. Nothing for a
// path that names no regular file that opens; a refused profile is noted as AirfoilListLoad does.
void AirfoilListAddFile(std::string_view path, std::vector<std::string>* refused = nullptr);
// AirfoilListAddFile for every regular "*.dat" file of the folder, in name order.
void AirfoilListAddFolder(std::string_view folder, std::vector<std::string>* refused = nullptr);
// AirfoilListAddFile for the file of that name in gAirfoilFolder, when the name is a plain file
// name (no separator, not "." or ".."); a path from a document is never opened.
void AirfoilListAddPlainFile(std::string_view fileName);

// The first entry of the name (exact, case-sensitive) is copied into `entry` and true returned;
// otherwise `entry` becomes the Dummy profile and false is returned.
bool AirfoilListFind(std::string_view name, AirfoilProfile& entry);
size_t AirfoilListCount();
// The name of the entry; empty for an index not below the count.
std::string AirfoilListName(size_t index);
void AirfoilListAppend(const AirfoilProfile& entry);
void AirfoilListClear();
