// The self-signed certificate of the web interface, read back with the openssl tool.
#include "settings/Certificate.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <boost/filesystem.hpp>
#include <csignal>
#include <cstdio>
#include <set>

#include "common/Messages.h"
#include "settings/CertificateFiles.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"

namespace {

class Certificate : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        oldMask = ::umask(0);
    }
    void TearDown() override {
        ::umask(oldMask);
        EnglishTest::TearDown();
    }
    static mode_t currentMask() {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }
    static std::string openssl(const std::vector<std::string>& args) {
        std::vector<std::string> argv{"/usr/bin/openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    static size_t entries(const std::string& dir) {
        size_t n = 0;
        for (boost::filesystem::directory_iterator it(dir), end; it != end; ++it) ++n;
        return n;
    }
    mode_t oldMask = 0;
    testutil::TempDir tmp;
};

TEST_F(Certificate, SelfSignedKeyAndCertificateInOneOwnerOnlyFile) {
    const std::string path = tmp / "vantrell.pem";
    testutil::LogCapture log(2);
    EXPECT_EQ(generateSelfSignedCertificate(path), path);
    EXPECT_EQ(log.text(), "Generate self-signed certificate for access to web interface to " + path + "\n");

    // Even under a mask that lets everybody read, only the owner can.
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(currentMask(), 0u);
    EXPECT_EQ(entries(tmp.path()), 1u);

    const std::string text = openssl({"x509", "-noout", "-text", "-in", path});
    for (const char* piece : {"Version: 3 (0x2)", "Signature Algorithm: sha256WithRSAEncryption", "Public-Key: (2048 bit)",
                              "Exponent: 65537", "X509v3 Basic Constraints: critical\n                CA:TRUE",
                              "X509v3 Key Usage: critical\n                Digital Signature, Key Encipherment, Certificate Sign, CRL Sign",
                              "X509v3 Subject Key Identifier", "Netscape Cert Type: \n                SSL Server, SSL CA"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

    // The four extensions in their order, then the names of the host.
    size_t at = 0;
    for (const char* extension : {"X509v3 Basic Constraints", "X509v3 Key Usage", "X509v3 Subject Key Identifier",
                                  "Netscape Cert Type", "X509v3 Subject Alternative Name"}) {
        const size_t found = text.find(extension, at);
        EXPECT_NE(found, std::string::npos) << extension << " out of order\n" << text;
        at = found == std::string::npos ? at : found;
    }

    const std::string names = openssl({"x509", "-noout", "-subject", "-issuer", "-nameopt", "compat", "-in", path});
    const std::string subject = names.substr(8, names.find('\n') - 8);
    EXPECT_EQ(names, "subject=" + subject + "\nissuer=" + subject + "\n");
    EXPECT_NE(subject.find("/O=Corvane"), std::string::npos) << subject;

    // Valid for a year from now.
    testutil::RunResult inAYear = testutil::run({"/usr/bin/openssl", "x509", "-noout", "-checkend", "31449600", "-in", path});
    EXPECT_EQ(inAYear.status, 0) << inAYear.out;
    testutil::RunResult later = testutil::run({"/usr/bin/openssl", "x509", "-noout", "-checkend", "31622400", "-in", path});
    EXPECT_EQ(later.status, 1) << later.out;

    // The key in the file is the certificate's, unencrypted; the text dumps come first.
    EXPECT_EQ(openssl({"pkey", "-pubout", "-in", path, "-passin", "pass:"}),
              openssl({"x509", "-noout", "-pubkey", "-in", path}));
    const std::string file = testutil::readFile(path);
    EXPECT_EQ(file.find("Private-Key: (2048 bit"), 0u);
    EXPECT_LT(file.find("Certificate:"), file.find("-----BEGIN PRIVATE KEY-----"));
    EXPECT_LT(file.find("-----BEGIN PRIVATE KEY-----"), file.find("-----BEGIN CERTIFICATE-----"));
}

TEST_F(Certificate, ALinkAtThePathIsReplacedNotFollowed) {
    const std::string path = tmp / "vantrell.pem";
    const std::string elsewhere = tmp / "elsewhere";
    testutil::writeFile(elsewhere, "keep me");
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    generateSelfSignedCertificate(path);
    EXPECT_EQ(testutil::readFile(elsewhere), "keep me");
    EXPECT_FALSE(boost::filesystem::is_symlink(path));
    EXPECT_NE(testutil::readFile(path).find("-----BEGIN CERTIFICATE-----"), std::string::npos);
}

TEST_F(Certificate, AFileThatCannotBeCreated) {
    ::umask(022);
    const std::string path = tmp / "missing/vantrell.pem";
    error e = testutil::raisedError([&] { generateSelfSignedCertificate(path); });
    EXPECT_EQ(testutil::codesOf(e), "(4,2,1,2)");
    EXPECT_EQ(e.text(), "Unable to create the file " + path + "\n");
    EXPECT_EQ(currentMask(), 022u);
    EXPECT_EQ(entries(tmp.path()), 0u);
}

// Serials are positive and never repeat, so a browser never sees two certificates with one
// issuer and serial.
TEST_F(Certificate, SerialsArePositiveAndFresh) {
    std::set<std::string> serials;
    for (int i = 0; i < 3; ++i) {
        const std::string path = tmp / ("s" + std::to_string(i) + ".pem");
        generateSelfSignedCertificate(path);
        const std::string serial = openssl({"x509", "-noout", "-serial", "-in", path});
        ASSERT_EQ(serial.compare(0, 7, "serial="), 0) << serial;
        // openssl prints the magnitude's bytes (a negative one behind "-"), so a positive serial
        // of 63 bits has at most 16 hex digits, the 16th below 8; with fewer digits the first
        // may be anything (a serial below 2^56 happens once in 128).
        const std::string digits = serial.substr(7, serial.size() - 8);
        EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << serial;
        EXPECT_LE(digits.size(), 16u) << serial;
        if (digits.size() == 16) {
            EXPECT_LT(std::stoi(digits.substr(0, 1), nullptr, 16), 8) << serial;
        }
        EXPECT_NE(digits.find_first_not_of('0'), std::string::npos) << serial;
        serials.insert(serial);
    }
    EXPECT_EQ(serials.size(), 3u);
}

// The server loads the file and completes a TLS handshake with a client that trusts the
// certificate and checks it as a server's (the key usage that the ECDHE exchange needs, the
// certificate type): a browser refuses a certificate that fails these.
TEST_F(Certificate, TheHttpServerServesTlsWithIt) {
    const std::string path = tmp / "vantrell.pem";
    generateSelfSignedCertificate(path);
    const std::string port = std::to_string(testutil::unusedPort());
    httpdtest::ProgServer server({"-ports", port + "s", "-ssl_cert", path, "-root", tmp.path()});
    ASSERT_TRUE(server.ready);
    const testutil::RunResult hello = testutil::run(
        {"/usr/bin/openssl", "s_client", "-connect", "127.0.0.1:" + port, "-brief", "-CAfile", path,
         "-verify_return_error"},
        {}, "");
    EXPECT_EQ(hello.status, 0) << hello.out << hello.err;
    EXPECT_NE((hello.out + hello.err).find("CONNECTION ESTABLISHED"), std::string::npos) << hello.out << hello.err;
}

// The file at the default path is used when the server can use it. One this program made that
// the server cannot use (an earlier version's, one that expires, one without the host's names)
// is made anew, with a warning naming why. An administrator's file is never changed: one that
// has expired or expires within a day is used as it is, with a warning naming the end of its
// validity, as passed or to come; one the server cannot use ends the run, naming why and the
// ways on. The same files named with --ssl-cert are used as they are, whoever made them, with
// the same warnings of an end in the words of a named file; what else the server cannot use is
// its own to say.
TEST_F(Certificate, AnExistingFileIsKeptOnlyWhenTheServerCanUseIt) {
    const std::string good = tmp / "good.pem";
    generateSelfSignedCertificate(good);
    const std::string other = tmp / "other.pem";
    generateSelfSignedCertificate(other);
    const auto pemBlock = [](const std::string& file, const std::string& kind) {
        const std::string text = testutil::readFile(file);
        const size_t begin = text.find("-----BEGIN " + kind);
        const std::string end = "-----END " + kind + "-----\n";
        return text.substr(begin, text.find(end, begin) + end.size() - begin);
    };
    // A file as `openssl req` makes it: key and certificate under `subject`, with the options.
    const auto req = [&](const std::string& file, const std::string& subject, const std::string& options) {
        const testutil::RunResult r = testutil::shell(
            "cd " + tmp.path() + " && openssl req -x509 " + options + " -subj '" + subject +
            "' -keyout k.pem -out c.pem 2>&1 && cat k.pem c.pem > " + file + " && rm k.pem c.pem");
        ASSERT_EQ(r.status, 0) << r.out;
    };
    // This program's subject, as earlier versions wrote it too.
    const std::string ownSubject =
        "/C=US/ST=Washington/L=Seattle/O=Corvane/CN=Corvane Products Installer";
    const std::string caUsages = " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
                                 " -addext nsCertType=sslCA";
    // What a certificate of an earlier version looked like: 512 bits, MD5, a CA's usages only.
    req("own-weak.pem", ownSubject, "-newkey rsa:512 -md5 -nodes -days 30" + caUsages);
    req("own-ca-only.pem", ownSubject, "-newkey rsa:2048 -sha256 -nodes -days 30" + caUsages);
    // A certificate as makeCertificate makes it, valid for `days`; `withNames` false: without
    // its subjectAltName, as the certificate of an earlier version was.
    const auto made = [&](const std::string& file, int days, bool withNames) {
        X509* certificate = nullptr;
        EVP_PKEY* key = nullptr;
        ASSERT_TRUE(makeCertificate(&certificate, &key, 2048, 7, days));
        if (!withNames) {
            const int at = X509_get_ext_by_NID(certificate, NID_subject_alt_name, -1);
            if (at >= 0) X509_EXTENSION_free(X509_delete_ext(certificate, at));
            ASSERT_GT(X509_sign(certificate, key, EVP_sha256()), 0);
        }
        FILE* out = std::fopen((tmp / file).c_str(), "w");
        ASSERT_NE(out, nullptr);
        PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        PEM_write_X509(out, certificate);
        std::fclose(out);
        X509_free(certificate);
        EVP_PKEY_free(key);
    };
    // Expired: made with no days of validity.
    made("expired.pem", 0, true);
    made("own-last-day.pem", 1, true);
    made("unnamed.pem", 30, false);
    // The end of the validity as the warning names it: openssl's ISO 8601 form, "Z" spelt "UTC".
    const auto endOf = [&](const std::string& file) {
        std::string end = openssl({"x509", "-noout", "-enddate", "-dateopt", "iso_8601", "-in", tmp / file});
        end = end.substr(std::string("notAfter=").size());
        return end.substr(0, end.find('Z')) + " UTC";
    };
    // The administrator's own files.
    req("own-unnamed.pem", "/CN=own.example.test", "-newkey rsa:2048 -sha256 -nodes -days 30");
    ASSERT_EQ(certfiles::selfSignedBetween(tmp.path(), "admin-expired.pem", "", "20200101000000Z", "20200301120000Z"), "");
    ASSERT_EQ(certfiles::selfSignedBetween(tmp.path(), "admin-expired-ca-only.pem", caUsages, "20200101000000Z",
                                           "20200301120000Z"),
              "");
    req("weak.pem", "/CN=weak", "-newkey rsa:512 -md5 -nodes -days 30");
    req("last-day.pem", "/CN=admin.example.test", "-newkey rsa:2048 -sha256 -nodes -days 1");
    ASSERT_EQ(certfiles::underPassPhrase(tmp.path(), "pass-phrase.pem"), "");
    req("ca-only.pem", "/CN=ca", "-newkey rsa:2048 -sha256 -nodes -days 30" + caUsages);
    req("admin-other.pem", "/CN=admin.example.test", "-newkey rsa:2048 -sha256 -nodes -days 30");
    testutil::writeFile(tmp / "admin-mismatch.pem", pemBlock(good, "PRIVATE KEY") + pemBlock(tmp / "admin-other.pem", "CERTIFICATE"));
    testutil::writeFile(tmp / "text.pem", "not a certificate");
    // This program's certificates in files it never wrote: the key of another one, or none.
    testutil::writeFile(tmp / "mismatch.pem", pemBlock(good, "PRIVATE KEY") + pemBlock(other, "CERTIFICATE"));
    testutil::writeFile(tmp / "keyless.pem", pemBlock(good, "CERTIFICATE"));

    enum Outcome { used, renewed, refused, warned, warnedEnded };
    // What the file named with --ssl-cert gets said of its end.
    enum End { none, ends, ended };
    struct Row {
        const char* file;
        Outcome outcome;
        std::string reason;  // warned, warnedEnded: the end of the validity
        End givenEnd;
    } rows[] = {
        {"good.pem", used, "", none},
        {"own-unnamed.pem", used, "", none},
        {"own-weak.pem", renewed, "ee key too small", none},
        {"own-ca-only.pem", renewed, "not for a TLS server", none},
        // Named, this program's own file is the administrator's choice too: never made anew.
        {"expired.pem", renewed, "expired", ended},
        {"own-last-day.pem", renewed, "expires within a day", ends},
        {"unnamed.pem", renewed, "no subjectAltName", none},
        {"weak.pem", refused, "ee key too small", none},
        // An administrator's certificate that browsers will warn about is still theirs to use.
        {"last-day.pem", warned, endOf("last-day.pem"), ends},
        {"admin-expired.pem", warnedEnded, "2020-03-01 12:00:00 UTC", ended},
        {"admin-expired-ca-only.pem", refused, "not for a TLS server", ended},
        {"pass-phrase.pem", refused, "the key has a pass phrase", none},
        {"ca-only.pem", refused, "not for a TLS server", none},
        {"admin-mismatch.pem", refused, "key values mismatch", none},
        {"text.pem", refused, "no start line", none},
        {"mismatch.pem", refused, "key values mismatch", none},
        {"keyless.pem", refused, "PEM lib", none},
    };
    const std::string ways = " It is used as it is: renew it in its place, or give another with --ssl-cert.\n";
    // The path it returns, or what it raised.
    const auto use = [](const std::string& path) {
        try {
            return useExistingCertificate(path);
        } catch (const error& e) {
            return "raised: " + e.text();
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = tmp / row.file;
        const std::string before = testutil::readFile(path);
        {
            testutil::LogCapture given(1);
            EXPECT_EQ(useGivenCertificate(path), path);
            EXPECT_TRUE(testutil::readFile(path) == before) << "the named file changed";
            const std::string named = "Warning: the certificate " + path + " given with --ssl-cert ";
            switch (row.givenEnd) {
                case none: EXPECT_EQ(given.text(), ""); break;
                case ends:
                    EXPECT_EQ(given.text(), named + "is not valid after " + endOf(row.file) +
                                                ", and browsers warn about it or refuse it from then on." + ways);
                    break;
                case ended:
                    EXPECT_EQ(given.text(), named + "is no longer valid: its validity ended on " + endOf(row.file) +
                                                ", and browsers warn about it or refuse it." + ways);
                    break;
            }
        }
        testutil::LogCapture log(1);
        switch (row.outcome) {
            case used:
                EXPECT_EQ(use(path), path);
                EXPECT_TRUE(testutil::readFile(path) == before) << "the file changed";
                EXPECT_EQ(log.text(), "");
                break;
            case refused: {
                const error e = testutil::raisedError([&] { useExistingCertificate(path); });
                EXPECT_EQ(e.text(), "The certificate " + path + " cannot be used by the web server (" + row.reason +
                                        "). This installer did not make it, so it is left as it is: give a "
                                        "certificate with --ssl-cert, renew this one in its place, or move it away "
                                        "to have a new self-signed one made at the next start.\n");
                EXPECT_TRUE(testutil::readFile(path) == before) << "the file changed";
                EXPECT_EQ(log.text(), "");
                break;
            }
            case warned:
                EXPECT_EQ(use(path), path);
                EXPECT_TRUE(testutil::readFile(path) == before) << "the file changed";
                EXPECT_EQ(log.text(), "Warning: the certificate " + path + " is not valid after " + row.reason +
                                          ", and browsers warn about it or refuse it from then on. This installer "
                                          "did not make it, so it is used as it is: renew it in its place, give "
                                          "another with --ssl-cert, or move it away to have a new self-signed one "
                                          "made at the next start.\n");
                break;
            case warnedEnded:
                EXPECT_EQ(use(path), path);
                EXPECT_TRUE(testutil::readFile(path) == before) << "the file changed";
                EXPECT_EQ(log.text(), "Warning: the certificate " + path + " is no longer valid: its validity ended on " +
                                          row.reason + ", and browsers warn about it or refuse it. This installer did "
                                          "not make it, so it is used as it is: renew it in its place, give another "
                                          "with --ssl-cert, or move it away to have a new self-signed one made at the "
                                          "next start.\n");
                break;
            case renewed: {
                EXPECT_EQ(use(path), path);
                EXPECT_EQ(log.text(), "Warning: the certificate " + path + " cannot be used (" + row.reason +
                                          "), a new one is made\n");
                EXPECT_NE(openssl({"x509", "-noout", "-text", "-in", path}).find("Public-Key: (2048 bit)"),
                          std::string::npos);
                // The new one is kept by the next run.
                const std::string renewedFile = testutil::readFile(path);
                testutil::LogCapture again(1);
                useExistingCertificate(path);
                EXPECT_TRUE(testutil::readFile(path) == renewedFile) << "made anew again";
                EXPECT_EQ(again.text(), "");
                break;
            }
        }
    }
    EXPECT_FALSE(certificateExists(tmp / "none.pem"));
}

// When the new file cannot take the old one's place (the file system takes no more bytes
// here), the program's old one stays as it was and nothing is left beside it.
TEST_F(Certificate, AFailedReplacementLeavesTheOldOne) {
    const std::string path = tmp / "vantrell.pem";
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    ASSERT_TRUE(makeCertificate(&certificate, &key, 2048, 7, 0));
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_X509(out, certificate);
    std::fclose(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
    const std::string before = testutil::readFile(path);
    const std::string said = testutil::inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit small = {100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("setrlimit failed");
        return testutil::raisedError([&] { useExistingCertificate(path); }).text();
    });
    EXPECT_EQ(said, "Unable to create the file " + path + "\n");
    EXPECT_TRUE(testutil::readFile(path) == before) << "the file changed";
    EXPECT_EQ(entries(tmp.path()), 1u);
}

// A directory in the file's place is no file of this program's: left as it is.
TEST_F(Certificate, ADirectoryInThePlaceIsLeftAsItIs) {
    const std::string path = tmp / "taken";
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    testutil::writeFile(path + "/inside", "kept");
    error e = testutil::raisedError([&] { useExistingCertificate(path); });
    EXPECT_EQ(e.text().rfind("The certificate " + path + " cannot be used by the web server (", 0), 0u) << e.text();
    EXPECT_EQ(testutil::readFile(path + "/inside"), "kept");
    EXPECT_EQ(entries(tmp.path()), 1u);
}

}  // namespace
