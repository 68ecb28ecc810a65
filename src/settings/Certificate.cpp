#include "Certificate.h"

#include <fcntl.h>
#include <netdb.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/fileops.h"

namespace {

const int keyBits = 2048;
const int validDays = 365;

// The mask under which the key is written; the old one comes back however the scope ends.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old;
};

// Owns what OpenSSL hands out, whatever way the scope ends.
struct CertificateParts {
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    ~CertificateParts() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

// A temporary file next to the target; removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        std::string pattern = target + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) path = name.data();
    }
    ~TemporaryFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool close() {
        int r = ::close(fd);
        fd = -1;
        return r == 0;
    }
    bool renameTo(const std::string& target) {
        if (::rename(path.c_str(), target.c_str()) != 0) return false;
        path.clear();
        return true;
    }

    int fd = -1;
    std::string path;
};

error fileCreateError(const std::string& path) {
    error e(4, 2, 1, 2);
    e << boost::format(Messages::getMessage("err_file_create")) % path;
    return e;
}

bool writeCertificateFile(int fd, X509* certificate, EVP_PKEY* key) {
    BIO* out = BIO_new_fd(fd, BIO_NOCLOSE);
    if (!out) return false;
    bool ok = EVP_PKEY_print_private(out, key, 0, nullptr) > 0 && X509_print(out, certificate) > 0 &&
              PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) > 0 &&
              PEM_write_bio_X509(out, certificate) > 0 && BIO_flush(out) > 0;
    BIO_free(out);
    return ok;
}

// A positive serial of 63 random bits: a regenerated certificate never repeats the issuer and
// serial of an earlier one, which browsers refuse.
bool randomSerial(long& serial) {
    std::uint64_t bits = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bits), sizeof bits) != 1) return false;
    serial = static_cast<long>(bits >> 1);
    return true;
}

// The reason text of the TLS library's first or last queued error, "" when it has none; the
// queue is emptied.
std::string tlsError(bool first) {
    const unsigned long code = first ? ERR_peek_error() : ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    ERR_clear_error();
    return reason ? reason : (code ? "error " + std::to_string(code) : std::string());
}

// The subject (and issuer) of the certificates this program makes. An entry that the library
// refuses is left out; the certificate works without it.
void addOwnSubject(X509_NAME* name) {
    const char* const entries[][2] = {
        {"C", "US"},         {"ST", "Washington"}, {"L", "Seattle"},
        {"O", "Corvane"},    {"CN", "Corvane Products Installer"},
        {"E", "root@localhost"},
    };
    for (const auto& entry : entries)
        X509_NAME_add_entry_by_txt(name, entry[0], MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(entry[1]), -1, -1, 0);
}

// Whether the certificate is one this program made: self-signed under its own subject. An
// administrator's file in its place is theirs to keep, names or not.
bool madeHere(X509* certificate) {
    X509_NAME* own = X509_NAME_new();
    if (!own) return false;
    addOwnSubject(own);
    const bool made = X509_NAME_cmp(X509_get_subject_name(certificate), own) == 0 &&
                      X509_NAME_cmp(X509_get_issuer_name(certificate), own) == 0;
    X509_NAME_free(own);
    return made;
}

// A name a browser can match: labels of letters, digits and hyphens. Anything else could match
// nothing, and a comma would add entries to the extension's text.
bool dnsName(const std::string& name) {
    if (name.empty() || name.size() > 253) return false;
    size_t label = 0;
    for (const char c : name) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            if (++label > 63) return false;
        } else {
            return false;
        }
    }
    return label != 0;
}

// The host's fully qualified name as the resolver gives it, "" when it gives none. A line of
// the hosts file that lists the host name after localhost's names answers "localhost": that
// is no name of this host's own.
std::string qualifiedName(const std::string& host) {
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    struct addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::string();
    std::unique_ptr<struct addrinfo, void (*)(struct addrinfo*)> hold(found, ::freeaddrinfo);
    const std::string name = found->ai_canonname ? found->ai_canonname : "";
    if (name.find('.') == std::string::npos || name.compare(0, 10, "localhost.") == 0) return std::string();
    return name;
}

// The subjectAltName's text: the names a browser may reach the host by (the host's name, its
// fully qualified name, the loopback's). Browsers match the address against these alone.
std::string alternativeNames() {
    std::vector<std::string> names;
    char buffer[256] = "";
    if (::gethostname(buffer, sizeof buffer - 1) == 0) {
        const std::string host = buffer;
        for (const std::string& name : {host, qualifiedName(host)}) {
            if (!dnsName(name) || name == "localhost") continue;
            bool known = false;
            for (const std::string& n : names) known = known || n == name;
            if (!known) names.push_back(name);
        }
    }
    std::string text;
    for (const std::string& name : names) text += "DNS:" + name + ",";
    return text + "DNS:localhost,IP:127.0.0.1,IP:::1";
}

