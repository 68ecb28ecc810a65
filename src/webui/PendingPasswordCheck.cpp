/*
 * Runs one PAM login check off the serving thread and keeps its outcome until asked for. start()
 * books the guess with the throttle, moves the password into a shared record and launches run(),
 * whose thread holds its own reference, so the record outlives a caller that lets go. The record's
 * lock guards the password, the outcome and the abandoned flag; a separate process-wide lock
 * guards the throttle, and the two are never held together.
 */
#include "PendingPasswordCheck.h"

#include <openssl/crypto.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "LoginThrottle.h"
#include "password_check.h"

namespace {

// Shared by the serving thread and the checks' threads; never destroyed, as a check may
// still run while the process ends.
std::mutex& throttleLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

LoginThrottle& throttle() {
    static LoginThrottle* t = new LoginThrottle;
    return *t;
}

// Steady time, so a change of the wall clock cannot shift the throttle's seconds.
int64_t steadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void wipe(std::string& secret) {
    // clear() alone would leave the characters in the buffer.
    if (!secret.empty()) OPENSSL_cleanse(&secret[0], secret.size());
    secret.clear();
}

}  // namespace

std::shared_ptr<PendingPasswordCheck> PendingPasswordCheck::start(vnhttpd::page_request* req, const std::string& login,
                                                                  std::string& password) {
    const char* remote = vnhttpd::page_get_env(req, "REMOTE_ADDR");
    const std::string address = remote ? remote : "";
    {
        std::lock_guard<std::mutex> guard(throttleLock());
        if (!throttle().begin(address, steadySeconds())) {
            wipe(password);
            return nullptr;
        }
    }
    std::shared_ptr<PendingPasswordCheck> check(new PendingPasswordCheck);
    check->login = login;
    check->address = address;
    check->wakeUp.conn = req->conn;
    check->password.swap(password);
    try {
        std::thread([check] { check->run(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the check runs here, as it would have to without threads.
        check->abandoned = true;
        // With abandoned set, run() wakes nobody; the caller's first done() already finds the
        // check finished.
        check->run();
    }
    return check;
}

void PendingPasswordCheck::run() {
    std::string password;
    {
        std::lock_guard<std::mutex> guard(lock);
        password.swap(this->password);
    }
    bool accepted = false;
    std::exception_ptr failed;
    try {
        // No lock is held here, so done() and abandon() never wait for PAM.
        accepted = pamAuthenticate(login.c_str(), password.c_str());
    } catch (...) {
        failed = std::current_exception();
    }
    wipe(password);
    {
        std::lock_guard<std::mutex> guard(throttleLock());
        // Counted before finished is set; an exception from PAM counts as not accepted.
        throttle().finish(address, accepted, steadySeconds());
    }
    std::lock_guard<std::mutex> guard(lock);
    finished = true;
    result = accepted;
    failure = failed;
    // The connection lives until the serving thread has abandoned the check under this lock.
    if (!abandoned) vnhttpd::server_wake_connection(&wakeUp);
}

bool PendingPasswordCheck::done() {
    std::lock_guard<std::mutex> guard(lock);
    return finished;
}

bool PendingPasswordCheck::accepted() {
    std::lock_guard<std::mutex> guard(lock);
    if (failure) std::rethrow_exception(failure);
    return result;
}

void PendingPasswordCheck::abandon() {
    std::lock_guard<std::mutex> guard(lock);
    abandoned = true;
}
