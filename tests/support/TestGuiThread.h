#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "links/GuiThread.h"

namespace qv8::test {

// A GUI thread of its own for tests: runs posted and synchronous tasks in
// order and calls watchers of readable descriptors, as Qt's loop with its
// socket notifiers would.
class TestGuiThread : public GuiThread {
public:
    TestGuiThread() : FWakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        FThread = std::thread([this] { Loop(); });
    }
    ~TestGuiThread() override {
        {
            std::lock_guard lock(FMutex);
            FStopping = true;
        }
        Wake();
        FThread.join();
        ::close(FWakeFd);
    }
    TestGuiThread(const TestGuiThread&) = delete;
    TestGuiThread& operator=(const TestGuiThread&) = delete;

    bool InvokeSync(std::function<void()> fn, std::stop_token stop) override {
        if (IsGuiThread()) {
            fn();
            return true;
        }
        auto task = std::make_shared<Task>(Task{std::move(fn)});
        std::unique_lock lock(FMutex);
        if (FStopping) return false;
        FTasks.push_back(task);
        Wake();
        if (FDone.wait(lock, stop, [&] { return task->state == Task::State::Done; })) return true;
        if (task->state == Task::State::Queued) {
            task->state = Task::State::Cancelled;
            return false;
        }
        // Already running: it uses the caller's data, so wait for its end.
        FDone.wait(lock, [&] { return task->state == Task::State::Done; });
        return true;
    }

    void Post(std::function<void()> fn) override {
        std::lock_guard lock(FMutex);
        if (FStopping) return;
        FTasks.push_back(std::make_shared<Task>(Task{std::move(fn)}));
        Wake();
    }

    // Runs fn on the GUI thread and waits for it.
    void Run(std::function<void()> fn) { InvokeSync(std::move(fn), {}); }
    // Waits until everything posted so far has run.
    void Drain() { Run([] {}); }

    // Calls onReadable on the GUI thread while fd is readable, until it returns false.
    void Watch(int fd, std::function<bool()> onReadable) {
        Run([&] { FWatches[fd] = std::move(onReadable); });
    }
    void Unwatch(int fd) {
        Run([&] {
            FWatches.erase(fd);
            FPaused.erase(fd);
            FWriteWatches.erase(fd);
        });
    }
    // Calls onWritable on the GUI thread while fd is writable, until it
    // returns false, as a write notifier does while it is enabled.
    void WatchWritable(int fd, std::function<bool()> onWritable) {
        Run([&] { FWriteWatches[fd] = std::move(onWritable); });
    }
    // Leaves a watched fd out (paused) or takes it in again, as a socket
    // notifier is disabled and enabled.
    void PauseWatch(int fd, bool paused) {
        Run([&] {
            if (paused) {
                FPaused.insert(fd);
            } else {
                FPaused.erase(fd);
            }
        });
    }

