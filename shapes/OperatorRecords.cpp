// The bodies of the operator records: the parameters of each operator class, between the header
// and the operand block that the operator base writes and reads (GOperator::WriteRecord). The
// keys are read by the form records' keyed frame.
#include <cinttypes>

#include "kernel/GeoAxes.h"
#include "kernel/GeoVec3.h"
#include "model/GRecordWriter.h"
#include "shapes/FormRecordFrame.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"

// ---- Offsets --------------------------------------------------------------------------------

void GOpThick::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\n\t     t %16.10f", t);
    WriteFormatted(file, "\n\t sharp %d", sharp ? 1 : 0);
}

void GOpThick::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"t", t}, FormRecordKey::ByteFlag("sharp", sharp)});
}

void GOpWall::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "  \t     t %16.10f", t);
    WriteFormatted(file, "\n\t   dir %d", dir);
    WriteFormatted(file, "\n\t sharp %d", sharp ? 1 : 0);
}

void GOpWall::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"t", t}, {"dir", dir}, FormRecordKey::ByteFlag("sharp", sharp)});
}

void GOpFillet::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "  \tr_convex  %16.10f", rConvex);
    WriteFormatted(file, "\n\tr_concave %16.10f", rConcave);
    WriteFormatted(file, "\n\tr_individ %16.10f", rIndivid);
}

void GOpFillet::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this,
                       {{"r_convex", rConvex}, {"r_concave", rConcave}, {"r_individ", rIndivid}});
}

// ---- Copies -----------------------------------------------------------------------------------

void GOpScale::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\t  ratio %16.10f", ratio);
}

void GOpScale::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"ratio", ratio}});
}

void GOpMirror::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "  \t    copy  %1d", copy ? 1 : 0);
}

void GOpMirror::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {FormRecordKey::ByteFlag("copy", copy)});
}

// The step of a linear pattern is not stored: it is the vector of its line operand, taken again
// at every evaluation.
void GOpLinPatt::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\n\t  num %d", num);
}

void GOpLinPatt::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {FormRecordKey::Count("num", num)});
}

void GOpRotPatt::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "  \t  num %d", static_cast<int32_t>(num));
    WriteFormatted(file, "\n\tangle %16.10f", angle);
}

void GOpRotPatt::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {FormRecordKey::Count("num", num), {"angle", angle}});
}

// ---- The extract ----------------------------------------------------------------------------

// The frame is stored by its origin and the direction of its x axis; a mirrored frame comes back
// unmirrored.
void GOpExtract::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "  \t  refID %16" PRIX64 "  loop %d  pos %d", refID, LoopOnly() ? 1 : 0,
                   IsPlaced() ? 1 : 0);
    WriteFormatted(file, "\n\t     cx %16.10f  cy %16.10f", placement.origin.x, placement.origin.y);
    WriteFormatted(file, "\n\t  angle %16.10f", GeoVec3AngleXY(placement.xAxis));
}

void GOpExtract::ReadRecordBody(std::FILE* file) {
    flags = 0;
    double angle = 0.0;
    FormRecordReadBody(file, *this,
                       {{"refID", refID},
                        FormRecordKey::Bit("loop", flags, kLoopOnly),
                        FormRecordKey::Bit("pos", flags, kPlaced),
                        {"cx", placement.origin.x},
                        {"cy", placement.origin.y},
                        {"angle", angle}});
    placement = GeoAxesFromAngle(placement.origin, angle);
}

// ---- Circuits ---------------------------------------------------------------------------------

// The bore diameter comes right after its key: a value that fills the whole field width (10,000
// and more, -1,000 and less) is glued to it, and is read back so.
void GOpCircuit::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\t     w %16.10f  od %16.10f   id%16.10f", w, od, id);
}

void GOpCircuit::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"w", w}, {"od", od}, FormRecordKey::Glued("id", id)});
}

void GOpCircuitBore::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\t    id%16.10f", id);
}

void GOpCircuitBore::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {FormRecordKey::Glued("id", id)});
}

// The path has no bore: its record holds no bore diameter, which stays at its default.
void GOpCircuitPath::WriteRecordBody(std::FILE* file) const {
    WriteFormatted(file, "\t     w %16.10f  od %16.10f", w, od);
}

void GOpCircuitPath::ReadRecordBody(std::FILE* file) {
    FormRecordReadBody(file, *this, {{"w", w}, {"od", od}});
}
