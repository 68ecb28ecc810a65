#ifndef VN_COMMON_PRODUCERTHREAD_H
#define VN_COMMON_PRODUCERTHREAD_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Items made on a thread of their own and taken, in order, on the thread that owns this: the
// two stages of a pipeline run side by side. The producer runs at most `capacity` items ahead
// and waits there, so memory holds a bounded part of the stream. Whatever the producer throws
// reaches the consumer after the items pushed before it.
//
// A consumer that stops early (destroys this, e.g. while an error leaves) makes the producer's
// waiting or next push answer false; the producer is to return then, and the destructor waits
// for its thread to end. Items not taken are destroyed with this.
template <typename T>
class ProducerThread {
public:
    // Hands one item over; false when the consumer has stopped.
    using Push = std::function<bool(T&&)>;

    ProducerThread(size_t capacity, std::function<void(const Push&)> produce) : capacity(capacity ? capacity : 1) {
        thread = std::thread([this, produce]() {
            std::exception_ptr failure;
            try {
                produce([this](T&& item) { return push(std::move(item)); });
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
            this->failure = failure;
            notEmpty.notify_one();
        });
    }

    ~ProducerThread() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
            notFull.notify_one();
        }
        thread.join();
    }

    ProducerThread(const ProducerThread&) = delete;
    ProducerThread& operator=(const ProducerThread&) = delete;

    // The next item into `item`; false after the last. When the producer failed, its error is
    // raised in place of the end (once).
    bool pop(T& item) {
        std::unique_lock<std::mutex> lock(mutex);
        notEmpty.wait(lock, [this]() { return !items.empty() || ended; });
        if (!items.empty()) {
            item = std::move(items.front());
            items.pop_front();
            notFull.notify_one();
            return true;
        }
        if (failure) {
            std::exception_ptr raised = failure;
            failure = nullptr;
            std::rethrow_exception(raised);
        }
        return false;
    }

private:
    bool push(T&& item) {
        std::unique_lock<std::mutex> lock(mutex);
        notFull.wait(lock, [this]() { return items.size() < capacity || stopped; });
        if (stopped) return false;
        items.push_back(std::move(item));
        notEmpty.notify_one();
        return true;
    }

    const size_t capacity;
    std::mutex mutex;
    std::condition_variable notEmpty;
    std::condition_variable notFull;
    std::deque<T> items;
    bool ended = false;    // the producer returned or threw
    bool stopped = false;  // the consumer wants no more
    std::exception_ptr failure;
    std::thread thread;  // last: started once the members above exist
};

#endif
