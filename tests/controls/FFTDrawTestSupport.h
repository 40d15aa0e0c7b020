#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "controls/LMyFFTDraw.h"

namespace qv8::testing {

// A text written on a page, as the view wrote it.
struct TWrittenText {
    const TPaintPage* Page;
    int X;
    int Y;
    QString Text;
};

// A view that records every text it writes on its pages (the recording
// canvas of the label and title drawing) and still draws it.
template <typename View>
class TRecordingView : public View {
public:
    using View::View;
    std::vector<TWrittenText> Written;

    std::vector<QString> TextsOn(const TPaintPage& page) const {
        std::vector<QString> texts;
        for (const auto& w : Written)
            if (w.Page == &page) texts.push_back(w.Text);
        return texts;
    }
    const TWrittenText* Find(const QString& text) const {
        for (const auto& w : Written)
            if (w.Text == text) return &w;
        return nullptr;
    }

protected:
    void WritePageText(TPaintPage& page, int x, int y, const QString& text) override {
        Written.push_back({&page, x, y, text});
        View::WritePageText(page, x, y, text);
    }
};

// A view inside a parent that is never shown: the view's own visible flag
// is set, so it draws, as the views on the editor's hidden pages do.
template <typename View = LMyFFTDraw>
struct TViewOnHiddenPage {
    std::unique_ptr<QWidget> Page = std::make_unique<QWidget>();
    View* Control = new View(Page.get());

    // The editor's settings: fixed limits over the 96 kHz sweep.
    void ConfigureAsEditorView(int width, int height) {
        Control->resize(width, height);
        Control->SetXAutoScale(false);
        Control->SetYAutoScale(false);
        Control->SampleRate = TSampleRate::n96000;
        TFont font;
        font.SetName(QStringLiteral("Tahoma"));
        font.SetHeight(-11);
        font.SetColor(0xFF00);
        Control->SetAxisLabelFont(font);
        Control->SetXYMinMax(966, 3840, -18, 18);
    }
};

// A view with limits that make plot coordinates easy: x 0 to 100 over the
// page width, y -1 to 1 over its height; no grid, ticks or axis.
struct TBareView : TViewOnHiddenPage<> {
    TBareView() {
        LMyFFTDraw& view = *Control;
        view.resize(300, 200);
        view.SetXAutoScale(false);
        view.SetYAutoScale(false);
        view.SetShowHorzGrid(false);
        view.SetShowVertGrid(false);
        view.SetShowHorzTicks(false);
        view.SetShowVertTicks(false);
        view.SetAxisStyle(TMyAxisStyle::None);
        view.SetXYMinMax(0, 100, -1, 1);
        view.ResizePaintPage();
    }
    TColor Pixel(int x, int y) { return Control->CurvePage().Canvas().Pixel(x, y); }
    int Column(double x) { return int(Control->ScreenX(x)); }
    int Row(double y) { return int(Control->ScreenY(y)); }
};

}  // namespace qv8::testing