// Whether a TLS client accepts the certificate as a server's: its key may sign (browsers
// require it for the ECDHE key exchange), and OpenSSL's server purpose check passes.
bool servesTls(X509* certificate) {
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE) &&
        !(X509_get_key_usage(certificate) & KU_DIGITAL_SIGNATURE))
        return false;
    return X509_check_purpose(certificate, X509_PURPOSE_SSL_SERVER, 0) == 1;
}

// A key under a pass phrase is never asked for: the library's own callback would wait for one at
// the terminal. `asked`, when given, is a bool that tells the caller the phrase was wanted.
int noPassPhrase(char*, int, int, void* asked) {
    if (asked) *static_cast<bool*>(asked) = true;
    return -1;
}

// "YYYY-MM-DD HH:MM:SS UTC", "" when the time cannot be read.
std::string utcText(const ASN1_TIME* when) {
    struct tm parts;
    std::memset(&parts, 0, sizeof parts);
    char text[64] = "";
    if (!when || ASN1_TIME_to_tm(when, &parts) != 1 ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0)
        return std::string();
    return text;
}

// What the HTTP server makes of the file, loaded as the server loads it (the certificate, then
// the key, at the library's default security level). `problem`: why it could not use it, "" when
// it can. Apart from that, a certificate that has expired or ends within a day: `ending` says
// which, `end` names the end of its validity. Browsers warn about such a certificate, or refuse
// it, but the server serves it all the same; `ended` tells an end that has passed from one to
// come.
struct Verdict {
    std::string problem;
    std::string ending;
    std::string end;
    bool ended = false;
};

Verdict certificateVerdict(const std::string& path) {
    Verdict verdict;
    ERR_clear_error();
    SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
    if (!tls) {
        verdict.problem = "SSL_CTX_new error";
        return verdict;
    }
    bool askedForPhrase = false;
    SSL_CTX_set_default_passwd_cb(tls, noPassPhrase);
    SSL_CTX_set_default_passwd_cb_userdata(tls, &askedForPhrase);
    std::string& problem = verdict.problem;
    // The certificate's first queued error names the cause ("no start line", "ee key too
    // small"); for the key, the last one does (its decoders queue theirs first).
    if (SSL_CTX_use_certificate_file(tls, path.c_str(), SSL_FILETYPE_PEM) != 1) {
        problem = tlsError(true);
        if (problem.empty()) problem = "unreadable";
    } else if (SSL_CTX_use_PrivateKey_file(tls, path.c_str(), SSL_FILETYPE_PEM) != 1 ||
               SSL_CTX_check_private_key(tls) != 1) {
        problem = tlsError(false);
        if (problem.empty()) problem = "unreadable";
        // The library says only "PEM lib" of a key it was not given the pass phrase for.
        if (askedForPhrase) problem = "the key has a pass phrase";
    } else {
        X509* certificate = SSL_CTX_get0_certificate(tls);
        time_t now = std::time(nullptr);
        time_t dayAhead = now + 86400;
        if (!certificate) {
            problem = "unreadable";
        } else {
            const ASN1_TIME* notAfter = X509_get0_notAfter(certificate);
            verdict.ended = X509_cmp_time(notAfter, &now) <= 0;
            if (verdict.ended)
                verdict.ending = "expired";
            else if (X509_cmp_time(notAfter, &dayAhead) <= 0)
                verdict.ending = "expires within a day";
            if (!verdict.ending.empty()) verdict.end = utcText(notAfter);
            if (!servesTls(certificate))
                // Earlier versions made such files; browsers end the handshake with them.
                problem = "not for a TLS server";
            else if (X509_get_ext_by_NID(certificate, NID_subject_alt_name, -1) < 0 && madeHere(certificate))
                // Earlier versions made such files; no browser can be made to trust them for the host.
                problem = "no subjectAltName";
        }
    }
    SSL_CTX_free(tls);
    ERR_clear_error();
    return verdict;
}

// Whether the file is as this program writes it: its certificate one this program made, with
// the key that signed it, unencrypted. Read without the TLS library's security level, so the
// files of earlier versions (short keys, MD5) are told too. Anything else is the
// administrator's.
bool ownFile(const std::string& path) {
    ERR_clear_error();
    BIO* in = BIO_new_file(path.c_str(), "r");
    if (!in) return false;
    X509* certificate = PEM_read_bio_X509(in, nullptr, noPassPhrase, nullptr);
    EVP_PKEY* key = nullptr;
    if (certificate && BIO_reset(in) == 0) key = PEM_read_bio_PrivateKey(in, nullptr, noPassPhrase, nullptr);
    const bool own = certificate && key && madeHere(certificate) && X509_check_private_key(certificate, key) == 1;
    EVP_PKEY_free(key);
    X509_free(certificate);
    BIO_free(in);
    ERR_clear_error();
    return own;
}

}  // namespace

