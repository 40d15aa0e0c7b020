#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "qv8/platform/VirtualKeys.h"

class QKeyEvent;

namespace qv8 {

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The button a Qt mouse event names; any other button counts as the left.
TMouseButton MouseButtonOf(Qt::MouseButton button);

// The event handlers a control fires, each with the control as sender.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent = std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(QObject* sender, TShiftState shift, int x, int y)>;
// Key is a virtual-key number; a handler may change it (0 swallows the key).
using TKeyEvent = std::function<void(QObject* sender, int& key, TShiftState shift)>;

// Fires handler (when set) with the event's virtual key and shift state;
// returns the key as the handler left it, 0 when the handler freed sender.
int FireKeyEvent(const TKeyEvent& handler, QObject* sender, const QKeyEvent& event);

// Qt reports a held key as repeated release and press pairs; the classic
// platform repeats only the press, so such a release is no release of the
// key.
bool IsHeldKeyRelease(const QKeyEvent& event);

}  // namespace qv8
