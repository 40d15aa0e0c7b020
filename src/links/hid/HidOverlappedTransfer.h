#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>

#include "links/hid/HidBackend.h"

namespace qv8 {

class GuiThread;

// Called on the GUI thread when an overlapped transfer ends: 0 and the byte
// count on success, else the errno and 0.
using THidCompletionRoutine = std::function<void(std::uint32_t errorCode, std::uint32_t bytesTransferred)>;

// One direction's overlapped transfer: the read or write runs on a worker of
// its own and its completion routine is posted to the GUI thread. One transfer
// is pending at a time; the caller's buffer must live until the routine ran
// or the transfer was cancelled.
class HidOverlappedTransfer {
public:
    explicit HidOverlappedTransfer(GuiThread& gui) : FGui(gui) {}
    ~HidOverlappedTransfer() { Cancel(); }
    HidOverlappedTransfer(const HidOverlappedTransfer&) = delete;
    HidOverlappedTransfer& operator=(const HidOverlappedTransfer&) = delete;

    // False while another transfer is pending.
    bool StartRead(std::shared_ptr<HidDeviceHandle> handle, std::span<std::uint8_t> report,
                   THidCompletionRoutine callBack);
    bool StartWrite(std::shared_ptr<HidDeviceHandle> handle, std::span<const std::uint8_t> report,
                    THidCompletionRoutine callBack);
    // Stops a pending transfer and waits for its worker; its routine is not
    // called. True when one was pending.
    bool Cancel();
    bool Pending() const { return FPending; }
    // The byte count of the last finished transfer; 0 while one is pending or
    // when it failed.
    std::uint32_t LastResult() const { return FPending ? 0 : FLastResult.load(); }

private:
    bool Start(std::function<HidIoResult(std::stop_token)> transfer, THidCompletionRoutine callBack);

    GuiThread& FGui;
    std::atomic<bool> FPending{false};
    std::atomic<std::uint32_t> FLastResult{0};
    std::jthread FWorker;
};

}  // namespace qv8
