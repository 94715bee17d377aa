// Reading airfoil profile files and the global profile list.
#include "shapes/AirfoilList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "model/TextEncoding.h"

std::vector<AirfoilProfile> gAirfoilList;
std::string gAirfoilFolder;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Only regular files are opened: a device or a FIFO named by a setting would block the read or
// never end it.
FileHandle OpenRegularFile(std::string_view path) {
    const std::string normalised = AirfoilNormalisedPath(path);
    std::error_code error;
    if (normalised.empty() || !std::filesystem::is_regular_file(normalised, error))
        return nullptr;
    return FileHandle(std::fopen(normalised.c_str(), "r"));
}

// One whole line without its line end; nothing at the end of the file.
std::optional<std::string> ReadLine(std::FILE* file) {
    std::string line;
    int c = std::fgetc(file);
    if (c == EOF)
        return std::nullopt;
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A number as "%lf" reads it, after blanks, in the "C" conventions; the text is advanced past it.
std::optional<double> ParseNumber(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

std::optional<GeoVec3> ParsePair(std::string_view line) {
    const std::optional<double> x = ParseNumber(line);
    if (!x)
        return std::nullopt;
    const std::optional<double> y = ParseNumber(line);
    if (!y)
        return std::nullopt;
    return GeoVec3{*x, *y, 0.0};
}

// A whole count of points, as the first line of a two-run profile gives it.
std::optional<size_t> WholeCount(double value) {
    if (!(value >= 1.0) || value > 1e9 || value != std::floor(value))
        return std::nullopt;
    return static_cast<size_t>(value);
}

// The two-run layout when the first pair holds the point counts of exactly the runs that
// follow; both runs go from the leading edge to the trailing edge. The result runs from the
// trailing edge over the upper side to the leading edge and back, with the leading edge once.
std::optional<std::vector<GeoVec3>> FromTwoRuns(const std::vector<GeoVec3>& pairs) {
    const std::optional<size_t> upper = WholeCount(pairs[0].x);
    const std::optional<size_t> lower = WholeCount(pairs[0].y);
    if (!upper || !lower || *upper + *lower != pairs.size() - 1)
        return std::nullopt;
    const auto upperBegin = pairs.begin() + 1;
    const auto lowerBegin = upperBegin + static_cast<std::ptrdiff_t>(*upper);
    std::vector<GeoVec3> points(std::make_reverse_iterator(lowerBegin),
                                std::make_reverse_iterator(upperBegin));
    auto lowerFrom = lowerBegin;
    if (lowerFrom->x == upperBegin->x && lowerFrom->y == upperBegin->y)
        ++lowerFrom;
    points.insert(points.end(), lowerFrom, pairs.end());
    return points;
}

// The scale of a profile's coordinates: the median distance of its points from the leading edge
// along the chord, and at least one chord length (a profile in chord units or in millimetres).
double ProfileScale(const std::vector<GeoVec3>& pairs, size_t first) {
    std::vector<double> along;
    along.reserve(pairs.size() - first);
    for (size_t k = first; k < pairs.size(); ++k)
        along.push_back(std::fabs(pairs[k].x));
    const auto middle = along.begin() + static_cast<std::ptrdiff_t>(along.size() / 2);
    std::nth_element(along.begin(), middle, along.end());
    return std::max(1.0, *middle);
}

// The number of the line that begins at the position, counted from 1 at the file's start; the
// file is left where it was.
long LineNumberAt(std::FILE* file, long position) {
    const long resume = std::ftell(file);
    long line = 1;
    if (position < 0 || resume < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    for (long at = 0; at < position; ++at) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n')
            ++line;
    }
    std::fseek(file, resume, SEEK_SET);
    return line;
}

std::string CoordinateText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace

const AirfoilProfile& AirfoilDummyProfile() {
    static const AirfoilProfile dummy{"Dummy",
                                      {{1.0, 0.0046, 0},
                                       {0.8017, 0.0514, 0},
                                       {0.6016, 0.0863, 0},
                                       {0.3997, 0.1083, 0},
                                       {0.2005, 0.1083, 0},
                                       {0.1001, 0.0912, 0},
                                       {0.0142, 0.0506, 0},
                                       {0.0, 0.0297, 0},
                                       {0.035, 0.0086, 0},
                                       {0.0998, 0.0012, 0},
                                       {0.1908, 0.0, 0},
                                       {0.7843, 0.0, 0},
                                       {1.0, 0.0046, 0}}};
    return dummy;
}

std::string AirfoilNormalisedPath(std::string_view path) {
    std::string normalised(path);
    std::replace(normalised.begin(), normalised.end(), '\\', '/');
    return normalised;
}

bool AirfoilReadProfile(std::FILE* file, AirfoilProfile& entry, std::string* refusal) {
    if (file == nullptr)
        return false;
    // The name: the first line that is neither empty nor a comment.
    std::string name;
    for (;;) {
        const std::optional<std::string> line = ReadLine(file);
        if (!line)
            return false;
        const std::string_view text = Trimmed(*line);
        if (!text.empty() && text.front() != '#') {
            name = DecodeFileText(text);
            break;
        }
    }
    entry.name = name;

    std::vector<GeoVec3> pairs;
    std::vector<long> pairLines; // where each pair's line begins in the file
    for (;;) {
        const long lineStart = std::ftell(file);
        const std::optional<std::string> line = ReadLine(file);
        if (!line)
            break;
        const std::string_view text = Trimmed(*line);
        if (text.empty())
            continue;
        if (text.front() == '#') {
            // The next profile's separator: left for the next read.
            if (lineStart >= 0)
                std::fseek(file, lineStart, SEEK_SET);
            break;
        }
        const std::optional<GeoVec3> pair = ParsePair(text);
        if (!pair)
            break;
        pairs.push_back(*pair);
        pairLines.push_back(lineStart);
    }
    if (pairs.size() < 2)
        return false;
    std::optional<std::vector<GeoVec3>> twoRuns = FromTwoRuns(pairs);
    // A coordinate far beyond the others (a lost decimal point) would make an outline of a
    // different size entirely: the profile is refused, naming the line.
    const size_t first = twoRuns ? 1 : 0;
    const double bound = kAirfoilOutlierFactor * ProfileScale(pairs, first);
    for (size_t k = first; k < pairs.size(); ++k) {
        const bool xOut = !(std::fabs(pairs[k].x) <= bound);
        if (!xOut && std::fabs(pairs[k].y) <= bound)
            continue;
        if (refusal != nullptr)
            *refusal = "line " + std::to_string(LineNumberAt(file, pairLines[k])) + ": " +
                       (xOut ? "x " + CoordinateText(pairs[k].x) : "y " + CoordinateText(pairs[k].y)) +
                       " lies outside the profile's range of +-" + CoordinateText(bound) + " (" +
                       CoordinateText(kAirfoilOutlierFactor) + " times its points' typical x)";
        return false;
    }
    std::vector<GeoVec3> points = twoRuns ? std::move(*twoRuns) : std::move(pairs);
    if (points.size() > kAirfoilMaxPoints)
        points.resize(kAirfoilMaxPoints);
    if (points.size() < 2)
        return false;
    entry.points = std::move(points);
    return true;
}

namespace {

// Reads the next profile; a refused one is noted with the file's path and the profile's name.
bool ReadProfileNoting(std::FILE* file, std::string_view path, AirfoilProfile& entry,
                       std::vector<std::string>* refused) {
    std::string refusal;
    if (AirfoilReadProfile(file, entry, &refusal))
        return true;
    if (!refusal.empty() && refused != nullptr)
        refused->push_back(std::string(path) + ", profile \"" + entry.name + "\", " + refusal);
    return false;
}

} // namespace

bool AirfoilListLoad(std::string_view path, std::vector<std::string>* refused) {
    const FileHandle file = OpenRegularFile(path);
    if (!file)
        return false;
    std::vector<AirfoilProfile> profiles;
    AirfoilProfile entry;
    // A read error ends the loop as the end of the file does.
    while (!std::feof(file.get()) && !std::ferror(file.get()))
        if (ReadProfileNoting(file.get(), path, entry, refused))
            profiles.push_back(entry);
    gAirfoilList = std::move(profiles);
    return true;
}

void AirfoilListAddFile(std::string_view path, std::vector<std::string>* refused) {
    const FileHandle file = OpenRegularFile(path);
    AirfoilProfile entry;
    if (!file || !ReadProfileNoting(file.get(), path, entry, refused))
        return;
    const bool known = std::any_of(gAirfoilList.begin(), gAirfoilList.end(),
                                   [&](const AirfoilProfile& listed) { return listed.name == entry.name; });
    if (!known)
        gAirfoilList.push_back(std::move(entry));
}

void AirfoilListAddFolder(std::string_view folder, std::vector<std::string>* refused) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(AirfoilNormalisedPath(folder), error), end;
         !error && it != end; it.increment(error))
        if (it->path().extension() == ".dat" && it->is_regular_file(error))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        AirfoilListAddFile(file.string(), refused);
}

void AirfoilListAddPlainFile(std::string_view fileName) {
    if (gAirfoilFolder.empty() || fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string_view::npos ||
        fileName.find('\0') != std::string_view::npos)
        return;
    AirfoilListAddFile(AirfoilNormalisedPath(gAirfoilFolder) + "/" + std::string(fileName));
}

bool AirfoilListFind(std::string_view name, AirfoilProfile& entry) {
    for (const AirfoilProfile& listed : gAirfoilList)
        if (listed.name == name) {
            entry = listed;
            return true;
        }
    entry = AirfoilDummyProfile();
    return false;
}

size_t AirfoilListCount() {
    return gAirfoilList.size();
}

std::string AirfoilListName(size_t index) {
    return index < gAirfoilList.size() ? gAirfoilList[index].name : std::string();
}

void AirfoilListAppend(const AirfoilProfile& entry) {
    gAirfoilList.push_back(entry);
}

void AirfoilListClear() {
    gAirfoilList.clear();
}
