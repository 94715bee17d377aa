// The frame that every form record shares: the placement lines, the signed three-bit corner
// field, the counts that size an outline, and the keyed body read from a table of the record's
// keys. Used by each form's and operator's record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kernel/GeoAxes.h"

class GModelContainer;
class GObject;
class GPosForm;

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

// One key of a record body and the field its value is read into. The field must outlive the
// read (the keys of a table refer to members of the object being read or to locals).
class FormRecordKey {
public:
    // A number with a fraction ("%lf").
    FormRecordKey(std::string_view name, double& field) : name_(name), kind_(Kind::Double), field_(&field) {}
    // A signed decimal integer ("%d").
    FormRecordKey(std::string_view name, int32_t& field) : name_(name), kind_(Kind::Int), field_(&field) {}
    // A flag: any value but 0 sets it.
    FormRecordKey(std::string_view name, bool& field) : name_(name), kind_(Kind::Flag), field_(&field) {}
    // A 64-bit object id, hexadecimal.
    FormRecordKey(std::string_view name, uint64_t& field) : name_(name), kind_(Kind::Hex64), field_(&field) {}

    // A flag kept in a byte: 0 or 1.
    static FormRecordKey ByteFlag(std::string_view name, uint8_t& field);
    // A flag kept as one bit of a byte of bits.
    static FormRecordKey Bit(std::string_view name, uint8_t& field, uint8_t bit);
    // The signed three-bit corner code (FormCornerRead).
    static FormRecordKey Corner(std::string_view name, uint8_t& field);
    // A count that sizes an outline: read whole, whatever the field's sign. A count below 0,
    // above the cap or not whole is reported to the read as a problem; the field keeps the value
    // as the field's type holds it (-1 for a value it cannot hold), so that the form refuses it,
    // builds nothing and writes it back as it was read.
    static FormRecordKey Count(std::string_view name, int32_t& field);
    static FormRecordKey Count(std::string_view name, uint32_t& field);
    // A number that the writer may glue to its key when its printed form fills the field width
    // ("id10000.0000000000"): the key followed directly by a number reads as the key and that
    // number.
    static FormRecordKey Glued(std::string_view name, double& field);

    // Reads the key's value when the token is this key (or, for a glued key, the key with its
    // number). False for any other token.
    bool Read(std::FILE* file, const std::string& token) const;

private:
    enum class Kind : uint8_t {
        Double,
        Int,
        Flag,
        Hex64,
        ByteFlag,
        Bit,
        Corner,
        SignedCount,
        UnsignedCount,
        Glued
    };
    FormRecordKey(std::string_view name, Kind kind, void* field, uint8_t bit = 0)
        : name_(name), kind_(kind), bit_(bit), field_(field) {}

    std::string_view name_;
    Kind kind_;
    uint8_t bit_ = 0;
    void* field_;
};

// Reads the keyed body of a record, after its header: every token that is one of the keys reads
// that key's value; "refpos" reads a reference-position entry of the object; the placement keys
// go to `placement` when one is given; any other token is passed over. The body ends before a
// token that begins with '#' (the next record, or the end of a block) or with the text. Keys may
// come in any order; one that comes twice keeps the last value. False when a token was too long
// to be a key (it is passed over).
bool FormRecordReadBody(std::FILE* file, GObject& object, std::initializer_list<FormRecordKey> keys,
                        FormPlacementRead* placement = nullptr);

// The record of a placed form after its keyword: the header, the body with the placement keys
// and the form's own, then the form placed as read (origin z 0, x axis at the angle read, normal
// down when inverted) and its outline rebuilt.
void FormRecordReadPlaced(GPosForm& form, std::FILE* file, GModelContainer* container,
                          std::initializer_list<FormRecordKey> keys);
