#ifndef VN_WEBUI_PENDINGPASSWORDCHECK_H
#define VN_WEBUI_PENDINGPASSWORDCHECK_H

#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "httpd/httpd.h"

// A password check of the login form, run through PAM on a thread of its own: a wrong
// password takes PAM seconds, and the web server has one serving thread, which goes on
// serving other clients meanwhile. Guesses are limited per client address (LoginThrottle).
class PendingPasswordCheck {
public:
    // Starts checking `password` (wiped here) for `login` on behalf of the request; the thread
    // wakes the request's connection when it is done. Null, without asking PAM, when the
    // client's address has used up its guesses.
    static std::shared_ptr<PendingPasswordCheck> start(vnhttpd::page_request* req, const std::string& login,
                                                       std::string& password);

    // Whether the check has ended.
    bool done();
    // Whether PAM accepted the password; a failure to ask PAM is raised again here. Only once
    // done.
    bool accepted();
    // The request's connection goes: nothing is woken any more. The check itself still ends
    // and still counts.
    void abandon();

    // What the answer needs of the form.
    std::string sessionId;
    std::string login;
    std::string chosenLocale;

private:
    PendingPasswordCheck() = default;
    void run();

    std::mutex lock;
    bool finished = false;
    bool abandoned = false;
    bool result = false;
    std::exception_ptr failure;
    std::string address;
    std::string password;  // until the check takes it
    vnhttpd::page_request wakeUp{};
};

#endif
