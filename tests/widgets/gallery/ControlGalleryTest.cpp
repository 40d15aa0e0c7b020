// Every control of the panel and button library and of the GDI+ control
// library, each enabled (left) and disabled (right), on one window per
// library, saved as a picture to look at.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GdipGraphics.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/HtmlText.h"
#include "qv8/widgets/gdiplus/RTFLabel.h"
#include "qv8/widgets/gdiplus/RoundControls.h"
#include "qv8/widgets/gdiplus/SplashProgress.h"
#include "qv8/widgets/gdiplus/SplashScreen.h"
#include "qv8/widgets/gdiplus/StartupSplash.h"
#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PbShapeButton.h"
#include "qv8/widgets/panels/PxButtons.h"

namespace qv8 {
namespace {

using namespace gdiplus;

// The environment variable wins over the folder compiled in under the same name; unset and empty
// are treated alike.
QString ScreenshotFolder() {
    const QString folder = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    return folder.isEmpty() ? QStringLiteral(QV8_SCREENSHOT_DIR) : folder;
}

// One control of the gallery. Its Size is applied after Make returns and so replaces any size that
// Make gave.
struct TGalleryRow {
    QString Name;
    QSize Size;
    // Called once for each state shown, so it must build a new control each time, as a child of
    // the parent it gets.
    std::function<QWidget*(QWidget* parent)> Make;
    // A drawing that is no control has no disabled state to show.
    bool EnabledOnly = false;
};

// A window with one row per control: its name, the control enabled and the
// same control disabled.
class TGallery : public QWidget {
public:
    // Builds and places everything at once, by fixed coordinates and without layouts. Make is
    // called here and not kept, so the rows need to live only as long as this constructor runs.
    // The children belong to the window.
    explicit TGallery(const std::vector<TGalleryRow>& rows) {
        // Without this the window would not paint its palette's background itself; the grey below
        // is that background.
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
        setPalette(colours);
        int y = 10;
        Heading(QStringLiteral("enabled"), kEnabledX, y);
        Heading(QStringLiteral("disabled"), kDisabledX, y);
        y += 24;
        int width = 0;
        for (const TGalleryRow& row : rows) {
            auto* name = new QLabel(row.Name, this);
            name->setGeometry(10, y, kEnabledX - 20, 20);
            for (const bool enabled : {true, false}) {
                if (!enabled && row.EnabledOnly) continue;
                QWidget* control = row.Make(this);
                control->move(enabled ? kEnabledX : kDisabledX, y);
                control->resize(row.Size);
                // Disabled last, once Make has set the control up, so the setup itself runs on an
                // enabled control.
                control->setEnabled(enabled);
            }
            // The rows start at 10 + 24 = 34; one 40 high puts the next at 34 + 40 + 12 = 86. The
            // name label is 20 high, so a much lower row would run into the next name.
            y += row.Size.height() + 12;
            // Measured to the right edge of the disabled column: a control 220 wide asks for 420 +
            // 220 + 10 = 650. A row shown only enabled is measured the same way.
            width = std::max(width, kDisabledX + row.Size.width() + 10);
        }
        // At least 620 wide, so that the "disabled" heading, 200 wide at 420, fits even over
        // narrow controls.
        resize(std::max(width, kDisabledX + 200), y);
    }

private:
    static constexpr int kEnabledX = 160;
    static constexpr int kDisabledX = 420;

