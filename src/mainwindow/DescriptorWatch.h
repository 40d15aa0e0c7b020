#pragma once

#include <QSocketNotifier>

#include <functional>

namespace qv8 {

// Calls onReadable on the GUI thread whenever a file descriptor is readable,
// until it returns false (the descriptor has closed or is done with); then
// the watch stops. Delete the watch before the descriptor is closed, or let
// onReadable return false when it closes it. onReadable must not delete the
// watch (its notifier is on the stack): a queued call can.
class DescriptorWatch {
public:
    DescriptorWatch(int fd, std::function<bool()> onReadable);
    ~DescriptorWatch() = default;
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

    bool IsWatching() const { return FNotifier.isEnabled(); }
    int Fd() const { return static_cast<int>(FNotifier.socket()); }

private:
    void OnActivated();

    QSocketNotifier FNotifier;
    std::function<bool()> FOnReadable;
};

}  // namespace qv8
