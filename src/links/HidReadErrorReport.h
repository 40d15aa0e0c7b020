#pragma once

#include <optional>
#include <string>

namespace qv8 {

// Read errors of the held HID device as the user hears of them: a device
// that fails every read would otherwise raise one message box per read
// attempt, without end. One message per episode: the first failure after a
// good read (or since the device was taken) is told, the rest of the episode
// is not; the next good read ends the episode. The window shows the message
// through a queued call, never inside the read thread's hand-over.
class HidReadErrorReport {
public:
    // A read failed with the system error code: the message to show
    // ("READ ERROR: " and the system's text), or nothing within an episode.
    std::optional<std::string> OnReadError(int systemError);
    // A read succeeded, or a new device was taken: the episode is over.
    void OnReadSucceeded() { FInEpisode = false; }
    bool InEpisode() const { return FInEpisode; }

private:
    bool FInEpisode = false;
};

}  // namespace qv8
