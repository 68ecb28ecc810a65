#ifndef VN_SETTINGS_CERTIFICATE_H
#define VN_SETTINGS_CERTIFICATE_H

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

// The certificate of the web interface when the user names none: kept in the home directory
// and made on first use (a fresh RSA key and a self-signed certificate in one PEM file, which
// the HTTP server loads as its certificate and its key).

// home + "/.vantrell/vantrell.pem"; its directory exists afterwards ("err_mkdir" otherwise).
std::string defaultCertificatePath();
bool certificateExists(const std::string& path);
// The path of an existing file that the HTTP server can load (matching PEM key and
// certificate, accepted at the TLS library's default security level, for a TLS server) and that
// a browser can be made to trust for the host: a certificate this program made carries the
// host's names, and is valid for more than another day. Another file that this program made
// (its own certificate with its key) gets a level-1 warning naming why and is made anew in its
// place (generateSelfSignedCertificate; the old file stays when that fails). A file it did not
// make is left as it is: one the server cannot use ends in "err_ssl_cert_not_usable" (2,2,1,2),
// naming it, why, and the ways on; one that has expired or ends within a day is used, with a
// warning on the console naming the end of its validity ("warn_ssl_cert_ended" for an end that
// has passed, "warn_ssl_cert_ends" for one within a day).
std::string useExistingCertificate(const std::string& path);
// The path of the file the administrator named (--ssl-cert), used as it is whoever made it and
// whatever it holds: one that has expired or ends within a day gets the same warning as at the
// default path, in words for a named file ("warn_ssl_given_cert_ended", "warn_ssl_given_cert_ends").
std::string useGivenCertificate(const std::string& path);
// Whether the private key in the file is under a pass phrase (the TLS library asked for one,
// which it is never given); false too when the file or its key cannot be read.
bool keyUnderPassPhrase(const std::string& path);
// Writes a 2048-bit RSA key and a certificate signed with SHA-256 with a random serial, whose
// subjectAltName names the host (its name and fully qualified name) and the loopback
// (localhost, 127.0.0.1, ::1), into `path` (readable by its owner only) and returns the path.
// Failure: "err_file_create" (4,2,1,2); the file-creation mask is the old one on every way out.
std::string generateSelfSignedCertificate(const std::string& path);

// Fills the holders (creating what they lack) with a key of `bits` and a certificate signed by
// it, valid for `days` from now. False when the certificate cannot be made or signed; what the
// holders then hold belongs to the caller all the same.
bool makeCertificate(X509** certificate, EVP_PKEY** key, int bits, long serial, int days);
// Appends one extension, built from its text form, with the certificate as issuer and subject.
bool addCertificateExtension(X509* certificate, int nid, const char* value);

#endif