    void Heading(const QString& text, int x, int y) {
        auto* heading = new QLabel(text, this);
        heading->setGeometry(x, y, 200, 20);
    }
};

// The assertion leaves this function alone, not the calling test, and skips the saving. The
// picture's format follows from the ending of the file name.
void SaveShown(QWidget& window, const QString& file) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Creates missing parent folders too, and succeeds when the folder is already there.
    QDir().mkpath(ScreenshotFolder());
    const QString path = ScreenshotFolder() + QLatin1Char('/') + file;
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

// Sets the caption through Qt's property system, so one helper serves unrelated classes. A class
// that does not declare "Caption" would just gain a dynamic property of that name and show
// nothing, with no error. The typed pointer is returned so that the caller can set more.
template <typename T>
T* WithCaption(T* control, const QString& caption) {
    control->setProperty("Caption", caption);
    return control;
}

// A plate with rounded ends on the key colour, for the shape button.
void DrawShapePlate(TBitmap& plate) {
    plate.SetSize(116, 28);
    TCanvas& canvas = plate.Canvas();
    // The whole plate gets the key colour first; the shape then covers all but a margin of 3
    // pixels on each side and the corners outside its curves.
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(Rect(0, 0, 116, 28));
    canvas.Brush().SetColor(0x8B6D2E);
    // The pen matches the brush, so the shape has no outline of another colour.
    canvas.Pen().SetColor(0x8B6D2E);
    // The bevel is drawn round the shape, in the key colour's margin.
    canvas.RoundRect(Rect(3, 3, 113, 25), 20, 20);
    canvas.Release();
}

// Makes the test's picture in memory, so that no image file is needed.
QByteArray PngOfAGradient() {
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 40, 40);
    gradient.setColorAt(0, QColor(0x20, 0x80, 0xE0));
    gradient.setColorAt(1, QColor(0xF0, 0xC0, 0x20));
    // A new QImage holds uninitialised pixels; the fill covers all of them, so the bytes come out
    // the same on each run.
    painter.fillRect(image.rect(), gradient);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, which must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TGpTrackBar* TrackBar(QWidget* parent, TTrackBarOrientation orientation) {
    auto* bar = new TGpTrackBar(parent);
    bar->SetOrientation(orientation);
    // The range is set before the position, so that 40 lies inside it when it is set.
    bar->SetMax(100);
    bar->SetPosition(40);
    return bar;
}

// The splash screen's markup: runs of two sizes on one line.
QWidget* HtmlText(QWidget* parent) {
    // Black, so that the white, yellow and lime text stands out.
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        // The block destroys the graphics object before the image is turned into a pixmap, so the
        // drawing is over when the pixels are read.
        TGPGraphics graphics(image);
        TFont font;
        font.SetName(QStringLiteral("Tahoma"));
        font.SetHeight(-11);
        font.SetColor(clWhite);
        THtmlTextOptions options;
        options.Bounds = Rect(0, 0, 300, 40);
        THtmlTextResult result;
        DrawHtmlText(graphics, font,
                     QStringLiteral("<FONT size=\"8\" color=\"clYellow\">yellow</FONT> "
                                    "<FONT size=\"20\" color=\"clLime\">big lime</FONT> small"),
                     options, result);
    }
    // The drawing is not a control, so a label carries the finished picture; that is why its row
    // is shown only enabled.
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}

// Draws the panel and button classes. The test fails only if the window is not shown or the file
// is not saved; how the controls look is left to whoever opens the picture.
TEST(ControlGallery, PanelLibrary) {
    const std::vector<TGalleryRow> rows{
        {QStringLiteral("TPbPanel"), {220, 40},
         [](QWidget* p) { return WithCaption(new TPbPanel(p), QStringLiteral("Panel")); }},
        {QStringLiteral("TPbGroupBox"), {220, 60},
         [](QWidget* p) { return WithCaption(new TPbGroupBox(p), QStringLiteral("Group box")); }},
        {QStringLiteral("TPbLabel"), {220, 20},
         [](QWidget* p) { return WithCaption(new TPbLabel(p), QStringLiteral("Label text")); }},
        {QStringLiteral("TPbComboBox"), {160, 24},
         [](QWidget* p) {
             auto* box = new TPbComboBox(p);
             for (const char* item : {"Butterworth -12dB/oct", "Bessel -12dB/oct"}) box->Add(QString::fromLatin1(item));
             // With the first item selected, the closed box has a text to show.
             box->SetItemIndex(0);
             return box;
         }},
        {QStringLiteral("TPbButton"), {120, 28},
         [](QWidget* p) { return WithCaption(new TPbButton(p), QStringLiteral("Push button")); }},
        {QStringLiteral("TPbBmpButton"), {120, 28},
         [](QWidget* p) { return WithCaption(new TPbBmpButton(p), QStringLiteral("Bitmap button")); }},
        {QStringLiteral("TPbShapeButton"), {120, 32},
         [](QWidget* p) {
             auto* button = WithCaption(new TPbShapeButton(p), QStringLiteral("Shape button"));
             // The lambda copies the button's own font and changes just the colour, so its name
             // and size stay as the button has them.
             button->SetFont([&] {
                 TFont font = button->Font();
                 font.SetColor(clWhite);
                 return font;
             }());
             // A local of this lambda, gone before the window is shown.
             TBitmap plate;
             DrawShapePlate(plate);
             button->SetBitmap(plate);
             return button;
         }},
        {QStringLiteral("TPxDemoButton"), {150, 28},
         [](QWidget* p) { return WithCaption(new TPxDemoButton(p), QStringLiteral("Demo")); }},
        {QStringLiteral("TPxPowerButton"), {125, 25},
         [](QWidget* p) {
             auto* button = WithCaption(new TPxPowerButton(p), QStringLiteral("Power"));
             // Shown in its active state; the caption alone would not set it.
             button->SetActive(true);
             return button;
         }},
    };
    TGallery window(rows);
    SaveShown(window, QStringLiteral("panel-library-controls.png"));
}

TEST(ControlGallery, GdiplusLibrary) {
    // Declared before the rows because one of them captures it by reference; it must last until
    // the gallery has been built.
    const QByteArray png = PngOfAGradient();
    const std::vector<TGalleryRow> rows{
        {QStringLiteral("TGpTrackBar"), {150, 26},
         [](QWidget* p) { return TrackBar(p, TTrackBarOrientation::trHorizontal); }},
        {QStringLiteral("TGpTrackBar vertical"), {26, 110},
         [](QWidget* p) { return TrackBar(p, TTrackBarOrientation::trVertical); }},
        {QStringLiteral("TRoundEdit"), {80, 24},
         [](QWidget* p) {
             auto* box = new TRoundEdit(p);
             // Set apart from the default so that the box's own colour shows inside the rounded
             // edge.
             box->SetColor(0xFFFFDF);
             box->SetText(QStringLiteral("+0.0dB"));
             return box;
         }},
        {QStringLiteral("TRoundPanel"), {120, 40}, [](QWidget* p) { return new TRoundPanel(p); }},
        {QStringLiteral("TGpProgressBar"), {200, 24},
         [](QWidget* p) {
             auto* bar = new TGpProgressBar(p);
             bar->SetPosition(60);
             return bar;
         }},
        {QStringLiteral("TGpSplashProgressBar"), {200, 17},
         [](QWidget* p) {
             auto* bar = new TGpSplashProgressBar(p);
             bar->Appearance()->SetVisible(true);
             bar->Appearance()->SetValueVisible(true);
             bar->Appearance()->SetPosition(40);
             return bar;
         }},
        {QStringLiteral("TGpOfficeImage"), {40, 40},
         [&png](QWidget* p) {
             auto* image = new TGpOfficeImage(p);
             // Also a local: the pointer handed over below is good only until this lambda returns.
             TGDIPPicture picture;
             picture.LoadFromBytes(png);
             image->SetPicture(&picture);
             return image;
         }},
        {QStringLiteral("TRTFLabel"), {200, 24},
         [](QWidget* p) {
             auto* label = new TRTFLabel(p);
             // In RTF, b in a group makes its text bold and i makes it italic, so one line shows
             // three styles.
             label->SetRichText("{\\rtf1\\ansi {\\b Rich} text {\\i label}}");
             return label;
         }},
        {QStringLiteral("splash HTML text"), {300, 40}, HtmlText, true},
    };
    TGallery window(rows);
    SaveShown(window, QStringLiteral("gdiplus-library-controls.png"));
}

// The splash screen is a window of its own: its layered picture over a
// grey desktop.
TEST(ControlGallery, SplashScreen) {
    TGpSmoothSplashScreen splash;
    ConfigureStartupSplash(splash);
    // Otherwise the splash could close by itself before its picture is taken.
    splash.CloseOnTimeout = false;
    splash.Show();
    // Stops the test here, since the next line goes through the splash's window.
    ASSERT_TRUE(splash.Showing());
    // Held as an image of its own, so the painting below works on a separate desktop picture and
    // leaves the splash alone.
    const QImage layer = splash.SplashWindow()->MainBuffer();
    // 40 pixels larger each way than the layer, which is drawn at (20, 20), so an even grey margin
    // shows all round and through the transparent parts.
    QImage desktop(layer.size() + QSize(40, 40), QImage::Format_RGB32);
    desktop.fill(QColor(0x60, 0x68, 0x70));
    QPainter painter(&desktop);
    painter.drawImage(20, 20, layer);
    painter.end();
    QDir().mkpath(ScreenshotFolder());
    const QString path = ScreenshotFolder() + QStringLiteral("/gdiplus-splash-screen.png");
    // Expected rather than asserted, so that the splash is hidden even when saving fails.
    EXPECT_TRUE(desktop.save(path)) << path.toStdString();
    splash.Hide();
}

}  // namespace
}  // namespace qv8
