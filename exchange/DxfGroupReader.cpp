// Reading DXF groups from bytes in memory.
#include "exchange/DxfGroupReader.h"

#include <charconv>
#include <cmath>

// Splits bytes into lines, pairs the lines into groups and turns value text into numbers. Next
// takes two lines from ReadLine for each group, and the values are views into the caller's bytes,
// not copies. Offset and line number advance together, which lets a saved position restore both.
// The first failure stays in stop_ and ends the loop in Next from then on, while bytes that end
// between two groups leave it at None.
std::string_view DxfGroup::Keyword() const {
    std::string_view keyword = value;
    while (!keyword.empty() && (keyword.back() == ' ' || keyword.back() == '\t'))
        keyword.remove_suffix(1);
    return keyword;
}

std::optional<std::string_view> DxfGroupReader::ReadLine() {
    if (position_.offset >= bytes_.size())
        return std::nullopt;
    const size_t start = position_.offset;
    size_t end = start;
    // The scan may go one character past the longest allowed line, which is enough to tell the two
    // cases apart without searching a huge line to its end: 1048576 characters pass, 1048577 stop
    // the read.
    const size_t limit = std::min(bytes_.size(), start + kDxfMaxValueLength + 1);
    while (end < limit && bytes_[end] != '\n' && bytes_[end] != '\r')
        ++end;
    if (end - start > kDxfMaxValueLength) {
        stop_ = DxfGroupStop::LongLine;
        // The position has not advanced yet, so this is the number of the long line itself.
        stopLine_ = position_.line;
        return std::nullopt;
    }
    size_t next = end;
    if (next < bytes_.size()) {
        // CR LF is one line end; a lone CR or LF is one too.
        if (bytes_[next] == '\r' && next + 1 < bytes_.size() && bytes_[next + 1] == '\n')
            next += 2;
        else
            next += 1;
    }
    position_.offset = next;
    ++position_.line;
    return bytes_.substr(start, end - start);
}

std::optional<DxfGroup> DxfGroupReader::Next() {
    while (stop_ == DxfGroupStop::None) {
        // Taken before ReadLine advances the count, so the group and a stop both name the code
        // line, not the value line.
        const int64_t codeLine = position_.line;
        const std::optional<std::string_view> codeText = ReadLine();
        if (!codeText)
            return std::nullopt;
        const std::optional<int32_t> code = DxfParseInt(*codeText);
        if (!code || *code < kDxfMinGroupCode || *code > kDxfMaxGroupCode) {
            stop_ = DxfGroupStop::BadGroupCode;
            stopLine_ = codeLine;
            return std::nullopt;
        }
        const std::optional<std::string_view> value = ReadLine();
        if (!value) {
            // ReadLine may already have recorded LongLine with its own line number; only a plain
            // end of the bytes becomes EndOfInput.
            if (stop_ == DxfGroupStop::None) {
                stop_ = DxfGroupStop::EndOfInput;
                stopLine_ = codeLine;
            }
            return std::nullopt;
        }
        // The value line has been consumed by now, so a comment is skipped as a whole pair and the
        // next line read is a code again.
        if (*code == 999)
            continue;
        return DxfGroup{*code, *value, codeLine};
    }
    return std::nullopt;
}

std::string_view DxfTrimmed(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    return value;
}

std::optional<double> DxfParseReal(std::string_view value) {
    value = DxfTrimmed(value);
    // from_chars accepts a leading minus but no plus, so one plus is removed first: "+.5" is
    // parsed as ".5".
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    if (value.empty() || value.front() == '+')
        return std::nullopt;
    double result = 0.0;
    // from_chars reads the C locale's form whatever the process's locale: no decimal comma.
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), result);
    if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
        return std::nullopt;
    // from_chars also accepts words such as "inf" and "nan", which the finite test refuses. The
    // limit itself is refused too.
    if (!std::isfinite(result) || std::fabs(result) >= kDxfMaxRealMagnitude)
        return std::nullopt;
    return result;
}

std::optional<int32_t> DxfParseInt(std::string_view value) {
    value = DxfTrimmed(value);
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    if (value.empty() || value.front() == '+')
        return std::nullopt;
    int32_t result = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), result);
    // The whole text must be used up: "12.0" stops at the point and is refused, and "2147483648"
    // fails as out of range.
    if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
        return std::nullopt;
    return result;
}