    bool IsGuiThread() const { return std::this_thread::get_id() == FThread.get_id(); }

private:
    struct Task {
        enum class State { Queued, Running, Done, Cancelled };
        std::function<void()> fn;
        State state = State::Queued;
    };

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(FWakeFd, &one, sizeof one);
    }

    void Loop() {
        for (;;) {
            std::vector<pollfd> fds{{FWakeFd, POLLIN, 0}};
            for (const auto& [fd, fn] : FWatches) {
                if (FPaused.count(fd) == 0) fds.push_back({fd, POLLIN, 0});
            }
            const std::size_t firstWrite = fds.size();
            for (const auto& [fd, fn] : FWriteWatches) fds.push_back({fd, POLLOUT, 0});
            ::poll(fds.data(), fds.size(), -1);
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(FWakeFd, &count, sizeof count);
            if (!RunTasks()) return;
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                const bool write = i >= firstWrite;
                auto& watches = write ? FWriteWatches : FWatches;
                auto it = watches.find(fds[i].fd);
                if (it == watches.end() || (!write && FPaused.count(fds[i].fd) != 0)) continue;
                // A descriptor closed under the watch is no longer watched.
                if ((fds[i].revents & POLLNVAL) != 0 || !it->second()) watches.erase(fds[i].fd);
            }
        }
    }

    // False once stopping.
    bool RunTasks() {
        std::unique_lock lock(FMutex);
        while (!FTasks.empty()) {
            std::shared_ptr<Task> task = FTasks.front();
            FTasks.pop_front();
            if (task->state == Task::State::Cancelled) continue;
            task->state = Task::State::Running;
            lock.unlock();
            task->fn();
            lock.lock();
            task->state = Task::State::Done;
            FDone.notify_all();
        }
        if (!FStopping) return true;
        return false;
    }

    int FWakeFd;
    std::mutex FMutex;
    std::condition_variable_any FDone;
    std::deque<std::shared_ptr<Task>> FTasks;
    bool FStopping = false;
    std::map<int, std::function<bool()>> FWatches;  // GUI thread only
    std::map<int, std::function<bool()>> FWriteWatches;  // GUI thread only
    std::set<int> FPaused;                          // GUI thread only
    std::thread FThread;
};

// A GUI thread for single-threaded tests: synchronous tasks run at once on
// the caller, posted ones wait for RunPosted.
class ManualGuiThread : public GuiThread {
public:
    bool InvokeSync(std::function<void()> fn, std::stop_token stop) override {
        if (stop.stop_requested()) return false;
        fn();
        return true;
    }
    void Post(std::function<void()> fn) override { FPosted.push_back(std::move(fn)); }
    void RunPosted() {
        while (!FPosted.empty()) {
            auto fn = std::move(FPosted.front());
            FPosted.pop_front();
            fn();
        }
    }
    std::size_t PostedCount() const { return FPosted.size(); }

private:
    std::deque<std::function<void()>> FPosted;
};

// Timers on a virtual clock: they fire only when the test advances it.
class ManualTimerFactory : public TimerFactory {
public:
    using Ms = std::chrono::milliseconds;

    std::unique_ptr<Timer> CreateTimer(Ms interval, std::function<void()> onTick) override {
        auto timer = std::make_unique<ManualTimer>(*this, interval, std::move(onTick));
        FTimers.push_back(timer.get());
        return timer;
    }

    Ms Now() const { return FNow; }
    // The earliest time an active timer falls due.
    std::optional<Ms> NextDue() const {
        std::optional<Ms> next;
        for (const ManualTimer* t : FTimers) {
            if (t->active && (!next || t->due < *next)) next = t->due;
        }
        return next;
    }
    // Moves the clock to to, firing each timer as it falls due (repeating ones again).
    void AdvanceTo(Ms to) {
        while (auto due = NextDue()) {
            if (*due > to) break;
            FNow = *due;
            for (ManualTimer* t : std::vector<ManualTimer*>(FTimers)) {
                if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end()) continue;
                if (!t->active || t->due != FNow) continue;
                t->due = FNow + t->interval;
                t->onTick();
            }
        }
        FNow = std::max(FNow, to);
    }
    void Advance(Ms by) { AdvanceTo(FNow + by); }
    std::size_t TimerCount() const { return FTimers.size(); }

private:
    struct ManualTimer : Timer {
        ManualTimer(ManualTimerFactory& f, Ms i, std::function<void()> tick) : factory(f), interval(i), onTick(std::move(tick)) {}
        ~ManualTimer() override { std::erase(factory.FTimers, this); }
        void Start() override {
            active = true;
            due = factory.FNow + interval;
        }
        void Stop() override { active = false; }
        bool IsActive() const override { return active; }
        void SetInterval(Ms i) override {
            interval = i;
            if (active) Start();
        }

        ManualTimerFactory& factory;
        Ms interval;
        std::function<void()> onTick;
        bool active = false;
        Ms due{0};
    };

    Ms FNow{0};
    std::vector<ManualTimer*> FTimers;
};

}  // namespace qv8::test
