#pragma once

#include <QString>
#include <QWidget>

#include "qv8/platform/Color.h"

namespace qv8 {

class LMyFFTDraw;
class LProgressBar;
class TLabel;
class TMyPEQGain;
class TPbBmpButton;
class TPbComboBox;
class TPbGroupBox;
class TPxDemoButton;
class TPxPowerButton;
class TScrollBox;
class TUpDown;
class TImage;
namespace plot {
class TvLedRectangle;
}  // namespace plot
namespace gdiplus {
class TGpTrackBar;
class TRoundEdit;
}  // namespace gdiplus

// Makes the main window's controls: each gets its object name, parent,
// geometry (left, top, width, height), tag and the window's look, so the
// page code reads as the layout it builds.
class ControlFactory {
public:
    struct Rect {
        int left, top, width, height;
    };

    // A group box: flat, in colour, with an optional caption.
    static TPbGroupBox* Group(QWidget* parent, const char* name, Rect r, TColor colour, const QString& caption = {});
    // A framed section inside a page: a group box in the section colour.
    static TPbGroupBox* Section(QWidget* parent, const char* name, Rect r);
    static TLabel* Label(QWidget* parent, const char* name, Rect r, const QString& caption = {},
                         Qt::Alignment align = Qt::AlignHCenter, TColor colour = 0xECE8E4, int size = 9);
    static gdiplus::TGpTrackBar* Slider(QWidget* parent, const char* name, Rect r, int tag, int min, int max,
                                        int position, int pageSize = 1);
    static gdiplus::TRoundEdit* Readout(QWidget* parent, const char* name, Rect r, int tag, const QString& text,
                                        bool readOnly = true);
    // A bitmap button: group index 0 is a push button; allowAllUp makes a
    // toggle, otherwise a radio button of its group.
    static TPbBmpButton* Button(QWidget* parent, const char* name, Rect r, int tag, int groupIndex,
                                bool allowAllUp, const QString& caption = {}, bool down = false);
    static TPxDemoButton* DemoButton(QWidget* parent, const char* name, Rect r, int tag,
                                     const QString& caption = {});
    static TPxPowerButton* Lamp(QWidget* parent, const char* name, Rect r, int tag, const QString& caption = {},
                                bool active = false);
    static TPbComboBox* SlopeBox(QWidget* parent, const char* name, Rect r, int tag);
    static LMyFFTDraw* CurveView(QWidget* parent, const char* name, Rect r, int tag);
    static LProgressBar* LevelMeter(QWidget* parent, const char* name, Rect r, bool outerBevel);
    static plot::TvLedRectangle* Led(QWidget* parent, const char* name, Rect r, int tag);
    static TUpDown* UpDown(QWidget* parent, const char* name, Rect r, int tag, int min, int max, int position);
    // An equaliser panel with rows bands, topSpace pixels above the first;
    // its edits white, its bypass buttons silver, in a 13-pixel font.
    static TMyPEQGain* EqPanel(QWidget* parent, const char* name, Rect r, int tag, int rows, int topSpace,
                               bool transparent);
    static TScrollBox* ScrollBox(QWidget* parent, const char* name, Rect r, int tag);
    static TImage* Image(QWidget* parent, const char* name, Rect r);

    // A caption in the window's font at size points.
    static void StyleCaption(QWidget& control, TColor colour, int size);
};

}  // namespace qv8
