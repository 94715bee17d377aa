// Replays a fuzz target's corpus without libFuzzer: every file of the folders (and every file)
// named on the command line goes once through the target, in name order. A reader fault stops
// the run through the sanitizers; a run that found nothing to replay fails too, so a missing
// corpus cannot pass unnoticed. With --rss-limit-mb=N an input after which the process's peak
// resident memory exceeds N MiB fails the run, as libFuzzer's limit of that name does (the
// time limit is the test's own timeout).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The peak resident memory of the process so far, in MiB.
long PeakResidentMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    long rssLimitMib = 0;
    constexpr std::string_view kRssLimit = "--rss-limit-mb=";
    for (int i = 1; i < argc; ++i) {
        if (const std::string_view argument(argv[i]); argument.starts_with(kRssLimit)) {
            rssLimitMib = std::atol(argv[i] + kRssLimit.size());
            continue;
        }
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            inputs.push_back(path);
        } else {
            std::fprintf(stderr, "no such corpus file or folder: %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "nothing to replay\n");
        return 1;
    }
    for (const auto& path : inputs) {
        // Named first, so that a sanitizer report that ends the run tells which input it was.
        std::fprintf(stderr, "%s\n", path.c_str());
        const std::vector<uint8_t> bytes = ReadBytes(path);
        // A buffer of exactly the file's size, as libFuzzer hands it over, so that a read past
        // the end is caught.
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        if (rssLimitMib > 0 && PeakResidentMib() > rssLimitMib) {
            std::fprintf(stderr, "%s: peak resident memory %ld MiB is over the limit of %ld MiB\n",
                         path.c_str(), PeakResidentMib(), rssLimitMib);
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
