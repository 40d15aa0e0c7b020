#include "mainwindow/PageParts.h"

#include <cstdio>

#include "controls/TMyPEQGain.h"
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/ValueControls.h"
#include "platform/StdContainers.h"
#include "platform/StdLabel.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "widgets/panels/PbBmpBtn.h"
#include "widgets/panels/PbCmboBx.h"
#include "widgets/panels/PbGroupBox.h"
#include "widgets/panels/PbLabel.h"

namespace qv8::PageParts {

namespace style = MainWindowStyle;
using F = ControlFactory;

namespace {

QString Printf(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// The slope box's items: the slope byte is the item index + 1.
const char* const kSlopeItems[10] = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12",
                                     "BW -18", "BL -18", "BW -24", "BL -24", "LK -24"};

}  // namespace

QString Suffix(int page) {
    return page < 2 ? QStringLiteral("In") + QChar(u'A' + page) : QStringLiteral("Out") + QChar(u'1' + page - 2);
}

QByteArray NameOf(const char* prefix, const QString& suffix) {
    return QByteArray(prefix) + suffix.toLatin1();
}

TPbGroupBox* ParamGroup(QWidget* grpMain, const char* name) {
    auto* group = F::Group(grpMain, name, {20, 268, 1072, 285}, style::kParamGroup);
    group->setVisible(false);
    return group;
}

int PlaceStrip(QWidget* parent, const Strip& s, int left, int top, int width, int sliderHeight) {
    if (s.label != nullptr) F::Label(parent, s.label, {left, top, width, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Slider(parent, s.slider, {left + width / 2 - 12, top + 20, 24, sliderHeight}, s.tag, s.min, s.max, s.position,
              s.pageSize);
    const int readoutTop = top + 24 + sliderHeight;
    if (s.readout != nullptr) F::Readout(parent, s.readout, {left + 2, readoutTop, width - 4, 20}, s.tag, s.readoutText);
    return readoutTop + 20;
}

void EqSection(QWidget* parent, int page, int rows, int left, int width, int scrollRange) {
    const QString sfx = Suffix(page);
    F::Label(parent, NameOf("lbEq", sfx).constData(), {left, 4, width, 16}, {}, Qt::AlignLeft, style::kAccent, 8);
    TMyPEQGain* panel = nullptr;
    if (scrollRange > 0) {
        auto* box = F::ScrollBox(parent, NameOf("scbPeq", sfx).constData(), {left, 22, width, 256}, page);
        box->SetClientSize(width - 18, scrollRange);
        panel = F::EqPanel(box->Client(), NameOf("peqPeq", sfx).constData(), {0, 0, width - 18, scrollRange}, page,
                           rows);
    } else {
        panel = F::EqPanel(parent, NameOf("peqPeq", sfx).constData(), {left, 22, width, rows * 30 + 40}, page, rows);
    }
    panel->RePaint();
    for (int band = 1; band <= rows; ++band) {
        const QByteArray name = "bmbEq" + QByteArray::number(band) + sfx.toLatin1();
        const QRect number = panel->NumberLabel(band - 1)->geometry();
        F::Button(panel, name.constData(), {number.left() - 4, number.center().y() - 10, 24, 20}, band - 1, page + 1,
                  false, QString::number(band));
    }
}

void BandEditor(QWidget* parent, int page, int left) {
    const QString sfx = Suffix(page);
    const bool labels = page == 5;  // the effect page shows its values in labels
    if (!labels) F::Label(parent, NameOf("lbEqParam", sfx).constData(), {left, 4, 180, 16}, {}, Qt::AlignLeft, style::kAccent);
    struct Column {
        const char* kind;
        int max;
        int position;
        QString text;
    };
    const Column columns[3] = {{"Freq", 300, 170, FrequencyText(170)},
                               {"Bw", 100, 35, QText(35)},
                               {"Gain", 240, 120, GainText(120)}};
    int x = left;
    for (const Column& column : columns) {
        const QByteArray kind(column.kind);
        const QByteArray label = labels ? "lbEq" + kind + "NameOut4" : "lbEq" + kind + sfx.toLatin1();
        F::Label(parent, label.constData(), {x, 24, 60, 16}, {}, Qt::AlignHCenter, style::kText, 8);
        F::Slider(parent, ("isEq" + kind + sfx.toLatin1()).constData(), {x + 18, 44, 24, 190}, page, 0, column.max,
                  column.position);
        const QByteArray readout = (labels ? "lbEq" : "cvdEq") + kind + sfx.toLatin1();
        if (labels) {
            F::Label(parent, readout.constData(), {x, 242, 60, 18}, column.text, Qt::AlignHCenter, 0x00FFFF, 8);
            // The effect page shows its values in labels; its frequency box
            // stays, hidden, for the handlers bound to all six.
            if (kind == "Freq")
                F::Readout(parent, "cvdEqFreqOut4", {x + 2, 240, 56, 20}, page, column.text)->setVisible(false);
        } else
            F::Readout(parent, readout.constData(), {x + 2, 240, 56, 20}, page, column.text);
        x += 60;
    }
}

TPbGroupBox* CutSection(QWidget* parent, const char* label, const char* slopeLabel, const QString& sfx, int tag, bool highCut,
                int left, int top, int sliderHeight, bool bypassed) {
    const QByteArray kind = highCut ? "High" : "Low";
    auto* box = F::Section(parent, ("grp" + kind + "Cut" + sfx.toLatin1()).constData(), {left, top, 96, sliderHeight + 140});
    const int start = highCut ? 300 : 0;
    F::Label(box, label, {2, 4, 92, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Slider(box, ("is" + kind + "CutFreq" + sfx.toLatin1()).constData(), {36, 24, 24, sliderHeight}, tag, 0, 300, start);
    F::Readout(box, ("cvd" + kind + "CutFreq" + sfx.toLatin1()).constData(), {6, sliderHeight + 28, 84, 20}, tag,
               FrequencyText(start));
    F::Label(box, slopeLabel, {2, sliderHeight + 52, 92, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    auto* slope = F::SlopeBox(box, ("cmb" + kind + "CutSlop" + sfx.toLatin1()).constData(), {6, sliderHeight + 70, 84, 22}, tag);
    QStringList items;
    for (const char* item : kSlopeItems) items << QString::fromLatin1(item);
    slope->SetItems(items);
    slope->SetItemIndex(0);
    F::Button(box, ("bmb" + kind + "CutBypass" + sfx.toLatin1()).constData(), {6, sliderHeight + 98, 84, 24}, tag, 3,
              true, {}, bypassed);
    return box;
}

void CompressorGroup(QWidget* parent, const char* group, const QString& twin, const QString& digit, int channel,
                     int left, int top, int width, int height) {
    const QByteArray part = twin.toLatin1() + "Out" + digit.toLatin1();
    auto* box = F::Section(parent, group, {left, top, width, height});
    F::Label(box, ("lbComp" + part).constData(), {2, 4, width - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Led(box, ("ilrCompLed" + part).constData(), {width / 2 - 12, 24, 24, 10}, channel);
    F::Slider(box, ("isCompThreshold" + part).constData(), {width / 2 - 12, 38, 24, height - 116}, channel, -80, 40, 0, 6);
    F::Readout(box, ("cvdCompThreshold" + part).constData(), {3, height - 74, width - 6, 20}, channel,
               QStringLiteral("+0.0dB"));
    F::Button(box, ("bmbComp" + part).constData(), {4, height - 48, width - 8, 24}, channel, 0, false);
}

TPbGroupBox* LimitGroup(QWidget* parent, const char* group, const char* label, const char* upDown, const char* readout,
                        const char* sub, const char* add, int tag, int left, int top) {
    auto* box = F::Section(parent, group, {left, top, 92, 54});
    F::Label(box, label, {2, 4, 88, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::UpDown(box, upDown, {0, 0, 1, 1}, tag, 0, 100, 100);
    F::Button(box, sub, {4, 26, 22, 22}, tag, 0, false, QStringLiteral("-"));
    F::Readout(box, readout, {28, 27, 36, 20}, tag, QStringLiteral("100"), false);
    F::Button(box, add, {66, 26, 22, 22}, tag, 0, false, QStringLiteral("+"));
    return box;
}

QString FrequencyText(int index) {
    const float hz = static_cast<float>(FreqIndexToHz(index));
    return hz >= 1000 ? Printf("%4.2f", hz / 1000.0) + QStringLiteral("KHz") : Printf(" %4.1f", hz) + QStringLiteral("Hz");
}

QString GainText(int index) {
    const double db = (index - 120) * 0.1;
    return Printf(index >= 120 ? "+%3.1f" : "%4.1f", db) + QStringLiteral("dB");
}

QString QText(int position) { return Printf("%3.2f", kQTable[static_cast<std::size_t>(position)]); }

QString OutputGainText(int position) {
    if (position >= 0) return Printf("+%3.1fdB", position * 0.5);
    if (position >= -60) return Printf("-%3.1fdB", -position * 0.5);
    return Printf("-%3.1fdB", -position - 30.0);
}

}  // namespace qv8::PageParts
