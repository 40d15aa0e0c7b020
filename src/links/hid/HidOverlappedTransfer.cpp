/*
 * Runs a read or write on a worker thread and hands its result to the GUI thread. StartRead and
 * StartWrite wrap the device call in a function for Start, which launches it; FPending marks the
 * transfer as running until the worker finishes or Cancel has joined it. Start and Cancel use
 * FWorker without a lock, so both need to be called from one thread.
 */
#include "links/hid/HidOverlappedTransfer.h"

#include <algorithm>
#include <limits>

#include "links/GuiThread.h"

namespace qv8 {

bool HidOverlappedTransfer::StartRead(std::shared_ptr<HidDeviceHandle> handle, std::span<std::uint8_t> report,
                                      THidCompletionRoutine callBack) {
    return Start([handle, report](std::stop_token stop) { return handle->Read(report, std::chrono::milliseconds(-1), stop); },
                 std::move(callBack));
}

bool HidOverlappedTransfer::StartWrite(std::shared_ptr<HidDeviceHandle> handle, std::span<const std::uint8_t> report,
                                       THidCompletionRoutine callBack) {
    return Start([handle, report](std::stop_token) { return handle->Write(report); }, std::move(callBack));
}

bool HidOverlappedTransfer::Start(std::function<HidIoResult(std::stop_token)> transfer,
                                  THidCompletionRoutine callBack) {
    if (FPending) return false;
    if (FWorker.joinable()) FWorker.join();  // the last one has finished
    FPending = true;
    FWorker = std::jthread([this, transfer = std::move(transfer), callBack = std::move(callBack)](std::stop_token stop) {
        const HidIoResult result = transfer(stop);
        // A stopped worker leaves FPending set and posts nothing; Cancel clears the flag after the
        // join.
        if (result.kind == HidIoResult::Kind::Stopped || stop.stop_requested()) return;
        const auto count = static_cast<std::uint32_t>(
            std::min<std::size_t>(result.count, std::numeric_limits<std::uint32_t>::max()));
        const auto error = static_cast<std::uint32_t>(result.Ok() ? 0 : result.error);
        // Stored before FPending falls, so that LastResult can't pair a finished transfer with the
        // count of the one before.
        FLastResult = result.Ok() ? count : 0;
        FPending = false;
        if (callBack) FGui.Post([callBack, error, count] { callBack(error, count); });
    });
    return true;
}

bool HidOverlappedTransfer::Cancel() {
    const bool wasPending = FPending;
    FWorker.request_stop();
    if (FWorker.joinable()) FWorker.join();
    FPending = false;
    return wasPending;
}

}  // namespace qv8