std::string defaultCertificatePath() {
    const std::string path = get_home_dir() + "/.vantrell/vantrell.pem";
    const std::string directory = fileops::dirname(path);
    if (!fileops::exists(directory)) fileops::create_directory(directory);
    return path;
}

bool certificateExists(const std::string& path) {
    return fileops::exists(path);
}

std::string useExistingCertificate(const std::string& path) {
    const Verdict verdict = certificateVerdict(path);
    if (verdict.problem.empty() && verdict.ending.empty()) return path;
    if (ownFile(path)) {
        // Left as it is, the program's own file would keep browsers away in every later run. An
        // ending validity is said first, as it always was.
        const std::string& why = verdict.ending.empty() ? verdict.problem : verdict.ending;
        Log(1) << "Warning: the certificate " << path << " cannot be used (" << why << "), a new one is made"
               << std::endl;
        return generateSelfSignedCertificate(path);
    }
    // An administrator's file is theirs to renew or replace, whatever is wrong with it: it may
    // be the only copy of its key.
    if (!verdict.problem.empty())
        throw error(2, 2, 1, 2) << Messages::fill("err_ssl_cert_not_usable", {path, verdict.problem});
    // The server serves it; browsers warn or refuse, which the administrator decides about.
    Log(0) << Messages::fill(verdict.ended ? "warn_ssl_cert_ended" : "warn_ssl_cert_ends", {path, verdict.end})
           << std::endl;
    return path;
}

std::string useGivenCertificate(const std::string& path) {
    const Verdict verdict = certificateVerdict(path);
    // Whatever else is wrong with it is the server's to say when it loads it.
    if (!verdict.ending.empty())
        Log(0) << Messages::fill(verdict.ended ? "warn_ssl_given_cert_ended" : "warn_ssl_given_cert_ends",
                                 {path, verdict.end})
               << std::endl;
    return path;
}

bool keyUnderPassPhrase(const std::string& path) {
    ERR_clear_error();
    BIO* in = BIO_new_file(path.c_str(), "r");
    if (!in) return false;
    bool asked = false;
    EVP_PKEY_free(PEM_read_bio_PrivateKey(in, nullptr, noPassPhrase, &asked));
    BIO_free(in);
    ERR_clear_error();
    return asked;
}

std::string generateSelfSignedCertificate(const std::string& path) {
    Log(2) << "Generate self-signed certificate for access to web interface to " << path << std::endl;
    UmaskScope mask(077);

    // Written aside and renamed into place: a failure never leaves half a key at the path, and
    // nothing is written through a link that stands there.
    TemporaryFile file(path);
    if (file.fd < 0) throw fileCreateError(path);

    long serial = 0;
    if (!randomSerial(serial)) throw fileCreateError(path);

    CertificateParts parts;
    if (!makeCertificate(&parts.certificate, &parts.key, keyBits, serial, validDays))
        throw fileCreateError(path);
    if (!writeCertificateFile(file.fd, parts.certificate, parts.key)) throw fileCreateError(path);
    if (::fsync(file.fd) != 0 || !file.close() || !file.renameTo(path)) throw fileCreateError(path);
    return path;
}

bool makeCertificate(X509** certificate, EVP_PKEY** key, int bits, long serial, int days) {
    if (!*key) {
        *key = EVP_RSA_gen(static_cast<unsigned>(bits));
        if (!*key) return false;
    }
    if (!*certificate) {
        *certificate = X509_new();
        if (!*certificate) return false;
    }
    X509* x = *certificate;

    if (!X509_set_version(x, 2) || !ASN1_INTEGER_set(X509_get_serialNumber(x), serial) ||
        !X509_gmtime_adj(X509_getm_notBefore(x), 0) ||
        !X509_gmtime_adj(X509_getm_notAfter(x), static_cast<long>(days) * 86400L) || !X509_set_pubkey(x, *key))
        return false;

    X509_NAME* name = X509_get_subject_name(x);
    addOwnSubject(name);
    if (!X509_set_issuer_name(x, name)) return false;

    // The certificate is its own CA and the server's certificate at once: without the signature
    // and key-exchange usages a browser ends the handshake (the key signs the ECDHE parameters),
    // and OpenSSL clients refuse a certificate type that names no server.
    addCertificateExtension(x, NID_basic_constraints, "critical,CA:TRUE");
    addCertificateExtension(x, NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign,cRLSign");
    addCertificateExtension(x, NID_subject_key_identifier, "hash");
    addCertificateExtension(x, NID_netscape_cert_type, "server,sslCA");
    addCertificateExtension(x, NID_subject_alt_name, alternativeNames().c_str());

    return X509_sign(x, *key, EVP_sha256()) > 0;
}

bool addCertificateExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    if (!extension) return false;
    int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    return added != 0;
}
