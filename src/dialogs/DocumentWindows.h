#pragma once

#include <QDialog>
#include <QSize>

#include <vector>

class QScrollArea;

namespace qv8 {

namespace gdiplus {
class TGpOfficeImage;
}

class TfmMain;

// The reference documents, each in an English and a Chinese edition.
enum class DocumentKind { InfraredCode, Rs232Code, WorkingStatus };

// What sets one document window apart from the others of its family.
struct DocumentSpec {
    const char* name;        // the instance: "fmIrCode", "fmRs232CodeEnglish", ...
    const char* captionKey;  // the caption's text key
    QSize storedSize;        // the size it is made with
    QSize restoredSize;      // the size a close puts back
    int centringThreshold;   // from this width on the content is centred
    int baseLeft;            // the content's left edge below that width
    QSize contentSize;       // the picture or the rich-text label
    const char* document;    // the rich text's resource, or null: a picture
    bool english;
};

// The specs of the six windows, by kind and edition.
const DocumentSpec& DocumentSpecOf(DocumentKind kind, bool english);

// One reference document window (TfmIrCode, TfmRs232Code, TfmWorkingStatus
// and their English twins): the content - a picture or a rich-text label -
// in a scrolling area, scrolled by keys and the mouse wheel, re-centred when
// the window is resized, and put back to its restored size and normal state
// when closed, so the next showing starts there. The caption follows the
// language each time it is shown.
//
// No pictures of the tables exist: the RS232 tables and the
// working-status explanation are rich text written by this project (built from
// the command catalogue and the text tables' explanations), and the infrared
// windows show a plain notice as their picture, since no source for the
// remote's codes exists.
class TfmDocument : public QDialog {
    Q_OBJECT

public:
    static constexpr int kLineStep = 30;  // pixels per arrow key or wheel step

    TfmDocument(TfmMain& main, const DocumentSpec& spec, QWidget* parent = nullptr);

    const DocumentSpec& Spec() const { return FSpec; }
    // The picture or the label, whichever the window shows.
    QWidget* Content() const { return FContent; }
    QScrollArea* Scroller() const { return FScroller; }
    int VerticalPosition() const;
    int HorizontalPosition() const;
    // The content's left edge for a window width.
    int ContentLeft(int width) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // However it closes - its close button, Esc, or by code - the window
    // goes back to its restored size and normal state.
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPicture();
    void LoadPicture();
    void BuildRichText();
    void PlaceContent();
    void ScrollVertical(int delta);
    void ScrollHorizontal(int delta);

    TfmMain& FMain;
    const DocumentSpec& FSpec;
    QScrollArea* FScroller = nullptr;
    QWidget* FPage = nullptr;
    QWidget* FContent = nullptr;
    gdiplus::TGpOfficeImage* FPicture = nullptr;  // the infrared windows only
    bool FPictureLoaded = false;
};

}  // namespace qv8
