// The panel controls under the application palette a dark desktop theme
// gives: each draws its text in a colour that reads on the field it draws it
// on, in a control made before the palette changed or after.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qv8/widgets/panels/PbBmpBtn.h"
#include "qv8/widgets/panels/PbButton.h"
#include "qv8/widgets/panels/PbCmboBx.h"
#include "qv8/widgets/panels/PbGroupBox.h"
#include "qv8/widgets/panels/PbLabel.h"
#include "qv8/widgets/panels/PbPanel.h"
#include "qv8/widgets/panels/PxButtons.h"
#include "support/TextRecording.h"

namespace qv8 {
namespace {

using TBoxStyle = TPbCustomComboBox::TComboBoxStyle;

using test::TDrawnText;
using test::TTextRecording;

// The application's palette as a dark desktop theme sets it: light text on
// dark fields. The palette before comes back however the test ends.
class TDarkApplicationPalette {
public:
    TDarkApplicationPalette() : FBefore(QApplication::palette()) { QApplication::setPalette(Dark()); }
    ~TDarkApplicationPalette() { QApplication::setPalette(FBefore); }
    TDarkApplicationPalette(const TDarkApplicationPalette&) = delete;
    TDarkApplicationPalette& operator=(const TDarkApplicationPalette&) = delete;

private:
    static QPalette Dark() {
        QPalette dark;
        const QColor face(53, 53, 53);
        const QColor light(235, 235, 235);
        dark.setColor(QPalette::Window, face);
        dark.setColor(QPalette::WindowText, light);
        dark.setColor(QPalette::Base, QColor(35, 35, 35));
        dark.setColor(QPalette::AlternateBase, face);
        dark.setColor(QPalette::Text, light);
        dark.setColor(QPalette::Button, face);
        dark.setColor(QPalette::ButtonText, light);
        dark.setColor(QPalette::BrightText, Qt::white);
        dark.setColor(QPalette::Light, QColor(80, 80, 80));
        dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
        dark.setColor(QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(QPalette::Dark, QColor(25, 25, 25));
        dark.setColor(QPalette::Shadow, Qt::black);
        dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
        dark.setColor(QPalette::ToolTipBase, face);
        dark.setColor(QPalette::ToolTipText, light);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
        return dark;
    }

    QPalette FBefore;
};

// Makes one of Qt's widget styles the application's for a while.
class TApplicationWidgetStyle {
public:
    explicit TApplicationWidgetStyle(const QString& key) : FBefore(QApplication::style()->name()) {
        QApplication::setStyle(key);
    }
    ~TApplicationWidgetStyle() { QApplication::setStyle(FBefore); }
    TApplicationWidgetStyle(const TApplicationWidgetStyle&) = delete;
    TApplicationWidgetStyle& operator=(const TApplicationWidgetStyle&) = delete;

private:
    QString FBefore;
};

// Text reads on a field when their lightness lies this far apart: black on
// white lies 255 apart, grey text on a grey face about 60.
constexpr int kReadableContrast = 100;

testing::AssertionResult Readable(const QColor& text, const QColor& field) {
    const int contrast = std::abs(qGray(text.rgb()) - qGray(field.rgb()));
    if (contrast >= kReadableContrast) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "text " << text.name().toStdString() << " on field "
                                       << field.name().toStdString() << " (lightness " << contrast << " apart)";
}

// The colour the widget draws the text in, as its painting tells it.
std::optional<QColor> TextColor(QWidget& widget, const QString& text) {
    const TTextRecording recording(widget);
    for (const TDrawnText& drawn : recording.Texts())
        if (drawn.Text == text) return drawn.Color;
    return std::nullopt;
}

QColor PixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

// ---- The combo box

// Where the box shows its text, without its frame.
QRect TextField(const QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.subControls = QStyle::SC_All;
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
}

enum class TMade { BeforeThePaletteChanged, AfterIt };

struct TComboCase {
    const char* Name;
    TBoxStyle Style;
    TMade Made;
};

const TComboCase kComboCases[] = {
    {"editable, made before the palette changed", TBoxStyle::csDropDown, TMade::BeforeThePaletteChanged},
    {"editable, made after it", TBoxStyle::csDropDown, TMade::AfterIt},
    {"list-only, made before the palette changed", TBoxStyle::csDropDownList, TMade::BeforeThePaletteChanged},
    {"list-only, made after it", TBoxStyle::csDropDownList, TMade::AfterIt},
    {"owner-drawn, made before the palette changed", TBoxStyle::csOwnerDrawFixed, TMade::BeforeThePaletteChanged},
    {"owner-drawn, made after it", TBoxStyle::csOwnerDrawFixed, TMade::AfterIt},
};

const QStringList kWidgetStyles = {"Fusion", "Windows"};

// A window with a box of a few items, apple selected, under the dark
// application palette, the box made before the palette changed or after as
// its case says; the window is not shown yet.
class TBoxUnderDarkPalette {
public:
    explicit TBoxUnderDarkPalette(const TComboCase& c) {
        FWindow.setGeometry(40, 40, 200, 60);
        if (c.Made == TMade::BeforeThePaletteChanged) FBox = ShownBox(c.Style);
        FDark.emplace();
        if (c.Made == TMade::AfterIt) FBox = ShownBox(c.Style);
    }

