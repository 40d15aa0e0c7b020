#include "platform/MouseCapture.h"

#include <QWidget>

namespace qv8 {
namespace {

TMouseCapture* gCapture = nullptr;

}  // namespace

void TMouseCapture::SetCapture(QWidget* widget) {
    if (FHolder != nullptr && FHolder != widget) FHolder->releaseMouse();
    FHolder = widget;
    if (widget != nullptr) widget->grabMouse();
}

void TMouseCapture::ReleaseCapture(QWidget* widget) {
    if (widget == nullptr || widget != FHolder) return;
    widget->releaseMouse();
    FHolder = nullptr;
}

TMouseCapture& MouseCapture() {
    static TMouseCapture desktop;
    return gCapture ? *gCapture : desktop;
}

TMouseCaptureOverride::TMouseCaptureOverride(TMouseCapture& capture) : FPrevious(gCapture) { gCapture = &capture; }

TMouseCaptureOverride::~TMouseCaptureOverride() { gCapture = FPrevious; }

}  // namespace qv8
