// The update check's version arithmetic, addresses and libcurl request.
#include "app/UpdateCheck.h"

#include <climits>
#include <cstdio>
#include <mutex>

#include <curl/curl.h>

#include "app/AppSettings.h"

namespace {

// The decimal integer at the start of the text: leading blanks and one sign allowed, reading
// stops at the first non-digit, 0 without a digit; held within int.
int LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping inside the loop keeps value at or below INT_MAX before each multiplication, so
        // the next step fits long long however many digits follow. The negated result is at least
        // -INT_MAX and fits int as well.
        if (value > INT_MAX)
            value = INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

// Cuts the text at its first three dots and hands each piece to LeadingInteger. A piece that is
// there but holds no number becomes 0, while a part never reached keeps its -1.
VersionNumber ParseVersion(std::string_view text) {
    VersionNumber version;
    std::size_t dot = text.find('.');
    if (text.empty() || dot == std::string_view::npos)
        return version;
    version.major = LeadingInteger(text.substr(0, dot));
    std::string_view rest = text.substr(dot + 1);
    dot = rest.find('.');
    if (dot == std::string_view::npos)
        return version;
    version.minor = LeadingInteger(rest.substr(0, dot));
    rest = rest.substr(dot + 1);
    dot = rest.find('.');
    if (dot == std::string_view::npos) {
        version.build = LeadingInteger(rest);
        return version;
    }
    version.build = LeadingInteger(rest.substr(0, dot));
    // The suffix follows the four letters of "beta".
    const std::string_view suffix = rest.substr(dot + 1);
    // The four characters are skipped without being compared. "beta2" leaves "2", a bare "beta"
    // leaves nothing and reads as 0, and "rc1" is too short, so the suffix stays -1.
    if (suffix.size() >= 4)
        version.suffix = LeadingInteger(suffix.substr(4));
    return version;
}

// The first part that differs decides, so 3.0.0 is newer than 2.14.1 although its minor and build
// are smaller.
bool IsNewerRelease(const VersionNumber& server, const VersionNumber& own) {
    if (server.major != own.major)
        return server.major > own.major;
    if (server.minor != own.minor)
        return server.minor > own.minor;
    return server.build > own.build;
}

std::string FormatRelease(const VersionNumber& version) {
    char text[48];
    // Three ints of at most 11 characters, two dots and the terminator need 36 bytes, so nothing
    // is cut.
    std::snprintf(text, sizeof text, "%d.%d.%d", version.major, version.minor, version.build);
    return text;
}

UpdateVerdict JudgeAnswer(std::string_view answer, std::string_view ownVersion) {
    const VersionNumber server = ParseVersion(answer);
    UpdateVerdict verdict;
    verdict.newer = IsNewerRelease(server, ParseVersion(ownVersion));
    // Built from the parsed numbers, not from the raw answer, so other text the server sent does
    // not reach the caller.
    verdict.latest = FormatRelease(server);
    verdict.status = verdict.newer ? kUpdateStatusAvailable : kUpdateStatusNone;
    return verdict;
}

bool IsHttpsAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    // Also refuses the bare scheme, which guarantees that the host character read after the loop
    // lies within the text.
    if (address.size() <= scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = address[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
            return false;
    }
    const char host = address[scheme.size()];
    return host != '/' && host != '?' && host != '#';
}

// Starts from the defaults and lets the settings file, then the overrides, replace single entries,
// so the later source wins. The download page has no override.
UpdateAddresses ReadUpdateAddresses(const std::string& systemSettingsFile, std::string_view urlOverride,
                                    std::string_view caFileOverride) {
    UpdateAddresses addresses{std::string(kDefaultVersionUrl), std::string(kDefaultDownloadPage), {}};
    if (!systemSettingsFile.empty()) {
        // A text that fails the check, an empty one included, leaves the default in place.
        if (std::string url = ReadSettingString(systemSettingsFile, "UpdateUrl"); IsHttpsAddress(url))
            addresses.versionUrl = std::move(url);
        if (std::string page = ReadSettingString(systemSettingsFile, "DownloadPage"); IsHttpsAddress(page))
            addresses.downloadPage = std::move(page);
    }
    // An override is taken as it is: the request itself refuses anything but https.
    if (!urlOverride.empty())
        addresses.versionUrl = urlOverride;
    if (!caFileOverride.empty())
        addresses.caFile = caFileOverride;
    return addresses;
}

// ---- The request -----------------------------------------------------------------------------

namespace {

// The state of one request, reached by both callbacks through their user pointer. It lives on the
// stack of Fetch, which works because curl_easy_perform returns only when the transfer is over.
// The cancel pointer must be set before that call, since Progress dereferences it without a test.
struct Transfer {
    std::string answer;
    bool tooLong = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Appends a piece of the answer; an answer growing past the cap ends the transfer.
size_t AppendPiece(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the answer never exceeds the cap: with 60 bytes held, a piece of
    // 4 still fits and one of 5 ends the transfer.
    if (transfer.answer.size() + bytes > kMaxAnswerBytes) {
        transfer.tooLong = true;
        return 0; // fewer bytes than given: libcurl ends the transfer with a write error
    }
    transfer.answer.append(data, bytes);
    return bytes;
}

// Asked by libcurl about once a second and at every piece; non-zero ends the transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<const Transfer*>(user);
    return transfer.cancel->load() ? 1 : 0;
}

// Global initialisation has to precede the first handle. The once_flag makes simultaneous first
// calls wait until it is done.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Blocks the calling thread until the request ends. Each call has its own handle and Transfer, so
// calls share only the global initialisation. No return stands between creating the handle and
// curl_easy_cleanup; a new early exit there would have to release the handle itself.
std::optional<std::string> CurlVersionFetcher::Fetch(const UpdateAddresses& addresses,
                                                     const std::atomic<bool>& cancel) {
    if (!IsHttpsAddress(addresses.versionUrl))
        return std::nullopt;
    InitialiseCurlOnce();
    CURL* handle = curl_easy_init();
    if (handle == nullptr)
        return std::nullopt;
    Transfer transfer;
    transfer.cancel = &cancel;
    curl_easy_setopt(handle, CURLOPT_URL, addresses.versionUrl.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    // IsHttpsAddress has seen only the first address; this option governs those that redirects
    // lead to, where libcurl would otherwise accept plain http.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host. The peer check alone would accept a
    // valid certificate issued for another host.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!addresses.caFile.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, addresses.caFile.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // a worker thread: no alarm signals
    // Without this the body of an error page, such as a 404, would count as an answer and be
    // parsed as a version.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, AppendPiece);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only while this option is 0, so cancelling depends on
    // it.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    // Pieces received before a failure are dropped, so a version text cut short is never compared.
    if (result != CURLE_OK || transfer.tooLong)
        return std::nullopt;
    return transfer.answer;
}

// The version of the library named by the support information.
std::string NetworkLibraryVersion() {
    // The structure is libcurl's own static data and must not be freed.
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::string text = "libcurl ";
    text += info != nullptr && info->version != nullptr ? info->version : "?";
    // A libcurl built without TLS reports no such version, and the brackets are then left out.
    if (info != nullptr && info->ssl_version != nullptr) {
        text += " (";
        text += info->ssl_version;
        text += ")";
    }
    return text;
}