    QWidget& Window() { return FWindow; }
    TPbComboBox& Box() { return *FBox; }

private:
    std::unique_ptr<TPbComboBox> ShownBox(TBoxStyle style) {
        auto box = std::make_unique<TPbComboBox>(&FWindow, style);
        box->setGeometry(10, 10, 160, box->height());
        for (const char* item : {"apple", "banana", "cherry"}) box->Add(item);
        box->SetItemIndex(0);
        box->show();
        return box;
    }

    // Freed in the reverse order: the palette goes back before the box and
    // the window go.
    QWidget FWindow;
    std::unique_ptr<TPbComboBox> FBox;
    std::optional<TDarkApplicationPalette> FDark;
};

// The field keeps the box's Color, white for clWindow, whatever the palette
// says; the text on it, in the edit part or drawn by the box, reads on it.
TEST(PbComboBoxPalette, TextReadsOnTheFieldUnderADarkApplicationPalette) {
    for (const QString& widgetStyle : kWidgetStyles) {
        const TApplicationWidgetStyle applicationStyle(widgetStyle);
        for (const TComboCase& c : kComboCases) {
            SCOPED_TRACE(widgetStyle.toStdString() + ", " + c.Name);
            TBoxUnderDarkPalette setting(c);
            QWidget& window = setting.Window();
            TPbComboBox* box = &setting.Box();
            // The focus elsewhere, the field shows the box's Color.
            QWidget focusHolder(&window);
            focusHolder.setFocusPolicy(Qt::StrongFocus);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            focusHolder.setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&focusHolder] { return focusHolder.hasFocus(); }));

            const QRect field = TextField(*box);
            // Beyond the short text, before the button.
            const QColor fieldColor = PixelAt(*box, QPoint(field.right() - 4, field.center().y()));
            if (box->isEditable()) {
                EXPECT_EQ(fieldColor, ToQColor(clWindow));
            }
            const std::optional<QColor> text = TextColor(*box, "apple");
            ASSERT_TRUE(text.has_value()) << "the box draws its text";
            EXPECT_TRUE(Readable(*text, fieldColor));
        }
    }
}

// The rows of the open list read on their background, the selected one too.
TEST(PbComboBoxPalette, OpenListsRowsReadUnderADarkApplicationPalette) {
    for (const QString& widgetStyle : kWidgetStyles) {
        const TApplicationWidgetStyle applicationStyle(widgetStyle);
        for (const TComboCase& c : kComboCases) {
            SCOPED_TRACE(widgetStyle.toStdString() + ", " + c.Name);
            TBoxUnderDarkPalette setting(c);
            QWidget& window = setting.Window();
            TPbComboBox* box = &setting.Box();
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            box->showPopup();
            QAbstractItemView* view = box->view();
            ASSERT_TRUE(QTest::qWaitFor([view] { return view->window()->isVisible(); }));

            QWidget* viewport = view->viewport();
            const TTextRecording recording(*viewport);
            const QImage rows = viewport->grab().toImage();
            for (int row = 0; row < box->count(); ++row) {
                const QRect rect = view->visualRect(box->model()->index(row, 0));
                const QColor background = rows.pixelColor(rect.right() - 2, rect.center().y());
                bool drawn = false;
                for (const TDrawnText& text : recording.Texts()) {
                    if (text.Baseline < rect.top() || text.Baseline > rect.bottom() + 1) continue;
                    drawn = true;
                    EXPECT_TRUE(Readable(text.Color, background)) << "row " << row;
                }
                EXPECT_TRUE(drawn) << "row " << row;
            }
            box->hidePopup();
        }
    }
}


