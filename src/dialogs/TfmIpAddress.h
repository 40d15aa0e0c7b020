#pragma once

#include <QDialog>

#include <array>

#include "links/NetworkAddress.h"

class QLineEdit;

namespace qv8 {

class TfmMain;
class TPbBmpButton;

// The two network address windows: "Set Connect IP Address" sets the
// address the editor connects to, "Change Unit IP Address" also makes the
// device change its own. Four octet fields, OK applies and closes. The
// window has no Cancel: Esc and the close button close it and apply nothing,
// as a user dismissing an address window expects (OK stays the only way to
// change the address or the device).
class TfmIpAddress : public QDialog, private NetworkAddressHost {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 402;
    static constexpr int kClientHeight = 165;

    TfmIpAddress(TfmMain& main, AddressWindow window, QWidget* parent);

    QLineEdit* Field(int index) const { return FFields.at(static_cast<std::size_t>(index)); }
    void PressOk();
    // The four fields: enabled on the window colour, or disabled on silver.
    void SetFieldsEnabled(bool enabled);
    // Leaving a field or Enter in it: an octet above 255 becomes 255.
    void CheckField(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    LanAddress GetLanAddress() const override;
    void SetLanAddress(LanAddress address) override;
    void SetLanAuto(int automatic) override;
    void RepointClientSocket(const std::string& ipv4) override;
    void ShowConversionError(const std::string& message) override;

    TfmMain& FMain;
    AddressWindow FWindow;
    std::array<QLineEdit*, 4> FFields{};
    TPbBmpButton* FOk = nullptr;
};

}  // namespace qv8
