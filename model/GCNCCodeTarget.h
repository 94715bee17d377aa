// What the object model needs of a generated machine program: the machining origin makes
// itself the program's current origin and appends its origin line. The program classes of the
// CNC layer implement it.
#pragma once

#include <string>

#include "kernel/GeoVec3.h"

class GCNCCodeTarget {
public:
    virtual ~GCNCCodeTarget() = default;
    // The program's current position and origin text, and the code emitter's modal position.
    virtual void SetOrigin(const GeoVec3& point, const std::string& code) = 0;
    // Appends, after the program's last line, a verbatim command line with the text that also
    // carries the origin's position; with `numbered` the line gets a line number.
    virtual void AppendOriginLine(const std::string& code, bool numbered, const GeoVec3& position) = 0;
};
