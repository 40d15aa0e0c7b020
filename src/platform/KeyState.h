#pragma once

namespace qv8 {

// Whether a key or mouse button (a virtual-key number) is held down now, as
// far as the application has seen: Shift, Ctrl and Alt (also their left and
// right variants) from the keyboard modifiers, the three mouse buttons from
// the buttons held. Other keys answer false: a Linux desktop does not let an
// application poll the keyboard. Tests put another answer in force with
// TKeyStateOverride.
class TKeyState {
public:
    virtual ~TKeyState() = default;
    virtual bool IsKeyDown(int virtualKey) const;
};

const TKeyState& KeyState();

inline bool IsKeyDown(int virtualKey) { return KeyState().IsKeyDown(virtualKey); }

class TKeyStateOverride {
public:
    explicit TKeyStateOverride(const TKeyState& state);
    ~TKeyStateOverride();
    TKeyStateOverride(const TKeyStateOverride&) = delete;
    TKeyStateOverride& operator=(const TKeyStateOverride&) = delete;

private:
    const TKeyState* FPrevious;
};

}  // namespace qv8
