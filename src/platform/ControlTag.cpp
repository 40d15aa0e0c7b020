/*
 * Stores the tag through Qt's property system; an object without one reads as 0.
 */
#include "qv8/platform/ControlTag.h"

#include <QVariant>

namespace qv8 {

namespace {
constexpr const char* kTagProperty = "Tag";
}

int TagOf(const QObject& control) { return control.property(kTagProperty).toInt(); }

void SetTagOf(QObject& control, int tag) { control.setProperty(kTagProperty, tag); }

}  // namespace qv8
