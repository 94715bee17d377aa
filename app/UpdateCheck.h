// The update check: the version numbers of the program and of the maker's server compared, the
// addresses it may use, and the one request that fetches the server's answer. Plain C++ over
// libcurl; the dialogs and the thread the request runs on are UpdateCommands'.
//
// Safety: the answer is only ever parsed as a version text (at most kMaxAnswerBytes of it); no
// address is taken from it and nothing of it is run or opened. The addresses come from the
// read-only system settings (or fixed defaults), and only https is spoken, redirects included,
// with the peer's certificate and host name checked.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

// Major, minor, build and suffix (the number after a trailing ".beta"); -1 for a part the text
// does not give.
struct VersionNumber {
    int major = -1;
    int minor = -1;
    int build = -1;
    int suffix = -1;
    bool operator==(const VersionNumber&) const = default;
};

// Reads a version text such as "2.14.1.beta2" (2, 14, 1, 2) or "2.15" (2, -1, -1, -1). Never reads
// past the end of the text; a suffix that cannot be read (fewer than four characters after the
// third ".") stays -1.
VersionNumber ParseVersion(std::string_view text);
// Whether the server's release is newer: a greater major, or the same major and a greater minor,
// or the same major and minor and a greater build; the suffix is not compared.
bool IsNewerRelease(const VersionNumber& server, const VersionNumber& own);
// "major.minor.build" with the numbers as they are (-1 included).
std::string FormatRelease(const VersionNumber& version);

// The status the support information shows until a check gets an answer, and after one.
inline constexpr std::string_view kUpdateStatusFailed = "Failed";
inline constexpr std::string_view kUpdateStatusAvailable = "Update available";
inline constexpr std::string_view kUpdateStatusNone = "No update available";

// What one answered check found.
struct UpdateVerdict {
    bool newer = false;
    std::string latest;      // "%d.%d.%d" of the server's numbers, also when not newer
    std::string_view status; // kUpdateStatusAvailable or kUpdateStatusNone
};
// The verdict on the server's answer for the program's own version text.
UpdateVerdict JudgeAnswer(std::string_view answer, std::string_view ownVersion);

// Where the check asks and where the download page is; `caFile` names the certificates to trust
// instead of the system's (tests).
struct UpdateAddresses {
    std::string versionUrl;
    std::string downloadPage;
    std::string caFile;
};
inline constexpr std::string_view kDefaultVersionUrl = "https://www.quillmar.org/api/currentVersion/";
inline constexpr std::string_view kDefaultDownloadPage = "https://www.quillmar.org/download/";
// The addresses of the read-only system settings file (keys "UpdateUrl", "DownloadPage"), each
// taken only when it is an https address, else the defaults; the environment variables
// QUILLMAR_UPDATE_URL and QUILLMAR_UPDATE_CAINFO (tests) give the overrides of the address and
// the certificates, each used when not empty.
UpdateAddresses ReadUpdateAddresses(const std::string& systemSettingsFile, std::string_view urlOverride,
                                    std::string_view caFileOverride);
// Whether the text is an address of the scheme https (case-insensitive) with a host.
bool IsHttpsAddress(std::string_view address);

// The limits of one request.
inline constexpr long kConnectTimeoutSeconds = 5;
inline constexpr long kTotalTimeoutSeconds = 15;
inline constexpr std::size_t kMaxAnswerBytes = 64;

// Fetches the answer of the version address; nothing when there was no complete answer (no
// connection, a refused certificate, an address that is not https, a time-out, an answer longer
// than kMaxAnswerBytes, an HTTP error status, or `cancel` set while it ran). Tests replace it.
class VersionFetcher {
public:
    virtual ~VersionFetcher() = default;
    virtual std::optional<std::string> Fetch(const UpdateAddresses& addresses,
                                             const std::atomic<bool>& cancel) = 0;
};

// The request through libcurl: https only (redirects too), peer and host verified, connection
// time-out 5 s and 15 s in all, the answer capped at 64 bytes. Safe to run on a worker thread.
class CurlVersionFetcher : public VersionFetcher {
public:
    std::optional<std::string> Fetch(const UpdateAddresses& addresses,
                                     const std::atomic<bool>& cancel) override;
};

// The network library in use with its version and its TLS library ("libcurl 7.88.1 (OpenSSL/3.0.x)").
std::string NetworkLibraryVersion();
