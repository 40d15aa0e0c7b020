/*
 * Builds a window of four octet fields, fills them from the main window's LAN address at each
 * show, and on OK hands their texts to ApplyAddressWindow. The dialog passes itself as that
 * function's host: the private overrides at the end forward address, automatic flag and socket
 * changes to the main window and show conversion errors in a message box. Both kinds of window
 * share all of this and differ in object name, title and the FWindow value passed on.
 */
#include "dialogs/TfmIpAddress.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "dialogs/FixedDialogFrame.h"
#include "mainwindow/ButtonFaces.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/CaptionFit.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace qv8 {

TfmIpAddress::TfmIpAddress(TfmMain& main, AddressWindow window, QWidget* parent)
    : QDialog(parent), FMain(main), FWindow(window) {
    setObjectName(window == AddressWindow::ConnectAddress ? QStringLiteral("fmNetworkSetup")
                                                          : QStringLiteral("fmChangeIp"));
    FixedDialogFrame::Apply(*this, FixedDialogFrame::Buttons::Close);
    setFixedSize(kClientWidth, kClientHeight);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("gbIpSetting"));
    group->setGeometry(30, 16, 339, 92);
    auto* title = new QLabel(group);
    title->setObjectName(QStringLiteral("lTitle"));
    title->setGeometry(22, 37, 104, 20);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(16);
    title->setFont(bold);
    // Fields are 42 wide and 48 apart, which leaves 6 pixels for a dot. Field 0 ends at 127 + 42 =
    // 169 and its dot starts at 168, so a change to these positions needs the same change in the
    // dot formula below.
    constexpr int kLefts[4] = {127, 175, 223, 271};
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(group);
        field->setObjectName(QStringLiteral("edIp%1").arg(i + 1));
        field->setGeometry(kLefts[i], 34, 42, 27);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setFont(bold);
        // Zero digits are accepted on purpose: a line edit does not report editingFinished while
        // its validator rejects the text, so a cleared field would otherwise skip CheckField.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
        connect(field, &QLineEdit::editingFinished, this, [this, i] { CheckField(i); });
        FFields[static_cast<std::size_t>(i)] = field;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), group);
            dot->setObjectName(QStringLiteral("Label%1").arg(i + 1));
            dot->setGeometry(168 + 48 * i, 40, 6, 16);
        }
    }
    FOk = new TPbBmpButton(this);
    FOk->setObjectName(QStringLiteral("btnOK"));
    FOk->setGeometry(157, 118, 90, 32);
    ButtonFaces::Apply(*FOk);
    FOk->SetOnClick([this](QObject*) { PressOk(); });
}

void TfmIpAddress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(FMain.GetText(FWindow == AddressWindow::ConnectAddress ? QStringLiteral("SID_LINK_IP")
                                                                          : QStringLiteral("SID_CHANGE_IP")));
    findChild<QLabel*>(QStringLiteral("lTitle"))->setText(FMain.GetText(QStringLiteral("SID_IP_ADDRESS")));
    FOk->SetCaption(FMain.GetText(QStringLiteral("SID_EXIT_OK")));
    // Read again at each show, so digits left over from a dismissed window are replaced by the
    // current address.
    const Octets octets = AddressOctets(FMain.GetLanAddress());
    for (std::size_t i = 0; i < 4; ++i) FFields[i]->setText(QString::number(octets[i]));
}

void TfmIpAddress::SetFieldsEnabled(bool enabled) {
    for (QLineEdit* field : FFields) {
        field->setEnabled(enabled);
        QPalette palette = field->palette();
        const QColor base = enabled ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0);
        // A disabled widget paints from the Disabled group, so setting the active colours alone
        // would not give the silver look.
        palette.setColor(QPalette::Active, QPalette::Base, base);
        palette.setColor(QPalette::Inactive, QPalette::Base, base);
        palette.setColor(QPalette::Disabled, QPalette::Base, base);
        field->setPalette(palette);
    }
}

void TfmIpAddress::CheckField(int index) {
    QLineEdit* field = Field(index);
    const FieldCheck check = CheckAddressField(field->text().toStdString());
    // On an error the text stays as typed and the replacement step is skipped.
    if (check.error) {
        ShowConversionError(*check.error);
        return;
    }
    if (check.replacement) {
        // setText does not raise editingFinished, so the correction cannot call CheckField again.
        field->setText(QString::fromStdString(*check.replacement));
        field->selectAll();
    }
}

void TfmIpAddress::PressOk() {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < 4; ++i) texts[i] = FFields[i]->text().toStdString();
    // The window closes only when the apply call returns true; otherwise it stays open with the
    // typed texts.
    if (ApplyAddressWindow(FWindow, texts, *this, FMain)) accept();
}

LanAddress TfmIpAddress::GetLanAddress() const { return FMain.GetLanAddress(); }
void TfmIpAddress::SetLanAddress(LanAddress address) { FMain.SetLanAddress(address); }
void TfmIpAddress::SetLanAuto(int automatic) { FMain.SetLanAuto(automatic); }
void TfmIpAddress::RepointClientSocket(const std::string& ipv4) { FMain.RepointClientSocket(ipv4); }

void TfmIpAddress::ShowConversionError(const std::string& message) {
    // open() returns at once, so the box must live on the heap and delete itself when closed; a
    // local one would be destroyed before the user saw it.
    auto* box = new TMessageBox(QMessageBox::Critical, windowTitle(), QString::fromStdString(message),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ConversionMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace qv8
