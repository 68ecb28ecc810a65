/*
 * Fetches the newer installer on a detached thread and reports through one atomic state.
 * startSelfUpgradeTask() gives the thread its own reference to the record, so replacing the
 * caller's pointer cannot free it under a running download; on failure the thread fills the texts
 * first and stores the state last.
 */
#include "SelfUpgradeTask.h"

#include "../common/Log.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "../updates/SelfUpgrade.h"

SelfUpgradeTask::SelfUpgradeTask(const std::string& source_) : state(preparing), source(source_) {}

void bg_self_upgrade_task::operator()() const {
    SelfUpgradeTask& record = *task;
    try {
        SelfUpgrade::download(record.source);
        record.state.store(SelfUpgradeTask::ready, std::memory_order_release);
        return;
    } catch (const error& e) {
        const std::string text = e.text();
        Log(2) << "Error: " << text << (!text.empty() && text.back() == '\n' ? "" : "\n");
        record.errorText = text;
        record.errorClass = e.className();
    } catch (...) {
        // The loop must not wait for ever on a task that died of something else.
        Log(2) << "Error: Unexpected exception caught" << std::endl;
        record.errorText = "Unexpected exception caught";
        record.errorClass = "internal";
    }
    record.state.store(SelfUpgradeTask::failed, std::memory_order_release);
}

void startSelfUpgradeTask(std::shared_ptr<SelfUpgradeTask>& current, const std::string& source) {
    std::shared_ptr<SelfUpgradeTask> task = std::make_shared<SelfUpgradeTask>(source);
    withTerminationSignalsBlocked([&] { task->thread = std::thread(bg_self_upgrade_task{task}); });
    // Must come before the record can be destroyed: a std::thread still joinable then ends the
    // process.
    task->thread.detach();
    current = task;
}
