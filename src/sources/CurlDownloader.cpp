#include "CurlDownloader.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "CurlLibrary.h"
#include "HttpError.h"

namespace {

char errorText[CURL_ERROR_SIZE];

// Values that libcurl accepts for the options; any refusal is a broken set-up on our side.
class OptionSetter {
public:
    explicit OptionSetter(CURL* h) : handle(h) {}
    template <class T>
    OptionSetter& operator()(CURLoption option, T value) {
        if (CurlLibrary::get().easySetopt(handle, option, value) != CURLE_OK)
            throw error(3, 1, 1, 3) << Messages::getMessage("err_curl_setup");
        return *this;
    }

private:
    CURL* handle;
};

// Where one transfer writes. A regular target (or none yet, or a link planted at its name) is
// written as a new file beside it and renamed over it only after a complete transfer: a failed
// or stopped transfer leaves an earlier copy as it was and no partial file under the real name,
// and nothing is written through a link. A device or FIFO standing at the name is written in
// place: it holds no copy to protect, and renaming over it would remove the node.
class TargetFile {
public:
    explicit TargetFile(const std::string& target) : target(target) {
        struct stat st;
        const bool special = ::lstat(target.c_str(), &st) == 0 &&
                             (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode));
        if (special) {
            file = ::fopen64(target.c_str(), "wbe");
            if (!file) failOpen(errno);
            return;
        }
        const std::string::size_type slash = target.rfind('/');
        const std::string prefix =
            (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".vantrell-download-";
        int fd = -1;
        for (int attempt = 0; fd < 0; ++attempt) {
            temporary = prefix + randomSuffix();
            // The mode a new target would get (0666 less the umask); never through a link.
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && (errno != EEXIST || attempt == 16)) {
                const int e = errno;
                temporary.clear();
                failOpen(e);
            }
        }
        file = ::fdopen(fd, "wb");
        if (!file) {
            const int e = errno;
            ::close(fd);
            discard();
            failOpen(e);
        }
    }
    ~TargetFile() { discard(); }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // After a complete transfer: the bytes reach the file system and the file its name. A
    // failure removes the temporary file and raises (4,1,1,2).
    void commit() {
        FILE* f = file;
        file = nullptr;
        if (std::fclose(f) != 0) {
            const int e = errno;
            discard();
            throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_filewrite2")) % target %
                                           std::strerror(e);
        }
        if (temporary.empty()) return;
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const int e = errno;
            discard();
            failOpen(e);
        }
        temporary.clear();
    }

    FILE* file = nullptr;

private:
    void discard() noexcept {
        if (file) std::fclose(file);
        file = nullptr;
        if (!temporary.empty()) ::unlink(temporary.c_str());
        temporary.clear();
    }
    [[noreturn]] void failOpen(int e) const {
        throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_filewrite1")) % target % std::strerror(e);
    }
    static std::string randomSuffix() {
        unsigned char bytes[6];
        if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            // Without the kernel's generator: the process id and a counter still give names
            // that O_EXCL makes safe; a clash only costs another attempt.
            static unsigned counter = 0;
            const unsigned v = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
            std::memcpy(bytes, &v, 4);
            bytes[4] = bytes[5] = 0;
        }
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (unsigned char b : bytes) {
            text += digits[b >> 4];
            text += digits[b & 0xf];
        }
        return text;
    }

    std::string target;
    std::string temporary;
};

}  // namespace

long CurlDownloader::lowSpeedTime = 120;

Downloader* CurlDownloader::create(const std::string& target, const std::string& relativeName) {
    return new CurlDownloader(target, relativeName);
}

CurlDownloader::CurlDownloader(const std::string& target, const std::string& relative)
    : Downloader(target, relative), state(stateNoHandle), handle(CurlLibrary::get().easyInit()) {
    if (!handle) throw error(4, 1, 1, 2) << Messages::getMessage("err_curl_init");
    state = stateReady;
}

CurlDownloader::~CurlDownloader() {
    if (handle) CurlLibrary::get().easyCleanup(handle);
}

