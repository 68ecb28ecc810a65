#ifndef VN_TESTS_SETTINGS_CERTIFICATEFILES_H
#define VN_TESTS_SETTINGS_CERTIFICATEFILES_H

// Certificate files as an administrator makes them with the openssl tool: key and certificate
// in one PEM file, as the web server loads it.

#include <string>

#include "support/TestUtil.h"

namespace certfiles {

// `dir`/`file`: a key without pass phrase and a certificate for /CN=admin.example.test that the
// key signs, valid from `start` to `end` (YYYYMMDDHHMMSSZ, UTC; `openssl ca` takes dates that
// `openssl req` cannot, an end in the past above all). `requestOptions` add to the request (its
// extensions, which the certificate copies). "" when made, else what the tool said.
inline std::string selfSignedBetween(const std::string& dir, const std::string& file, const std::string& requestOptions,
                                     const std::string& start, const std::string& end) {
    const std::string ca = dir + "/" + file + ".ca";
    const testutil::RunResult r = testutil::shell(
        "mkdir " + ca + " && cd " + ca + " && touch index.txt && echo 01 > serial && "
        "printf '[ca]\\ndefault_ca = own\\n[own]\\ndatabase = index.txt\\nnew_certs_dir = .\\nserial = serial\\n"
        "default_md = sha256\\npolicy = any\\ncopy_extensions = copy\\n[any]\\ncommonName = supplied\\n' > ca.cnf && "
        "openssl req -new -newkey rsa:2048 -nodes -subj /CN=admin.example.test " + requestOptions +
        " -keyout k.pem -out r.csr 2>&1 && openssl ca -batch -notext -config ca.cnf -selfsign -keyfile k.pem "
        "-in r.csr -startdate " + start + " -enddate " + end + " -out c.pem 2>&1 && cat k.pem c.pem > ../" + file +
        " && cd .. && rm -r " + ca);
    return r.status == 0 ? std::string() : r.out;
}

// `dir`/`file`: a key under the pass phrase "secret" and its certificate for
// /CN=admin.example.test, valid for 30 days. "" when made, else what the tool said.
inline std::string underPassPhrase(const std::string& dir, const std::string& file) {
    const testutil::RunResult r = testutil::shell(
        "cd " + dir + " && openssl req -x509 -newkey rsa:2048 -sha256 -passout pass:secret -days 30 "
        "-subj /CN=admin.example.test -keyout " + file + ".key -out " + file + ".crt 2>&1 && cat " + file + ".key " +
        file + ".crt > " + file + " && rm " + file + ".key " + file + ".crt");
    return r.status == 0 ? std::string() : r.out;
}

}  // namespace certfiles

#endif
