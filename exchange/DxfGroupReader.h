// The group layer of ASCII DXF: code and value line pairs read from bytes held in memory, with
// line numbers, positions to come back to, the limits that keep a hostile file bounded, and the
// parsing of numbers independent of the process's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A value line longer than this ends the read: no DXF value comes near it, and a file that has
// one is not a drawing.
inline constexpr size_t kDxfMaxValueLength = 1u << 20;
// Group codes a DXF file may use (the comment code 999 among them).
inline constexpr int kDxfMinGroupCode = 0;
inline constexpr int kDxfMaxGroupCode = 1071;
// Coordinates, lengths and other reals at or above this magnitude are refused: they have no
// meaning for a machine table and would swamp the kernel's tolerances.
inline constexpr double kDxfMaxRealMagnitude = 9e7;

// One group: the code and the value line. The value is a view into the reader's bytes, valid
// while the reader lives; a text value keeps its blanks, `Keyword` is the value without
// trailing blanks.
struct DxfGroup {
    int code = 0;
    std::string_view value;
    // The line number of the code line, from 1.
    int64_t line = 0;

    std::string_view Keyword() const;
    // Code 0 with the keyword: only such a group opens or closes a section, block or entity.
    bool Is(std::string_view keyword) const { return code == 0 && Keyword() == keyword; }
};

// Where the reader stands: the byte offset and the line number of the next group.
struct DxfPosition {
    size_t offset = 0;
    int64_t line = 1;
};

// Why the reading of groups stopped before the end of the bytes.
enum class DxfGroupStop : uint8_t {
    None = 0,         // still reading, or the bytes ended after a whole group
    EndOfInput = 1,   // the bytes end inside a group (a code line without its value line)
    LongLine = 2,     // a line beyond kDxfMaxValueLength
    BadGroupCode = 3, // a code line that is no integer within the group codes
};

// Reads groups from the bytes, which the caller keeps alive and unchanged. Lines end at LF, CR
// or CR LF. Comments (code 999) are passed over. Once a group could not be read every further
// Next fails too; Stop and StopLine tell why and where.
class DxfGroupReader {
public:
    explicit DxfGroupReader(std::string_view bytes) : bytes_(bytes) {}

    // The next group; nothing at the end of the bytes or after a stop.
    std::optional<DxfGroup> Next();
    DxfPosition Position() const { return position_; }
    // Comes back to a position that Position gave (a failed state stays failed).
    void Seek(const DxfPosition& position) { position_ = position; }

    DxfGroupStop Stop() const { return stop_; }
    int64_t StopLine() const { return stopLine_; }
    // The share of the bytes read, 0..1.
    size_t Offset() const { return position_.offset; }

private:
    // The next line without its line end; nothing at the end of the bytes or when the line is
    // too long (stop_ then says so).
    std::optional<std::string_view> ReadLine();

    std::string_view bytes_;
    DxfPosition position_;
    DxfGroupStop stop_ = DxfGroupStop::None;
    int64_t stopLine_ = 0;
};

// ---- Values --------------------------------------------------------------------------------

// The value without leading and trailing blanks and tabs.
std::string_view DxfTrimmed(std::string_view value);
// A real in the C locale's form ("-1.5", "2.5E+03", "+.5"), blanks around it allowed. Nothing
// when the text is no number, is not finite or reaches kDxfMaxRealMagnitude.
std::optional<double> DxfParseReal(std::string_view value);
// An integer ("  62", "-1"), blanks around it allowed; nothing when the text is no integer or
// leaves the 32-bit range.
std::optional<int32_t> DxfParseInt(std::string_view value);