// ---- The other controls with a Color

struct TControlCase {
    const char* Name;
    std::function<std::unique_ptr<QWidget>(QWidget& window)> Make;
    // A point of the control's field that no text covers.
    QPoint Field;
};

// A control of the kind, 120 x 60, captioned "Ab", with its properties set.
template <typename Control>
std::unique_ptr<QWidget> Captioned(QWidget& window, const std::vector<std::pair<const char*, QVariant>>& properties) {
    auto control = std::make_unique<Control>(&window);
    for (const auto& [name, value] : properties) control->setProperty(name, value);
    control->setGeometry(10, 10, 120, 60);
    control->setProperty("Caption", QStringLiteral("Ab"));
    return control;
}

// Each kind as it draws a field of its own in its Color: a borderless
// bitmap button, like a transparent label or panel, shows its caption over
// its parent.
const TControlCase kControlCases[] = {
    {"panel", [](QWidget& window) { return Captioned<TPbPanel>(window, {}); }, {20, 30}},
    {"group box", [](QWidget& window) { return Captioned<TPbGroupBox>(window, {}); }, {60, 40}},
    {"label", [](QWidget& window) { return Captioned<TPbLabel>(window, {{"AutoSize", false}}); }, {100, 40}},
    {"button", [](QWidget& window) { return Captioned<TPbButton>(window, {}); }, {20, 30}},
    {"bitmap button",
     [](QWidget& window) {
         return Captioned<TPbBmpButton>(window, {{"ButtonBorder", QVariant::fromValue(TButtonBorder::bbButton)}});
     },
     {20, 30}},
};

TEST(PbControlPalette, CaptionsReadOnTheirFieldUnderADarkApplicationPalette) {
    for (const QString& widgetStyle : kWidgetStyles) {
        const TApplicationWidgetStyle applicationStyle(widgetStyle);
        for (const TMade made : {TMade::BeforeThePaletteChanged, TMade::AfterIt}) {
            for (const TControlCase& c : kControlCases) {
                SCOPED_TRACE(widgetStyle.toStdString() + ", " + c.Name +
                             (made == TMade::AfterIt ? ", made after the palette changed" : ", made before"));
                QWidget window;
                window.setGeometry(40, 40, 200, 100);
                std::unique_ptr<QWidget> control;
                if (made == TMade::BeforeThePaletteChanged) control = c.Make(window);
                const TDarkApplicationPalette dark;
                if (made == TMade::AfterIt) control = c.Make(window);
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

                const std::optional<QColor> text = TextColor(*control, "Ab");
                ASSERT_TRUE(text.has_value()) << "the control draws its caption";
                EXPECT_TRUE(Readable(*text, PixelAt(*control, c.Field)));
            }
        }
    }
}

// The image buttons draw their captions into a picture of their own: under
// the dark palette they show the very picture they show under the palette
// before.
TEST(PbControlPalette, ImageButtonsShowTheSamePictureUnderADarkApplicationPalette) {
    const std::function<std::unique_ptr<QWidget>(QWidget&)> kinds[] = {
        [](QWidget& window) { return Captioned<TPxDemoButton>(window, {}); },
        [](QWidget& window) { return Captioned<TPxPowerButton>(window, {}); },
    };
    for (const auto& make : kinds) {
        QWidget window;
        window.setGeometry(40, 40, 200, 100);
        const std::unique_ptr<QWidget> control = make(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage before = control->grab().toImage();
        const TDarkApplicationPalette dark;
        EXPECT_EQ(control->grab().toImage(), before) << control->metaObject()->className();
    }
}

}  // namespace
}  // namespace qv8