int CurlDownloader::progressCallback(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t,
                                     curl_off_t) {
    CurlDownloader* d = static_cast<CurlDownloader*>(self);
    if (d->progress) d->progress(static_cast<uint32_t>(dltotal), static_cast<uint32_t>(dlnow));
    return acceptTerminationRequest() ? 1 : 0;
}

// libcurl's own limit stops a body whose announced length is too long before it comes; a body
// without a length is stopped here. What fits the limit is written, nothing past it.
size_t CurlDownloader::writeCallback(char* data, size_t size, size_t count, void* self) {
    CurlDownloader* d = static_cast<CurlDownloader*>(self);
    const size_t n = size * count;
    const uint64_t room = d->maxSize - d->written;
    const size_t take = n <= room ? n : static_cast<size_t>(room);
    const size_t put = take ? std::fwrite(data, 1, take, d->out) : 0;
    d->written += put;
    if (put == take && take < n) d->tooLong = true;
    return put == take ? (d->tooLong ? take : n) : put;
}

void CurlDownloader::download() {
    if (state != stateReady) return;
    checkTermination();
    if (sourceUrls.empty()) throw error(3, 1, 1, 3) << Messages::getMessage("err_srcs_empty");
    const std::string url = sourceUrls.front() + relativeName;
    Log(3) << "CurlDownloader: save url '" + url + "' to file '" + target + "'" << std::endl;

    TargetFile file(target);
    out = file.file;
    written = 0;
    tooLong = false;
    errorText[0] = '\0';
    OptionSetter set(handle);
    set(CURLOPT_URL, url.c_str())
        (CURLOPT_WRITEDATA, this)
        (CURLOPT_WRITEFUNCTION, &CurlDownloader::writeCallback)
        (CURLOPT_ERRORBUFFER, errorText)
        // A source names a server; file:// would copy any local file, other protocols reach
        // services that were never meant as sources.
        (CURLOPT_PROTOCOLS_STR, "http,https,ftp")
        (CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp")
        (CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxSize))
        (CURLOPT_LOW_SPEED_LIMIT, 1L)
        (CURLOPT_LOW_SPEED_TIME, lowSpeedTime)
        (CURLOPT_NOPROGRESS, 0L)
        (CURLOPT_XFERINFODATA, this)
        (CURLOPT_XFERINFOFUNCTION, &CurlDownloader::progressCallback)
        (CURLOPT_FOLLOWLOCATION, 1L)
        (CURLOPT_MAXREDIRS, 1L)
        (CURLOPT_FAILONERROR, 1L)
        (CURLOPT_CONNECTTIMEOUT, 120L);
    // libcurl copies text options, so the composed texts need not outlive the set-up.
    if (!user.empty()) {
        const std::string credentials = user + ":" + password;
        set(CURLOPT_USERPWD, credentials.c_str())(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    if (!proxy.host.empty()) {
        set(CURLOPT_PROXY, proxy.host.c_str())(CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
        if (!proxy.user.empty()) {
            const std::string credentials = proxy.user + ":" + proxy.password;
            set(CURLOPT_PROXYUSERPWD, credentials.c_str());
        }
    }

    CURLcode result = CurlLibrary::get().easyPerform(handle);
    out = nullptr;
    state = result == CURLE_OK ? stateDone : stateFailed;
    checkTermination();
    if (result == CURLE_OK) {
        file.commit();
        return;
    }

    if (tooLong) {
        // The same failure as a body whose announced length libcurl refused.
        result = CURLE_FILESIZE_EXCEEDED;
        std::snprintf(errorText, sizeof errorText, "%s", CurlLibrary::get().easyStrerror(result));
    }

    if (result == CURLE_WRITE_ERROR) throw error(4, 1, 1, 2) << Messages::getLine("err_no_space2");
    const std::string message =
        (boost::format(Messages::getMessage("err_pkg_dwnld")) % url % errorText).str();
    long code = 0;
    if (CurlLibrary::get().easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        throw error(4, 1, 1, 2) << message;
    throw http_error(url, code) << message;
}
