// The update check's version arithmetic and addresses, and its libcurl request against a
// loopback HTTPS server of the test's own (LoopbackHttpsServer.py with a certificate made here).
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/UpdateCheck.h"
#include "tests/support/SourceTree.h"

namespace {

// The expected values are major, minor, build and beta suffix, with -1 for a part that was not
// read. VersionNumber is compared as a whole, so a case also fails when a part that should stay -1
// gets a value.
TEST(ParseVersion, ReadsTheFourPartsAsTheTextGivesThem) {
    struct Case {
        const char* text;
        VersionNumber expected;
    };
    // A part counts as read by its dots, not its digits. "2.15" has no second dot, so its 15 is
    // dropped and the minor stays -1, while "<html>.evil.3" has both dots and gives 0, 0, 3. After
    // a third dot, four letters are skipped before the suffix number: "beta2" gives 2 and "beta"
    // gives 0. A number too large for an int is held at INT_MAX.
    const Case cases[] = {
        {"2.14.1.beta2", {2, 14, 1, 2}},  {"2.15", {2, -1, -1, -1}},
        {"2.15.0", {2, 15, 0, -1}},       {"3.0.0", {3, 0, 0, -1}},
        {"", {-1, -1, -1, -1}},           {"no version", {-1, -1, -1, -1}},
        {" +7.x.5", {7, 0, 5, -1}},       {"-1.2.3", {-1, 2, 3, -1}},
        {"2.14.2\n", {2, 14, 2, -1}},     {"1.2.3.beta", {1, 2, 3, 0}},
        {"1.2.3.bet", {1, 2, 3, -1}}, // fewer than four letters: no suffix
        {"1.2.3.", {1, 2, 3, -1}},        {"99999999999.1.1", {INT_MAX, 1, 1, -1}},
        {"<html>.evil.3", {0, 0, 3, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseVersion(c.text), c.expected);
    }
}

TEST(ParseVersion, NeverReadsPastTheEndOfItsText) {
    // The text is the first ten characters of a buffer whose next one is a digit: a reader that
    // ran on to a terminating zero would take it as the suffix. The heap copy of exactly ten
    // characters lets the address sanitizer see any read beyond.
    const char buffer[] = "2.14.1.bet9";
    // The view ends after "bet", three letters and so one too few for a suffix, which leaves the
    // fourth part at -1.
    EXPECT_EQ(ParseVersion(std::string_view(buffer, 10)), (VersionNumber{2, 14, 1, -1}));
    const auto exact = std::make_unique<char[]>(10);
    std::memcpy(exact.get(), buffer, 10);
    EXPECT_EQ(ParseVersion(std::string_view(exact.get(), 10)), (VersionNumber{2, 14, 1, -1}));
    // No terminating zero follows these three characters, so the search for the second dot must
    // stop at the view's length. Without that dot the 2 is not taken as the minor.
    const auto digits = std::make_unique<char[]>(3);
    std::memcpy(digits.get(), "1.2", 3);
    EXPECT_EQ(ParseVersion(std::string_view(digits.get(), 3)), (VersionNumber{1, -1, -1, -1}));
}

TEST(JudgeAnswer, ComparesMajorMinorAndBuildOfTheOwnVersion) {
    struct Case {
        const char* answer;
        bool newer;
        const char* latest;
    };
    // The first differing part decides: 1.99.99 loses on the major although its other parts are
    // higher. "2.15" is not newer than 2.14.1 because its unread minor of -1 is below 14. The
    // suffix plays no part, so beta9 against the own beta2 offers nothing, and the reported text
    // is rebuilt from three numbers without it.
    const Case cases[] = {
        {"2.14.2", true, "2.14.2"},        {"3.0.0", true, "3.0.0"},      {"2.14.10", true, "2.14.10"},
        {"2.15.0", true, "2.15.0"},        {"2.14.1", false, "2.14.1"},   {"2.15", false, "2.-1.-1"},
        {"", false, "-1.-1.-1"},           {"2.13.99", false, "2.13.99"}, {"1.99.99", false, "1.99.99"},
        {"2.14.1.beta9", false, "2.14.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const UpdateVerdict verdict = JudgeAnswer(c.answer, "2.14.1.beta2");
        EXPECT_EQ(verdict.newer, c.newer);
        EXPECT_EQ(verdict.latest, c.latest);
        // An unreadable or empty answer ends in the same status as an up-to-date program.
        EXPECT_EQ(verdict.status, c.newer ? kUpdateStatusAvailable : kUpdateStatusNone);
    }
}

TEST(UpdateAddresses, OnlyHttpsAddressesOfTheSystemSettingsAreTaken) {
    struct Case {
        const char* address;
        bool https;
    };
    const Case cases[] = {{"https://example.org/api/", true}, {"HTTPS://example.org", true},
                          {"http://example.org/", false},     {"https://", false},
                          {"https:///path", false},           {"file:///etc/passwd", false},
                          {"ftp://example.org", false},       {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsHttpsAddress(c.address), c.https);
    }

    QTemporaryDir folder;
    const std::string file = folder.filePath("Quillmar.conf").toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(file) << "[General]\nUpdateUrl=http://example.org/api/currentVersion/\n"
                           "DownloadPage=https://mirror.example.org/download/\n";
    UpdateAddresses addresses = ReadUpdateAddresses(file, {}, {});
    // Each address is judged by itself: the http one falls back to the default while the https one
    // from the same file is kept.
    EXPECT_EQ(addresses.versionUrl, kDefaultVersionUrl);
    EXPECT_EQ(addresses.downloadPage, "https://mirror.example.org/download/");
    EXPECT_TRUE(addresses.caFile.empty());

    // With no settings file, the second and third arguments supply the version address and the
    // certificate file, and the download page stays at its default.
    addresses = ReadUpdateAddresses({}, "https://127.0.0.1:4443/v", "/tmp/ca.pem");
    EXPECT_EQ(addresses.versionUrl, "https://127.0.0.1:4443/v");
    EXPECT_EQ(addresses.downloadPage, kDefaultDownloadPage);
    EXPECT_EQ(addresses.caFile, "/tmp/ca.pem");
}

// ---- The request against a loopback server ---------------------------------------------------

// A self-signed certificate for 127.0.0.1, made once for the suite.
class LoopbackHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        QProcess openssl;
        openssl.start(QStringLiteral(QUILLMAR_OPENSSL),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                       folder_->filePath("key.pem"), "-out", folder_->filePath("cert.pem")});
        ASSERT_TRUE(openssl.waitForFinished(60000));
        ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the folder with the key and certificate from the
        // disk.
        delete folder_;
        folder_ = nullptr;
    }
    void TearDown() override {
        for (const std::unique_ptr<QProcess>& server : servers_) {
            // The kill only requests the end; the wait lets the process be gone before its
            // QProcess is destroyed with the fixture.
            server->kill();
            server->waitForFinished(5000);
        }
    }

