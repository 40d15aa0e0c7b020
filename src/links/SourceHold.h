#pragma once

#include <functional>
#include <utility>

namespace qv8 {

// A source of received bytes (the client socket, the HID reader) as the
// send path holds it back while its transport has no room. The handler
// stops the source (true) or lets it go on (false). GUI thread only.
class SourceHold {
public:
    using Handler = std::function<void(bool hold)>;

    void SetHandler(Handler handler) { FHandler = std::move(handler); }
    bool IsHeld() const { return FHeld; }
    // Also when held already: a source that pushed anyway is stopped again.
    void Hold() {
        FHeld = true;
        if (FHandler) FHandler(true);
    }
    void Release() {
        if (!FHeld) return;
        FHeld = false;
        if (FHandler) FHandler(false);
    }

private:
    Handler FHandler;
    bool FHeld = false;
};

}  // namespace qv8
