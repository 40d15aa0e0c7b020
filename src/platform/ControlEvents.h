#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "platform/VirtualKeys.h"

namespace qv8 {

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The event handlers a control fires, each with the control as sender.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent = std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(QObject* sender, TShiftState shift, int x, int y)>;
// Key is a virtual-key number; a handler may change it (0 swallows the key).
using TKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;

}  // namespace qv8