    static std::string Certificate() { return folder_->filePath("cert.pem").toStdString(); }

    // Starts a server in the mode; the address of its version path (http for "plain").
    std::string Serve(const QString& mode, const QString& text = {}) {
        QStringList arguments{QString::fromStdString(SourceTreePath("tests/app/help/LoopbackHttpsServer.py")),
                              folder_->filePath("cert.pem"), folder_->filePath("key.pem"), mode};
        // The test is for null, not empty: Serve("answer", "") must still hand the script an empty
        // argument, while an omitted text adds none.
        if (!text.isNull())
            arguments << text;
        // A QProcess cannot be moved, so the vector holds pointers; this reference also stays
        // valid when a later Serve call makes the vector grow.
        QProcess& server = *servers_.emplace_back(std::make_unique<QProcess>());
        server.start(QStringLiteral(QUILLMAR_PYTHON), arguments);
        EXPECT_TRUE(server.waitForStarted(10000));
        // The script prints its port as a line. The loop gathers output until that line is
        // complete, and ends as well when ten seconds pass without output or the process exits,
        // which leaves the port empty for the check below.
        while (!server.canReadLine() && server.waitForReadyRead(10000)) {
        }
        const QByteArray port = server.readLine().trimmed();
        EXPECT_FALSE(port.isEmpty()) << server.readAllStandardError().toStdString();
        return (mode == "plain" ? "http" : "https") + std::string("://127.0.0.1:") + port.toStdString() +
               "/api/currentVersion/";
    }

