/*
 * Builds the control groups that the pages share and formats their start texts. Each builder makes
 * its controls through ControlFactory, mostly under names joined from a fixed prefix and a page or
 * channel part, and several return an edge from which the caller can place the next group. The
 * page number picks the name suffix, the equaliser shape and the layout variant. The text
 * functions at the end turn slider positions into read-outs; a builder's start position and start
 * text have to agree, because they are passed separately.
 */
#include "mainwindow/PageParts.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/TMyPEQGain.h"
#include "mainwindow/ControlFactory.h"
#include "mainwindow/MainWindowStyle.h"
#include "mainwindow/ValueControls.h"
#include "protocol/Constants.h"
#include "protocol/Scales.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/StdContainers.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"

namespace qv8::PageParts {

namespace style = MainWindowStyle;
using F = ControlFactory;

namespace {

// snprintf cuts a longer result to 31 characters instead of overrunning the buffer.
QString Printf(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// The slope box's items: the slope byte is the item index + 1.
const char* const kSlopeItems[10] = {"BW -6",  "BL -6",  "BW -12", "BL -12", "LK -12",
                                     "BW -18", "BL -18", "BW -24", "BL -24", "LK -24"};

// The equaliser's column titles come as one text, its words separated by
// runs of spaces; each word is drawn centred over its column.
class ColumnTitleLabel : public TLabel {
public:
    // The columns are fixed here and not measured again, so they fit only while the row controls
    // stay where they were.
    ColumnTitleLabel(QWidget* parent, std::vector<std::pair<int, int>> columns)
        : TLabel(parent), FColumns(std::move(columns)) {}

protected:
    // Words and columns are paired by index, so a caption with a different number of words is
    // drawn as an ordinary label instead.
    void paintEvent(QPaintEvent* event) override {
        const QStringList words = Caption().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.size() != static_cast<qsizetype>(FColumns.size())) {
            TLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        TCanvas canvas(painter);
        // A clear brush keeps TextOut from filling a box behind each word.
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        canvas.Font() = Font();
        for (std::size_t i = 0; i < FColumns.size(); ++i) {
            const QString& word = words[static_cast<qsizetype>(i)];
            const auto [columnLeft, columnWidth] = FColumns[i];
            // Columns are in the parent's coordinates and the canvas in the label's, hence the x()
            // subtracted. A column at 100 of width 60 with a 20-pixel word, in a label at 80,
            // draws at 100 - 80 + 20 = 40.
            canvas.TextOut(columnLeft - x() + (columnWidth - canvas.TextWidth(word)) / 2, 0, word);
        }
    }

private:
    std::vector<std::pair<int, int>> FColumns;  // left (in the parent) and width
};

}  // namespace

// Page 6 has to be tested first, or it would fall through to the output names as "Out5". Page 5
// gives '1' + 3, "Out4".
QString Suffix(int page) {
    if (page == 6) return QStringLiteral("Gain");
    return page < 2 ? QStringLiteral("In") + QChar(u'A' + page) : QStringLiteral("Out") + QChar(u'1' + page - 2);
}

// Callers take constData() of the returned temporary, which is valid only until the end of that
// statement.
QByteArray NameOf(const char* prefix, const QString& suffix) {
    return QByteArray(prefix) + suffix.toLatin1();
}

// Each group gets the same rectangle, so the pages lie on top of each other and a new one has to
// start hidden.
TPbGroupBox* ParamGroup(QWidget* grpMain, const char* name) {
    auto* group = F::Group(grpMain, name, {20, 268, 1072, 285}, style::kParamGroup);
    group->setVisible(false);
    return group;
}

// The slider starts 20 below top even without a caption, and the returned bottom counts the
// read-out's place even when there is none, so neighbouring strips stay aligned.
int PlaceStrip(QWidget* parent, const Strip& s, int left, int top, int width, int sliderHeight) {
    if (s.label != nullptr) F::Label(parent, s.label, {left, top, width, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Slider(parent, s.slider, {left + width / 2 - 12, top + 20, 24, sliderHeight}, s.tag, s.min, s.max, s.position,
              s.pageSize);
    const int readoutTop = top + 24 + sliderHeight;
    if (s.readout != nullptr) F::Readout(parent, s.readout, {left + 2, readoutTop, width - 4, 20}, s.tag, s.readoutText);
    return readoutTop + 20;
}

const EqPanelShape& EqShape(int page) {
    // Size, bands and the space above the first band of each page's panel.
    static const EqPanelShape kShapes[6] = {{452, 266, 9, 15}, {600, 260, 5, 15}, {600, 258, 4, 15},
                                            {524, 256, 5, 8},  {452, 256, 5, 8},  {528, 210, 5, 15}};
    // There is no range check: page has to be 0 to 5, as the volume page (6) has no entry.
    return kShapes[page];
}

int EqSection(QWidget* parent, int page, int left, int top) {
    const QString sfx = Suffix(page);
    const EqPanelShape& shape = EqShape(page);
    const QRect area(left, top, shape.width, shape.height);
    const bool transparent = page != 1;  // the music page's panel is filled
    TMyPEQGain* panel = nullptr;
    if (page < 2) {
        // The input pages keep their panels in scroll boxes, which the
        // panels fill: every band shows without scrolling.
        auto* box = F::ScrollBox(parent, NameOf("scbPeq", sfx).constData(), {left, top, shape.width, shape.height}, page);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->SetClientSize(shape.width, shape.height);
        // The viewport, the client and the box could each paint a background of their own, so all
        // three are switched off for the parent to show through.
        if (transparent) {
            box->viewport()->setAutoFillBackground(false);
            box->Client()->setAutoFillBackground(false);
            box->setAutoFillBackground(false);
        }
        // The panel sits at the client's origin here and at (left, top) in the branch below.
        // Either way its corner is at (left, top) of parent, which the title positions further
        // down rely on.
        panel = F::EqPanel(box->Client(), NameOf("peqPeq", sfx).constData(), {0, 0, shape.width, shape.height}, page,
                           shape.rows, shape.topSpace, transparent);
    } else {
        panel = F::EqPanel(parent, NameOf("peqPeq", sfx).constData(), {left, top, shape.width, shape.height}, page,
                           shape.rows, shape.topSpace, transparent);
    }
    panel->RePaint();
    for (int band = 1; band <= shape.rows; ++band) {
        // Band numbers in names and captions start at 1, while tags and the panel's rows start at
        // 0: band 1 of page 0 is "bmbEq1InA" with tag 0.
        const QByteArray name = "bmbEq" + QByteArray::number(band) + sfx.toLatin1();
        // Level with the band's edits, over its number.
        const int buttonLeft = panel->NumberLabel(band - 1)->x() - 4;
        const int middle = panel->FrequencyEdit(band - 1)->geometry().center().y();
        F::Button(panel, name.constData(), {buttonLeft, middle - 10, 24, 20}, band - 1, page + 1, false,
                  QString::number(band));
    }
    // The column titles sit in the space above the first band, each over
    // its column.
    const int rowTop = panel->NumberLabel(0)->geometry().top() - 1;
    // Six columns, measured on the first band's row, so the title's caption needs six words in
    // this order: number, frequency, Q, gain, type, bypass.
    std::vector<std::pair<int, int>> columns;
    const QRect number = panel->NumberLabel(0)->geometry();
    columns.emplace_back(left + number.left() - 4, 28);
    const QWidget* rowControls[] = {panel->FrequencyEdit(0), panel->QEdit(0), panel->GainEdit(0), panel->TypeBox(0),
                                    panel->BypassButton(0)};
    // Control positions are relative to the panel; adding left makes them relative to parent,
    // where the title label lives.
    for (const QWidget* control : rowControls)
        columns.emplace_back(left + control->x(), control->width());
    auto* title = new ColumnTitleLabel(parent, std::move(columns));
    title->setObjectName(QString::fromLatin1(NameOf("lbEq", sfx)));
    title->SetAutoSize(false);
    title->SetTransparent(true);
    TFont font;
    font.SetName(QString::fromLatin1(style::kFace));
    font.SetSize(8);
    font.SetColor(style::kAccent);
    title->SetFont(font);
    const int titleHeight = 16;
    // rowTop is relative to the panel. When it is less than 18, max holds the title at the panel's
    // top edge instead of above it.
    title->setGeometry(left, top + std::max(0, rowTop - titleHeight - 2), area.width(), titleHeight);
    // The title overlaps the panel or its scroll box, so it has to be in front to be seen.
    title->raise();
    // QRect::right() is left + width - 1, so the added 1 gives the first free pixel.
    return area.right() + 1;
}

int BandEditor(QWidget* parent, int page, int left, int averageWidth) {
    const QString sfx = Suffix(page);
    const bool labels = page == 5;  // the effect page shows its values in labels
    if (!labels)
        F::Label(parent, NameOf("lbEqParam", sfx).constData(), {left, 4, 3 * averageWidth, 16}, {}, Qt::AlignLeft,
                 style::kAccent);
    struct Column {
        const char* kind;
        int max;
        int position;
        QString text;
        int widthChange;  // the frequency's text is the longest, the Q's the shortest
    };
    // The width changes add up to zero, so the columns take exactly three average widths: at 60
    // they are 66, 54 and 60, together 180.
    const Column columns[3] = {{"Freq", 300, 170, FrequencyText(170), 6},
                               {"Bw", 100, 35, QText(35), -6},
                               {"Gain", 240, 120, GainText(120), 0}};
    int x = left;
    for (const Column& column : columns) {
        const int columnWidth = averageWidth + column.widthChange;
        const QByteArray kind(column.kind);
        // On the effect page "lbEqFreqOut4" is the value label, so the caption there takes "Name"
        // into its own name to keep the two apart.
        const QByteArray label = labels ? "lbEq" + kind + "NameOut4" : "lbEq" + kind + sfx.toLatin1();
        F::Label(parent, label.constData(), {x, 24, columnWidth, 16}, {}, Qt::AlignHCenter, style::kText, 8);
        // The sliders carry the page as tag, not a band, since one set serves whichever band is
        // selected.
        F::Slider(parent, ("isEq" + kind + sfx.toLatin1()).constData(), {x + columnWidth / 2 - 12, 44, 24, 190}, page,
                  0, column.max, column.position);
        const QByteArray readout = (labels ? "lbEq" : "cvdEq") + kind + sfx.toLatin1();
        const F::Rect box{x + 1, 240, columnWidth - 2, 20};
        if (labels) {
            F::Label(parent, readout.constData(), {x, 242, columnWidth, 18}, column.text, Qt::AlignHCenter, 0x00FFFF, 8);
            // The effect page shows its values in labels; its frequency box
            // stays, hidden, for the handlers bound to all six.
            if (kind == "Freq") F::Readout(parent, "cvdEqFreqOut4", box, page, column.text)->setVisible(false);
        } else
            F::Readout(parent, readout.constData(), box, page, column.text);
        x += columnWidth;
    }
    return x;
}

TPbGroupBox* CutSection(QWidget* parent, const char* label, const char* slopeLabel, const QString& sfx, int tag, bool highCut,
                int left, int top, int width, int sliderHeight, bool bypassed) {
    const QByteArray kind = highCut ? "High" : "Low";
    auto* box = F::Section(parent, ("grp" + kind + "Cut" + sfx.toLatin1()).constData(), {left, top, width, sliderHeight + 140});
    // The two corners start at opposite ends of the index range, the high cut at 300 and the low
    // cut at 0; slider and read-out both use this value.
    const int start = highCut ? 300 : 0;
    const int inner = width - 12;
    F::Label(box, label, {2, 4, width - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Slider(box, ("is" + kind + "CutFreq" + sfx.toLatin1()).constData(), {width / 2 - 12, 24, 24, sliderHeight}, tag, 0,
              300, start);
    F::Readout(box, ("cvd" + kind + "CutFreq" + sfx.toLatin1()).constData(), {6, sliderHeight + 28, inner, 20}, tag,
               FrequencyText(start));
    F::Label(box, slopeLabel, {2, sliderHeight + 52, width - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    auto* slope = F::SlopeBox(box, ("cmb" + kind + "CutSlop" + sfx.toLatin1()).constData(), {6, sliderHeight + 70, inner, 22}, tag);
    QStringList items;
    for (const char* item : kSlopeItems) items << QString::fromLatin1(item);
    slope->SetItems(items);
    // Item 0 stands for slope byte 1, not for a bypassed cut; only the button below shows the
    // bypass. The items have to be in the list before one is selected.
    slope->SetItemIndex(0);
    F::Button(box, ("bmb" + kind + "CutBypass" + sfx.toLatin1()).constData(), {6, sliderHeight + 98, inner, 24}, tag, 3,
              true, {}, bypassed);
    return box;
}

void CompressorGroup(QWidget* parent, const char* group, const QString& twin, const QString& digit, int channel,
                     int left, int top, int width, int height) {
    const QByteArray part = twin.toLatin1() + "Out" + digit.toLatin1();
    auto* box = F::Section(parent, group, {left, top, width, height});
    F::Label(box, ("lbComp" + part).constData(), {2, 4, width - 4, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    F::Led(box, ("ilrCompLed" + part).constData(), {width / 2 - 12, 24, 24, 10}, channel);
    // Positions are half decibels, so -80 to 40 covers -40 to +20 dB. The slider ends 4 above the
    // read-out: at a height of 300 it spans 38 to 222 and the read-out starts at 226.
    F::Slider(box, ("isCompThreshold" + part).constData(), {width / 2 - 12, 38, 24, height - 116}, channel, -80, 40, 0, 6);
    // The widest readings (" +20.0dB", " -40.0dB") need the whole width of
    // the volume page's narrow groups.
    CompactReadout(F::Readout(box, ("cvdCompThreshold" + part).constData(), {1, height - 74, width - 2, 20}, channel,
                              QStringLiteral("+0.0dB")));
    F::Button(box, ("bmbComp" + part).constData(), {4, height - 48, width - 8, 24}, channel, 0, false);
}

TPbGroupBox* LimitGroup(QWidget* parent, const char* group, const char* label, const char* upDown, const char* readout,
                        const char* sub, const char* add, int tag, int left, int top) {
    auto* box = F::Section(parent, group, {left, top, 92, 54});
    F::Label(box, label, {2, 4, 88, 16}, {}, Qt::AlignHCenter, style::kText, 8);
    // The up-down starts at 100, the same value as the read-out's start text; its range is 0 to
    // 100.
    F::UpDown(box, upDown, {0, 0, 1, 1}, tag, 0, 100, 100);
    F::Button(box, sub, {4, 26, 22, 22}, tag, 0, false, QStringLiteral("-"));
    F::Readout(box, readout, {28, 27, 36, 20}, tag, QStringLiteral("100"), false);
    F::Button(box, add, {66, 26, 22, 22}, tag, 0, false, QStringLiteral("+"));
    return box;
}

// Does nothing for null or for a widget that is not a ValueBox. The width is read once, so call
// this after the box has its final size.
void CompactReadout(QWidget* readout) {
    auto* box = qobject_cast<ValueBox*>(readout);
    if (box == nullptr || box->width() >= kNarrowestRoundReadout) return;
    box->SetRounding(kCompactRounding);
    TFont font = box->Font();
    font.SetSize(style::kSmallFontSize - 1);
    box->SetFont(font);
}

QString FrequencyText(int index) {
    const float hz = static_cast<float>(FreqIndexToHz(index));
    // The unit changes at 1000 Hz, which reads "1.00KHz"; lower values get a leading space and one
    // decimal.
    return hz >= 1000 ? Printf("%4.2f", hz / 1000.0) + QStringLiteral("KHz") : Printf(" %4.1f", hz) + QStringLiteral("Hz");
}

QString GainText(int index) {
    const double db = (index - 120) * 0.1;
    // printf writes a minus but no plus, so the format supplies the plus: 120 gives "+0.0dB", 240
    // "+12.0dB" and 0 "-12.0dB".
    return Printf(index >= 120 ? "+%3.1f" : "%4.1f", db) + QStringLiteral("dB");
}

// Position indexes the table unchecked and has to lie within it; a negative one would become a
// huge index.
QString QText(int position) { return Printf("%3.2f", kQTable[static_cast<std::size_t>(position)]); }

// Steps are 0.5 dB down to position -60 and 1 dB below it. The two parts meet without a gap: -60
// gives "-30.0dB" and -61 gives 61 - 30, "-31.0dB". The values are negated because the format
// already holds the minus.
QString OutputGainText(int position) {
    if (position >= 0) return Printf("+%3.1fdB", position * 0.5);
    if (position >= -60) return Printf("-%3.1fdB", -position * 0.5);
    return Printf("-%3.1fdB", -position - 30.0);
}

}  // namespace qv8::PageParts
