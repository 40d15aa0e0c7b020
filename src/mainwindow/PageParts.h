#pragma once

#include <QString>
#include <QWidget>

namespace qv8 {

// The two places of the echo's first repeat and delay strips, kept on their
// boxes by the effect page: stereo (beside the second pair) and mono.
inline constexpr const char* kEchoStereoLeft = "EchoStereoLeft";
inline constexpr const char* kEchoMonoLeft = "EchoMonoLeft";

class TPbGroupBox;

// The building blocks the pages are made of, shared by the page files. Each
// places its controls under their names, with the tags, ranges and start
// values the handlers rely on.
namespace PageParts {

// "InA", "InB" for pages 0 and 1, "Out1" .. "Out4" for pages 2 to 5, "Gain"
// for the volume page.
QString Suffix(int page);
// prefix + suffix as the Latin-1 bytes a control name is made from.
QByteArray NameOf(const char* prefix, const QString& suffix);

// A page's parameter group, hidden until its page is chosen.
TPbGroupBox* ParamGroup(QWidget* grpMain, const char* name);

// A vertical level strip: its caption on top, the slider, the read-out under it.
struct Strip {
    const char* label;
    const char* slider;
    const char* readout;
    int tag;
    int min;
    int max;
    int position;
    int pageSize;
    QString readoutText;
};
// Places strip s in a column at (left, top) of width; the slider is
// sliderHeight high. Returns the bottom of the read-out.
int PlaceStrip(QWidget* parent, const Strip& s, int left, int top, int width, int sliderHeight);

// The size of a page's equaliser panel, its bands and the space above the
// first band.
struct EqPanelShape {
    int width;
    int height;
    int rows;
    int topSpace;
};
const EqPanelShape& EqShape(int page);
// The page's equaliser at (left, top): the panel with its band buttons (in a
// scroll box the panel fills, on the input pages) and its column titles over
// the columns. Returns the right edge of the panel.
int EqSection(QWidget* parent, int page, int left, int top);
// The selected band's frequency, Q and gain sliders with their read-outs
// (labels on the effect page) in columns averageWidth wide on average from
// left. Returns
// the right edge of the last column.
int BandEditor(QWidget* parent, int page, int left, int averageWidth);
// A cut filter's slider, read-out, slope box and bypass button. highCut
// picks the high-cut names; bypassed puts the bypass down.
TPbGroupBox* CutSection(QWidget* parent, const char* label, const char* slopeLabel, const QString& suffix, int tag,
                        bool highCut, int left, int top, int width, int sliderHeight, bool bypassed);
// A compressor group: title, threshold slider and read-out, lamp and
// settings button, all tagged with the channel.
void CompressorGroup(QWidget* parent, const char* group, const QString& twin, const QString& digit, int channel,
                     int left, int top, int width, int height);
// A limiter group: title, the hidden up-down holding the value, the typed
// read-out and the - and + buttons.
TPbGroupBox* LimitGroup(QWidget* parent, const char* group, const char* label, const char* upDown, const char* readout,
                const char* sub, const char* add, int tag, int left, int top);

// Gives a read-out narrower than kNarrowestRoundReadout a tighter corner and
// a smaller font, so texts like "-31.0dB", "100.00ms" or " 250 ms" show
// whole; a wider one keeps its look. Read-outs have the corner of 6 that
// leaves a 58-pixel box its edit at 6..50, but some strips of these pages
// are narrower than any box of that look, and a corner of 6 would cut their
// widest readings.
constexpr int kCompactRounding = 2;
constexpr int kNarrowestRoundReadout = 56;
void CompactReadout(QWidget* readout);

// How far right of the other pages' a page's "EQ BYPASS", "EQ RESET" and
// "SHOW ALL EQ" sit: the effect page's curve view has no level meter beside
// it and is 45 pixels wider, and its buttons end where its view ends, as
// every other page's do.
constexpr int EqButtonsShift(int page) { return page == 5 ? 45 : 0; }

// The read-out texts of the shared scales.
QString FrequencyText(int index);
QString GainText(int index);
QString QText(int position);
QString OutputGainText(int position);

}  // namespace PageParts
}  // namespace qv8
