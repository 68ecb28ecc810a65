// The self-signed certificate of the web interface, read back with the openssl tool.
#include "webui/Certificate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "common/Messages.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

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
    for (const char* piece : {"Version: 3 (0x2)", "Signature Algorithm: md5WithRSAEncryption", "Public-Key: (512 bit)",
                              "Exponent: 65537", "X509v3 Basic Constraints: critical\n                CA:TRUE",
                              "X509v3 Key Usage: critical\n                Certificate Sign, CRL Sign",
                              "X509v3 Subject Key Identifier", "Netscape Cert Type: \n                SSL CA"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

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
    EXPECT_EQ(file.find("Private-Key: (512 bit"), 0u);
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

TEST_F(Certificate, AnExistingFileIsUsedAsItIs) {
    const std::string path = tmp / "old.pem";
    testutil::writeFile(path, "not a certificate");
    ASSERT_TRUE(certificateExists(path));
    EXPECT_EQ(useExistingCertificate(path), path);
    EXPECT_EQ(testutil::readFile(path), "not a certificate");
    EXPECT_FALSE(certificateExists(tmp / "none.pem"));
}

}  // namespace
