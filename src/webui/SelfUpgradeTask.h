#ifndef VN_WEBUI_SELFUPGRADETASK_H
#define VN_WEBUI_SELFUPGRADETASK_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// The preparation of a newer installer executable in web mode, on a thread of its own, so the
// command loop keeps answering. The loop only reads the state and, in state 2, the texts.
//
// The record is shared by the loop and the thread: the loop may replace or drop it while the
// thread still runs (a transfer that hangs), and the thread writes into it when it ends.
class SelfUpgradeTask {
public:
    enum State { preparing = 0, ready = 1, failed = 2 };

    explicit SelfUpgradeTask(const std::string& source);
    SelfUpgradeTask(const SelfUpgradeTask&) = delete;
    SelfUpgradeTask& operator=(const SelfUpgradeTask&) = delete;

    // Published last, with release ordering: once a load (acquire) sees 2, the texts are
    // complete.
    std::atomic<int> state;
    // The source location, copied when the task starts.
    const std::string source;
    // error::text and error::className of the failure (state 2).
    std::string errorText;
    std::string errorClass;
    // Detached at once: nobody waits for the download.
    std::thread thread;
};

// The thread body: SelfUpgrade::download(source), then state 1; an `error` is logged at level
// 2 ("Error: " + text) and kept with its class, anything else as "Unexpected exception caught"
// of class "internal"; state 2 then.
struct bg_self_upgrade_task {
    std::shared_ptr<SelfUpgradeTask> task;
    void operator()() const;
};

// Makes a fresh record for `source` in `current` (an older one is dropped there, its thread
// not waited for) and starts its thread.
void startSelfUpgradeTask(std::shared_ptr<SelfUpgradeTask>& current, const std::string& source);

#endif
