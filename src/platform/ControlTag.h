#pragma once

#include <QObject>

namespace qv8 {

// Every control carries a readable and writable integer Tag; shared event
// handlers take their channel or row from the sender's tag. A class that
// declares a Tag property answers through it; any other object keeps the tag
// as a dynamic property of the same name, so one call serves every control.
int TagOf(const QObject& control);
void SetTagOf(QObject& control, int tag);

}  // namespace qv8
