// The send path and the transports' owner: every command goes out through
// the send path, which holds the transports; the transports' raw writes and
// trace lines are passed on to it, and the traffic monitor's lines go to the
// monitor window.
#include "mainwindow/SecondaryWindows.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {

void TfmMain::SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) {
    FSendPath.SendCommand(cmd, noMerge, framed);
}

void TfmMain::SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) {
    FSendPath.SendMute(cmd, noMerge, framed);
}

void TfmMain::SetLinkTimeout(int ms) { FSendPath.SetLinkTimeout(ms); }

void TfmMain::UsbWriteReport(const std::uint8_t* bytes, std::size_t length) { FSendPath.UsbWriteReport(bytes, length); }

void TfmMain::NetWrite(const std::uint8_t* bytes, std::size_t length) { FSendPath.NetWrite(bytes, length); }

void TfmMain::TraceComWrite(const std::uint8_t* bytes, std::size_t length) { FSendPath.TraceComWrite(bytes, length); }

void TfmMain::TraceComRead(const std::uint8_t* bytes, std::size_t length) { FSendPath.TraceComRead(bytes, length); }

bool TfmMain::IsVisible() const { return FWindows != nullptr && FWindows->IsTrafficMonitorVisible(); }

void TfmMain::AddLine(const std::string& line) {
    if (FWindows != nullptr) FWindows->AddTrafficLine(QString::fromStdString(line));
}

}  // namespace qv8
