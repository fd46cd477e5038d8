#pragma once
// A thread of its own that runs the jobs handed to it one at a time: work
// that goes on while the calling thread does other work.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Worker {
  public:
    Worker() : thread_([this] { run(); }) {}
    // Finishes the job in hand first.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Hands over a job once the one before it has run.
    void give(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !job_; });
        job_ = std::move(job);
        changed_.notify_all();
    }
    // Returns once the job handed over last has run.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !job_; });
    }

  private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return job_ || ending_; });
            if (!job_) return;
            lock.unlock();
            job_();
            lock.lock();
            job_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool ending_ = false;
    std::thread thread_; // last: it starts running once the rest is made
};