    std::optional<std::string> Fetch(const std::string& url, const std::string& caFile) {
        CurlVersionFetcher fetcher;
        // An empty caFile leaves the fetcher with the system's certificates.
        return fetcher.Fetch(UpdateAddresses{url, std::string(kDefaultDownloadPage), caFile}, cancel_);
    }

    static QTemporaryDir* folder_;
    std::vector<std::unique_ptr<QProcess>> servers_;
    // GoogleTest builds a new fixture object for each test, so a flag set by one test does not
    // carry over; only folder_ is shared.
    std::atomic<bool> cancel_{false};
};

QTemporaryDir* LoopbackHttps::folder_ = nullptr;

TEST_F(LoopbackHttps, TheAnswerOfATrustedServerIsReturnedAsItCame) {
    const std::string url = Serve("answer", "2.14.2");
    EXPECT_EQ(Fetch(url, Certificate()), std::optional<std::string>("2.14.2"));
}

TEST_F(LoopbackHttps, AnEmptyAnswerIsAnAnswer) {
    const std::string url = Serve("answer", "");
    // An optional holding an empty string differs from nullopt, which stands for a failed request.
    EXPECT_EQ(Fetch(url, Certificate()), std::optional<std::string>(""));
}

TEST_F(LoopbackHttps, AnAnswerLongerThanTheCapIsNoAnswer) {
    const std::string url = Serve("big");
    EXPECT_EQ(Fetch(url, Certificate()), std::nullopt);
    // The cap itself: 64 bytes pass, 65 do not.
    const std::string exact = Serve("answer", QString(64, QLatin1Char('7')));
    EXPECT_EQ(Fetch(exact, Certificate()), std::optional<std::string>(std::string(64, '7')));
    const std::string over = Serve("answer", QString(65, QLatin1Char('7')));
    EXPECT_EQ(Fetch(over, Certificate()), std::nullopt);
}

TEST_F(LoopbackHttps, AnUntrustedCertificateIsRefused) {
    // The system's certificates do not know the test's own.
    const std::string url = Serve("answer", "9.9.9");
    EXPECT_EQ(Fetch(url, {}), std::nullopt);
}

TEST_F(LoopbackHttps, PlainHttpIsNeverSpokenNotEvenAfterARedirect) {
    // A plain server that would answer whoever asks.
    const std::string plain = Serve("plain", "9.9.9");
    EXPECT_EQ(Fetch(plain, Certificate()), std::nullopt);
    // The test's certificate is accepted here, so the first request gets through and it is the
    // redirect to the plain address that must yield nothing.
    const std::string redirecting = Serve("redirect", QString::fromStdString(plain));
    EXPECT_EQ(Fetch(redirecting, Certificate()), std::nullopt);
}

TEST_F(LoopbackHttps, AServerThatNeverAnswersEndsInNoAnswer) {
    // The connection time-out ends the wait (the handshake never completes).
    const std::string url = Serve("silent");
    EXPECT_EQ(Fetch(url, Certificate()), std::nullopt);
}

TEST_F(LoopbackHttps, ACancelledRequestEndsWithoutAnAnswer) {
    const std::string url = Serve("answer", "2.14.2");
    // The flag is set before the request starts, so this covers a cancel already pending, not one
    // during the transfer. Without it the same server and certificate would give "2.14.2".
    cancel_ = true;
    EXPECT_EQ(Fetch(url, Certificate()), std::nullopt);
}

} // namespace
