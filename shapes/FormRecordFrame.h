// The frame that every form record shares: the placement lines, the signed three-bit corner
// field and the counts that size an outline. Used by each form's and operator's record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/GeoAxes.h"

// Writes the two placement lines: "  \t     cx …  cy …" and "\n\t  angle … inv …" (the direction
// of the frame's x axis in the XY plane, and 1 when its normal points down).
void FormRecordWritePlacement(std::FILE* file, const GeoAxes& placement);

// The placement values of a record body, collected while it is read (origin z 0, not inverted
// when a key is missing).
struct FormPlacementRead {
    double cx = 0.0;
    double cy = 0.0;
    double angle = 0.0;
    bool inverted = false;
    // Reads the value of a placement key; false for any other key.
    bool ReadKey(std::FILE* file, const std::string& key);
};

// The corner field is a signed three-bit code: 4 to 7 come only from files and are written as
// -4 to -1, which read back as 4 to 7.
int FormCornerWritten(uint8_t corner);
uint8_t FormCornerRead(std::FILE* file);

// A count read from a record that no outline may be sized by (negative, or above the count cap
// of the forms) is reported to the read as a problem; the form keeps it and builds nothing.
void FormRecordCheckCount(std::FILE* file, int64_t count);
