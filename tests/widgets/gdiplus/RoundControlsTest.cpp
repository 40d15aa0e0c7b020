/*
 * Tests the rounded edit box, the rounded panel and the panel with picture buttons. A TRoundEdit
 * wraps an inner QLineEdit: tests drive the inner edit with keys, pastes, drops and input method
 * events, then read the text, the events and the focus back from the box. Handlers are given the
 * outer control as sender, not the edit inside it. Tests that depend on focus first show a window
 * and wait until it is active or the edit has the focus, as otherwise their keys could go
 * elsewhere. The panel tests compare painted pixels and button states.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

#include "GdipWidgetTestSupport.h"
#include "PngBytes.h"
#include "qv8/widgets/gdiplus/RoundControls.h"

namespace qv8::gdiplus {
namespace {

// A box as the editor's windows store it.
void MakeStoredBox(TRoundEdit& box) {
    box.SetRounding(6);
    box.SetBorderColor(clHighlightText);
    box.SetAlignment(TAlignment::taCenter);
    box.SetAutoSelect(false);
    box.SetHideSelection(false);
    box.SetTabStop(true);
    box.SetBounds(10, 10, 58, 24);
    box.SetColor(0xFFFFDF);
    // Tests below select parts of this text by index: three characters from 1 are "0.0", two from
    // 4 are "dB".
    box.SetText(QStringLiteral("+0.0dB"));
}

// Sends each character straight to the widget as a press and a release, so neither a shown window
// nor the focus is needed. For digits and Latin letters the upper-case character code is also the
// Qt key code.
void TypeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

// The second call brings no new text, so OnChange stays silent. The spaces at both ends must
// survive: the text is neither trimmed nor read as a number.
TEST(RoundEdit, SettingTheSameTextTwiceFiresOnce) {
    TRoundEdit box;
    int changes = 0;
    box.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &box);
        ++changes;
    };
    box.SetText(QStringLiteral(" -12.5dB "));
    box.SetText(QStringLiteral(" -12.5dB "));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Text(), QStringLiteral(" -12.5dB "));
    box.SetText(QStringLiteral("0"));
    EXPECT_EQ(changes, 2);
}

TEST(RoundEdit, ALongTextSetByCodeShowsItsStart) {
    QWidget window;
    window.resize(200, 60);
    TRoundEdit box(&window);
    MakeStoredBox(box);
    box.SetAlignment(TAlignment::taLeftJustify);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box.SetText(QStringLiteral("Subwoofer output channel 2 of the main zone"));
    // QLineEdit works out its horizontal scroll when it paints, so pending events must run before
    // the position at the left edge means anything.
    QApplication::processEvents();
    QLineEdit& edit = box.Edit();
    // The character at the edit's left edge is the text's first.
    EXPECT_LE(edit.cursorPositionAt(QPoint(2, edit.height() / 2)), 1);
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST(RoundEdit, IsAlways24HighWithTheInnerEditPlaced) {
    TRoundEdit box;
    MakeStoredBox(box);
    EXPECT_EQ(box.height(), 24);
    // Neither a height of 60 through SetBounds nor one of 40 through resize may stick.
    box.SetBounds(0, 0, 58, 60);
    box.resize(58, 40);
    EXPECT_EQ(box.height(), 24);
    EXPECT_EQ(box.Controls().RightControlSize(), 2);
    // Of the 58 pixels across, 6 stay free on the left and 58 - 6 - 44 = 8 on the right. The
    // figures hold for a rounding of 6 and no buttons, so a change to MakeStoredBox changes them.
    EXPECT_EQ(box.Edit().geometry(), QRect(6, 5, 44, 18));
}

TEST(RoundEdit, NumbersOnlyFiltersTypedCharactersOnly) {
    QWidget window;
    TRoundEdit box(&window);
    MakeStoredBox(box);
    box.SetNumbersOnly(true);
    EXPECT_EQ(box.Text(), QStringLiteral("+0.0dB"));  // the stored text stays
    box.SetText(QString());
    // The minus and the point are refused one by one while the digits around them go in, which
    // leaves "15". SetText further down is not filtered and keeps "-3.5".
    TypeText(box.Edit(), QStringLiteral("-1.5"));
    EXPECT_EQ(box.Text(), QStringLiteral("15"));
    box.SetText(QStringLiteral("-3.5"));
    EXPECT_EQ(box.Text(), QStringLiteral("-3.5"));
}

TEST(RoundEdit, ReadOnlyBoxStillReportsKeysWithTheBoxAsSender) {
    TRoundEdit box;
    MakeStoredBox(box);
    box.SetReadOnly(true);
    std::vector<int> keys;
    box.OnKeyDown = [&](QObject* sender, int& key, TShiftState) {
        EXPECT_EQ(sender, &box);
        keys.push_back(key);
    };
    SendKey(box.Edit(), QEvent::KeyPress, Qt::Key_Return);
    TypeText(box.Edit(), QStringLiteral("7"));
    EXPECT_EQ(box.Text(), QStringLiteral("+0.0dB"));
    // Handlers get Windows-style key codes: Return arrives as 0x0D, not as Qt's own key value, and
    // 7 as its character code.
    const std::vector<int> expected{0x0D, '7'};
    EXPECT_EQ(keys, expected);
}

TEST(RoundEdit, KeyHandlerThatClearsTheKeyStopsIt) {
    TRoundEdit box;
    // Setting the key to 0 swallows the whole key press, so the character that goes with it is not
    // typed either.
    box.OnKeyDown = [](QObject*, int& key, TShiftState) { key = 0; };
    TypeText(box.Edit(), QStringLiteral("5"));
    EXPECT_EQ(box.Text(), QString());
}

TEST(RoundEdit, KeyPressHandlerCanReplaceTheCharacter) {
    TRoundEdit box;
    // The handler changes the character in place, and a null QChar drops it. "1,5x" therefore
    // becomes "1.5".
    box.OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char(',')) key = QLatin1Char('.');
        if (key == QLatin1Char('x')) key = QChar();
    };
    TypeText(box.Edit(), QStringLiteral("1,5x"));
    EXPECT_EQ(box.Text(), QStringLiteral("1.5"));
}

TEST(RoundEdit, MaxLengthLimitsTypingAndTextSetByCode) {
    TRoundEdit box;
    box.SetMaxLength(3);
    TypeText(box.Edit(), QStringLiteral("12345"));
    EXPECT_EQ(box.Text(), QStringLiteral("123"));
    int changes = 0;
    box.OnChange = [&](QObject*) { ++changes; };
    box.SetText(QStringLiteral("987654"));
    EXPECT_EQ(box.Text(), QStringLiteral("987"));
    EXPECT_EQ(changes, 1);
    // The comparison with the present text comes after the cut: "9876" is cut to "987", which is
    // already shown, so OnChange does not fire again.
    box.SetText(QStringLiteral("9876"));  // cut, it is the text shown
    EXPECT_EQ(changes, 1);
}

// A box of five characters in a shown window, its edit focused and holding
// "ab" with the caret at the end.
class RoundEditLimitInWindow : public ::testing::Test {
protected:
    // The order matters: the click that gives the edit the focus also moves the caret, so the
    // caret is put at the end last. The tests count on the three free places after "ab".
    void SetUp() override {
        FWindow.resize(200, 60);
        FBox = new TRoundEdit(&FWindow);
        FBox->SetBounds(10, 10, 120, 24);
        FBox->SetMaxLength(5);
        FBox->SetText(QStringLiteral("ab"));
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        FWindow.activateWindow();
        QTest::mouseClick(FWindow.windowHandle(), Qt::LeftButton, {},
                          FBox->Edit().mapTo(&FWindow, FBox->Edit().rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FBox->Edit().hasFocus(); }));
        FBox->Edit().end(false);
    }

    QWidget FWindow;
    // Owned by FWindow as its child.
    TRoundEdit* FBox = nullptr;
};

TEST_F(RoundEditLimitInWindow, APasteIsCutToWhatFits) {
    // Two of the five places are taken, so only "12a" of the pasted text goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("12abc34"));
    QTest::keyClick(FWindow.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FBox->Text(), QStringLiteral("ab12a"));

    // Over a selection, the paste replaces it and is cut to the room left.
    FBox->Edit().setSelection(1, 3);
    // The selection covers "b12" of "ab12a". Without it two characters remain, which leaves room
    // for three, and "12a" lands between them. Counting room before the selection is removed would
    // let nothing in.
    QTest::keyClick(FWindow.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FBox->Text(), QStringLiteral("a12aa"));
}

TEST_F(RoundEditLimitInWindow, ANumbersOnlyBoxTakesAPastedTextUnfilteredButCut) {
    FBox->SetNumbersOnly(true);
    // A paste passes the digit filter by, unlike typing or a drop, but not the length limit: three
    // places are free, so "-1." is what remains.
    QGuiApplication::clipboard()->setText(QStringLiteral("-1.5e7"));
    QTest::keyClick(FWindow.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FBox->Text(), QStringLiteral("ab-1."));
}

TEST_F(RoundEditLimitInWindow, ADroppedTextIsCutToWhatFits) {
    QLineEdit& edit = FBox->Edit();
    QMimeData dragged;
    dragged.setText(QStringLiteral("12abc34"));
    // A point near the right end lies past the short text, so the drop goes in after "ab".
    const QPointF at = edit.rect().bottomRight() - QPoint(2, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    // The enter event precedes the drop, as it does in a real drag.
    QApplication::sendEvent(&edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    EXPECT_EQ(FBox->Text(), QStringLiteral("ab12a"));
}

// A number-only box takes the digits 0 to 9 and nothing else, whichever
// way text is typed: keys, an input method's commit, a drop. Full-width
// digits count as those digits.
TEST_F(RoundEditLimitInWindow, ANumbersOnlyBoxTakesOnlyDigitsFromKeysInputMethodsAndDrops) {
    FBox->SetNumbersOnly(true);
    // 0 means no limit, so the filter alone decides what is taken in the cases below.
    FBox->SetMaxLength(0);
    struct Case {
        const char16_t* Typed;
        const char* Taken;
    };
    // Full-width 7 and 1 are taken and stored as plain digits. The Arabic-Indic 3 and the
    // superscript 2 are refused although Unicode classes them as numbers, so a general check for
    // numeric characters would not be enough here.
    const Case keys[] = {
        {u"\uFF17", "7"}, {u"\uFF11", "1"}, {u"\u0663", ""}, {u"\u00B2", ""}, {u"a", ""}, {u"-", ""},
        {u".", ""},        {u"5", "5"},       {u"\u4E2D", ""},
    };
    for (const Case& c : keys) {
        FBox->SetText(QString());
        // A null widget sends the key to the one with the focus, and the cast picks the widget
        // overload over the window one. With an unknown key code, only the text says what was
        // typed.
        QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown,
                            QString::fromUtf16(c.Typed), Qt::NoModifier);
        EXPECT_EQ(FBox->Text(), QLatin1String(c.Taken)) << QString::fromUtf16(c.Typed).toStdString();
    }

    // A commit is filtered character by character, not taken or refused as a whole: "1a", the
    // Arabic-Indic 3 and "2" leave "12".
    const Case commits[] = {{u"ab\u4E2D", ""}, {u"\uFF11\uFF12", "12"}, {u"1a\u06632", "12"}};
    for (const Case& c : commits) {
        FBox->SetText(QString());
        // Composition text comes before the commit as it would from a real input method, and it
        // must not end up in the box's text.
        QInputMethodEvent preedit(QStringLiteral("zhong"), {});
        QApplication::sendEvent(QGuiApplication::focusObject(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf16(c.Typed));
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        EXPECT_EQ(FBox->Text(), QLatin1String(c.Taken)) << QString::fromUtf16(c.Typed).toStdString();
    }

    FBox->SetText(QString());
    QMimeData dragged;
    // Of this text the 1 and the full-width 2 get through, the latter as a plain 2.
    dragged.setText(QString::fromUtf16(u"a1-b\uFF12.\u0663"));
    QLineEdit& edit = FBox->Edit();
    QDragEnterEvent enter(edit.rect().center(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &enter);
    QDropEvent drop(QPointF(edit.rect().center()), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&edit, &drop);
    EXPECT_EQ(FBox->Text(), QStringLiteral("12"));

    // Without NumbersOnly every character goes in.
    FBox->SetNumbersOnly(false);
    FBox->SetText(QString());
    // The same Arabic-Indic digit that was refused above now goes in, and the commit adds its
    // three characters after it.
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QStringLiteral("\u0663"),
                        Qt::NoModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ab\u4E2D"));
    QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    EXPECT_EQ(FBox->Text(), QStringLiteral("\u0663ab\u4E2D"));
}

// A key handler's replacement character is typed as the box lets it in.
TEST(RoundEdit, AKeyPressHandlersReplacementIsFilteredByNumbersOnly) {
    TRoundEdit box;
    box.SetNumbersOnly(true);
    // The filter sees what the handler leaves, not the key pressed. The 1 turns into x and is
    // refused; the 2 turns into a full-width 9 and is stored as a plain 9.
    box.OnKeyPress = [](QObject*, QChar& key) { key = key == u'1' ? QChar(u'x') : QChar(0xFF19); };
    TypeText(box.Edit(), QStringLiteral("12"));
    EXPECT_EQ(box.Text(), QStringLiteral("9"));
}

TEST(RoundEdit, FontAndBodyColourReachTheInnerEdit) {
    TRoundEdit box;
    MakeStoredBox(box);
    // FontRef changes the box's font in place, and the new colour must reach the inner edit
    // without a call to SetFont.
    box.FontRef().SetColor(0x008000);
    EXPECT_EQ(box.Edit().palette().color(QPalette::Text), QColor(0, 128, 0));
    box.FontRef().SetColor(clBlack);
    EXPECT_EQ(box.Edit().palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(box.Edit().palette().color(QPalette::Base), ToQColor(0xFFFFDF));
    box.SetColor(clWhite);
    EXPECT_EQ(box.Edit().palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST(RoundEdit, FollowsTheParentFontUntilGivenItsOwn) {
    QWidget window;
    TRoundEdit box(&window);
    QFont large = window.font();
    large.setPixelSize(20);
    window.setFont(large);
    // A negative height gives the character size in pixels, so a parent font of 20 pixels reads as
    // -20.
    EXPECT_EQ(box.Font().Height(), -20);
    EXPECT_EQ(box.Edit().font().pixelSize(), 20);
    TFont own;
    own.SetName(QStringLiteral("Tahoma"));
    own.SetHeight(-11);
    // Giving the box a font of its own clears ParentFont, and that is why the parent's later
    // change to 30 pixels no longer reaches it.
    box.SetFont(own);
    EXPECT_FALSE(box.ParentFont());
    large.setPixelSize(30);
    window.setFont(large);
    EXPECT_EQ(box.Font().Height(), -11);
}

TEST(RoundEdit, EnabledIsTheInnerEdits) {
    TRoundEdit box;
    box.SetEnabled(false);
    EXPECT_FALSE(box.Enabled());
    EXPECT_FALSE(box.Edit().isEnabled());
    // Only the inner edit is disabled while the outer widget stays enabled. Code that wants the
    // box's state must therefore ask Enabled(), not Qt's isEnabled().
    EXPECT_TRUE(box.isEnabled());
}

// The body keeps its colour; the text greys as in every disabled edit.
TEST(RoundEdit, DisabledBoxGreysItsText) {
    TRoundEdit box;
    box.SetColor(0xFFFFDF);
    TFont font = box.Font();
    font.SetColor(clBlack);
    box.SetFont(font);
    box.SetEnabled(false);
    const QPalette palette = box.Edit().palette();
    // The grey belongs to the palette's disabled group alone. The active group keeps the font's
    // black, so enabling the box again needs no colour restored.
    EXPECT_EQ(FromQColor(palette.color(QPalette::Disabled, QPalette::Text)), ColorToRGB(clGrayText));
    EXPECT_EQ(FromQColor(palette.color(QPalette::Active, QPalette::Text)), clBlack);
    EXPECT_EQ(FromQColor(palette.color(QPalette::Disabled, QPalette::Base)), 0xFFFFDFu);
    EXPECT_EQ(box.Color(), 0xFFFFDFu);
}

TEST(RoundEdit, TabFocusWithoutAutoSelectKeepsTheTextUnselected) {
    QWidget window;
    window.resize(200, 100);
    TRoundEdit first(&window);
    TRoundEdit second(&window);
    MakeStoredBox(first);
    MakeStoredBox(second);
    second.move(10, 50);
    second.SetAutoSelect(true);
    int exits = 0;
    first.OnExit = [&](QObject* sender) {
        EXPECT_EQ(sender, &first);
        ++exits;
    };
    window.show();
    window.activateWindow();
    // Activation depends on the window system, so up to 50 rounds of events are allowed for it. If
    // the window still is not active, the focus check below ends the test.
    for (int i = 0; i < 50 && !window.isActiveWindow(); ++i) QApplication::processEvents();
    first.Edit().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(first.Edit().hasFocus());
    EXPECT_FALSE(first.Edit().hasSelectedText());
    second.Edit().setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // QLineEdit by itself selects its text when Tab brings the focus. AutoSelect decides whether
    // that stands, so the first box shows no selection and the second does.
    EXPECT_TRUE(second.Edit().hasSelectedText());
    EXPECT_EQ(exits, 1);
}

// Without HideSelection a box's selection stays on view when the focus
// leaves; with it, the selection is hidden and comes back with the focus.
// Without AutoSelect the focus coming by Tab shows the selection kept.
TEST(RoundEdit, TheSelectionStaysOverAFocusChangeShownOrHiddenByHideSelection) {
    QWidget window;
    window.resize(200, 100);
    TRoundEdit shown(&window);
    TRoundEdit hidden(&window);
    for (TRoundEdit* box : {&shown, &hidden}) MakeStoredBox(*box);
    hidden.move(10, 50);
    hidden.SetHideSelection(true);
    EXPECT_FALSE(shown.HideSelection());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    shown.SetFocus();
    shown.Edit().setSelection(1, 3);
    // Moving the focus to the other box is what puts the selection to the test: "0.0" must still
    // be selected in the box just left.
    hidden.SetFocus();
    EXPECT_EQ(shown.Edit().selectedText(), QStringLiteral("0.0"));
    hidden.Edit().setSelection(4, 2);
    shown.SetFocus();
    EXPECT_FALSE(hidden.Edit().hasSelectedText());
    EXPECT_EQ(shown.Edit().selectedText(), QStringLiteral("0.0"));
    hidden.SetFocus();
    // The hidden selection was put aside, not lost: "dB" is back as soon as the focus returns.
    EXPECT_EQ(hidden.Edit().selectedText(), QStringLiteral("dB"));

    // The hidden box is last in the Tab order, so Tab wraps round to the shown one. Its "0.0" must
    // come through rather than being replaced by a selection of the whole text.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_TRUE(shown.Edit().hasFocus());
    EXPECT_EQ(shown.Edit().selectedText(), QStringLiteral("0.0"));
    // Text set in code drops the selection kept.
    hidden.SetText(QStringLiteral("-1.5dB"));
    // The kept selection belonged to the old text; restoring it would mark characters of the new
    // one that nobody had selected.
    hidden.SetFocus();
    EXPECT_FALSE(hidden.Edit().hasSelectedText());
    // A selection made while the box is without the focus (keys that reach
    // it before its window is active again) is the one it comes back with.
    shown.Edit().selectAll();
    shown.SetFocus();
    EXPECT_EQ(shown.Edit().selectedText(), shown.Edit().text());
}

// A focus change made by code has fired its handlers when the call
// returns: the box left exits, then the box entered enters.
TEST(RoundEdit, SetFocusReturnsWithTheExitAndEnterFired) {
    QWidget window;
    window.resize(200, 100);
    TRoundEdit first(&window);
    TRoundEdit second(&window);
    second.move(10, 50);
    std::vector<std::string> fired;
    for (auto [box, name] : {std::pair{&first, std::string("first")}, std::pair{&second, std::string("second")}}) {
        // The name is captured by value because the handlers outlive the loop; the log is shared
        // by reference.
        box->OnEnter = [&fired, name](QObject*) { fired.push_back(name + " enter"); };
        box->OnExit = [&fired, name](QObject*) { fired.push_back(name + " exit"); };
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activating the window may already move the focus and fire handlers. Those events are run and
    // their entries cleared, so the log starts with the first SetFocus.
    QApplication::processEvents();
    fired.clear();
    first.SetFocus();
    EXPECT_EQ(fired, (std::vector<std::string>{"first enter"}));
    second.SetFocus();
    // No events are run between the calls and the checks, so a handler that was merely queued
    // would be missing here.
    EXPECT_EQ(fired, (std::vector<std::string>{"first enter", "first exit", "second enter"}));
}

TEST(RoundEdit, WithoutTabStopAClickFocusesTheBoxAndTabPassesItBy) {
    QWidget window;
    window.resize(200, 100);
    TRoundEdit first(&window);
    TRoundEdit readOut(&window);
    TRoundEdit last(&window);
    for (TRoundEdit* box : {&first, &readOut, &last}) MakeStoredBox(*box);
    readOut.SetTabStop(false);
    readOut.SetReadOnly(true);
    readOut.move(80, 10);
    last.move(10, 50);
    int keys = 0;
    // Counts keys that reach the read-only box, which shows that the click gave it working focus
    // and that being read-only does not silence its handler.
    readOut.OnKeyDown = [&](QObject*, int&, TShiftState) { ++keys; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(readOut.TabStop());

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      readOut.mapTo(&window, readOut.rect().center()));
    EXPECT_TRUE(readOut.Edit().hasFocus());
    QTest::keyClick(window.windowHandle(), Qt::Key_Right);
    EXPECT_EQ(keys, 1);

    first.SetFocus();
    // The boxes were created in the order first, readOut, last, so without the skip Tab would stop
    // at the read-out.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    EXPECT_TRUE(last.Edit().hasFocus()) << "Tab passes the box off the Tab order by";
}

TEST(RoundPanel, PaintsARoundedBody) {
    TRoundPanel panel;
    panel.resize(60, 24);
    panel.SetRounding(6);
    panel.SetColor(clRed);
    panel.SetBorderColor(clBlue);
    const QImage image = RenderOnWhite(panel);
    // The middle of the body and a point near its left side must both be the pure fill colour.
    EXPECT_EQ(PixelColor(image, 30, 12), clRed);
    EXPECT_EQ(PixelColor(image, 5, 16), clRed);
    // Outside the rounded corners the background shows.
    EXPECT_EQ(PixelColor(image, 0, 0), clWhite);
    EXPECT_EQ(PixelColor(image, 59, 23), clWhite);
    // The outline runs along the left and bottom edges.
    EXPECT_GT(GetBValue(PixelColor(image, 0, 12)), 200);
    EXPECT_LT(GetRValue(PixelColor(image, 0, 12)), 100);
    EXPECT_GT(GetBValue(PixelColor(image, 30, 23)), 200);
}

TEST(RoundControlPanel, ButtonsArePlacedAndHitBetweenTheirEdges) {
    TRoundControlPanel panel;
    panel.resize(100, 24);
    panel.SetRounding(8);
    TRoundControl* inside = panel.Controls().Add();
    inside->Picture().LoadFromBytes(PngBytes(10, 10, Qt::green));
    TRoundControl* outside = panel.Controls().Add();
    outside->Picture().LoadFromBytes(PngBytes(12, 10, Qt::green));
    outside->SetPosition(TControlPosition::cpRight);
    // The button outside the body takes its 12 pixels plus a gap of 2, which makes 14.
    EXPECT_EQ(panel.Controls().RightControlSize(), 2 + 12);
    EXPECT_EQ(panel.Controls().RightSize(), 14);
    EXPECT_EQ(panel.IndentRight(), 14);
    const std::vector<QPoint> at = panel.ControlPositions();
    // Positions come in the order the buttons were added. The first is at 100 - 14 - 14 - 4 = 68,
    // the second at 100 - 14 + 2 = 88. Pictures 10 high in a panel of 24 start at (24 - 10) / 2 =
    // 7.
    EXPECT_EQ(at[0], QPoint(100 - 14 - 14 - 4, 7));
    EXPECT_EQ(at[1], QPoint(100 - 14 + 2, 7));
    // The left edge itself is no hit: 68 gives -1 and 69 gives button 0. At 80, past the picture's
    // 10 pixels, there is again no button.
    EXPECT_EQ(panel.ControlAtPos(at[0].x()), -1);
    EXPECT_EQ(panel.ControlAtPos(at[0].x() + 1), 0);
    EXPECT_EQ(panel.ControlAtPos(at[0].x() + 12), -1);
    EXPECT_EQ(panel.ControlAtPos(at[1].x() + 5), 1);
}

TEST(RoundControlPanel, ReleaseElsewhereReturnsThePressedButtonToNormal) {
    TRoundControlPanel panel;
    panel.resize(100, 24);
    TRoundControl* button = panel.Controls().Add();
    button->Picture().LoadFromBytes(PngBytes(10, 10, Qt::green));
    std::vector<int> clicks;
    panel.OnControlClick = [&](QObject* sender, int index) {
        EXPECT_EQ(sender, &panel);
        clicks.push_back(index);
    };
    // The panel is asked where the button lies, so the test does not depend on layout figures; 3
    // pixels in is clear of the edge that does not count as a hit.
    const int x = panel.ControlPositions()[0].x() + 3;
    SendMouse(panel, QEvent::MouseButtonPress, QPoint(x, 12));
    EXPECT_EQ(button->State(), TControlState::csDown);
    // Position 20 is far from the button at the right. The release must still reset the button, or
    // it would stay drawn as pressed, and it must not count as a click.
    SendMouse(panel, QEvent::MouseButtonRelease, QPoint(20, 12));
    EXPECT_EQ(button->State(), TControlState::csNormal);
    EXPECT_TRUE(clicks.empty());
    SendMouse(panel, QEvent::MouseButtonPress, QPoint(x, 12));
    SendMouse(panel, QEvent::MouseButtonRelease, QPoint(x, 12));
    // Only the second pair, pressed and released on the same button, is reported, with the
    // button's index 0.
    EXPECT_EQ(clicks, std::vector<int>{0});
}

TEST(RoundControlPanel, HoverFollowsThePointer) {
    TRoundControlPanel panel;
    panel.resize(100, 24);
    TRoundControl* button = panel.Controls().Add();
    button->Picture().LoadFromBytes(PngBytes(10, 10, Qt::green));
    const int x = panel.ControlPositions()[0].x() + 3;
    SendMove(panel, QPoint(x, 12), Qt::NoButton);
    EXPECT_EQ(button->State(), TControlState::csHover);
    // A pointer that leaves the panel sends no further move, so the hover state has to be cleared
    // by the leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&panel, &leave);
    EXPECT_EQ(button->State(), TControlState::csNormal);
}

}  // namespace
}  // namespace qv8::gdiplus
