/*
 * Turns a descriptor's read readiness into callback calls; a false result disables the notifier,
 * and no code here enables it again.
 */
#include "mainwindow/DescriptorWatch.h"

#include <utility>

namespace qv8 {

DescriptorWatch::DescriptorWatch(int fd, std::function<bool()> onReadable)
    : FNotifier(fd, QSocketNotifier::Read), FOnReadable(std::move(onReadable)) {
    QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] { OnActivated(); });
}

void DescriptorWatch::OnActivated() {
    if (!FOnReadable()) FNotifier.setEnabled(false);
}

}  // namespace qv8
