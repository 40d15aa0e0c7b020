/*
 * Checks when the editor's text field commits. The field has its shown text and OriginalText, the
 * last committed one; Enter, leaving the field or a WithEvent write runs OnUpdate only when the
 * two differ. Plain writes from code set both at once and so stay silent. OnChange and OnUpdate
 * share the log FEvents in the order they ran, and Updates() picks out the commits.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <functional>
#include <vector>

#include "EditorFormSpy.h"
#include "PaletteChangeCounter.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"

namespace qv8::plot {
namespace {

class vEditorEditTest : public ::testing::Test {
protected:
    vEditorEditTest() {
        FEdit.SetOnChange([this](QObject*) { FEvents.push_back("change"); });
        // The entry carries the text as it stands during the commit, so a handler that ran too
        // early would show the old value.
        FEdit.SetOnUpdate([this](QObject*) { FEvents.push_back("update:" + FEdit.text()); });
        FNext.move(0, 30);
        FForm.resize(200, 80);
    }
    void Type(const QString& text) { QTest::keyClicks(&FEdit, text); }
    // Tests that type compare only the commits and leave the change entries in the log out of
    // account.
    std::vector<QString> Updates() const {
        std::vector<QString> updates;
        for (const QString& event : FEvents) {
            if (event.startsWith("update:")) updates.push_back(event);
        }
        return updates;
    }

    EditorFormSpy FForm;
    // Tab follows the order in which the fields are created, so FNext has to come after FEdit for
    // the focus test.
    TvComponentEditorEdit FEdit{&FForm};
    TvComponentEditorEdit FNext{&FForm};
    std::vector<QString> FEvents;
};

struct SilentWriteCase {
    const char* name;
    std::function<void(TvComponentEditorEdit&)> write;
    QString text;
};

TEST_F(vEditorEditTest, CodeWritesAreSilentAndBecomeTheCommittedText) {
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounded to fifteen digits it is written as
    // 0.3.
    const std::vector<SilentWriteCase> cases{
        {"AsString", [](TvComponentEditorEdit& e) { e.SetAsString("abc"); }, "abc"},
        {"AsInteger", [](TvComponentEditorEdit& e) { e.SetAsInteger(-5); }, "-5"},
        {"AsFloat", [](TvComponentEditorEdit& e) { e.SetAsFloat(2.5); }, "2.5"},
        {"AsFloatFifteenDigits", [](TvComponentEditorEdit& e) { e.SetAsFloat(0.1 + 0.2); }, "0.3"},
    };
    for (const SilentWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        FEvents.clear();
        c.write(FEdit);
        EXPECT_EQ(FEdit.text(), c.text);
        // The committed text must follow the write, or the Enter below would find a difference and
        // commit it.
        EXPECT_EQ(FEdit.OriginalText(), c.text);
        EXPECT_FALSE(FEdit.BlockingEvents());
        // Enter without typing commits nothing: the text is the committed one.
        QTest::keyClick(&FEdit, Qt::Key_Return);
        EXPECT_TRUE(FEvents.empty());
        EXPECT_EQ(FForm.UserChanges, 0);
    }
}

struct ReadCase {
    QString text;
    int asInteger;
    double asFloat;
};

TEST_F(vEditorEditTest, NumberReadsTrimAndTakeMalformedTextAsZero) {
    // The whole trimmed text has to be a number of the kind asked for. "1.5" is therefore 0 as an
    // integer, not 1, and "12abc" is 0 both ways. "99999999999" does not fit an int and reads as
    // 0, while the float keeps it.
    const std::vector<ReadCase> cases{
        {"", 0, 0},           {"  42 ", 42, 42},       {"-7", -7, -7},      {"1.5", 0, 1.5},
        {"abc", 0, 0},        {"12abc", 0, 0},         {" -2.5E2 ", 0, -250}, {"99999999999", 0, 99999999999.0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FEdit.SetAsString(c.text);
        EXPECT_EQ(FEdit.AsInteger(), c.asInteger);
        EXPECT_DOUBLE_EQ(FEdit.AsFloat(), c.asFloat);
    }
}

TEST_F(vEditorEditTest, DateTimeRoundTripsAndMalformedTextRaises) {
    // A TDateTime counts days with the time as the fraction, so .5 is noon. The tolerance of 1e-6
    // days is about 0.09 seconds, so the text must carry the time down to the second.
    const TDateTime noon = 45000.5;
    FEdit.SetAsDateTime(noon);
    EXPECT_FALSE(FEdit.text().isEmpty());
    EXPECT_NEAR(FEdit.AsDateTime(), noon, 1e-6);
    EXPECT_TRUE(FEvents.empty());
    FEdit.SetAsString("not a date");
    EXPECT_THROW(FEdit.AsDateTime(), Exception);
}

TEST_F(vEditorEditTest, EnterCommitsATypedChangeOnce) {
    FEdit.SetAsInteger(5);
    FEdit.selectAll();
    Type("7");
    EXPECT_TRUE(Updates().empty()) << "typing alone does not commit";
    QTest::keyClick(&FEdit, Qt::Key_Return);
    // The first Enter made 7 the committed text, so this one finds no difference.
    QTest::keyClick(&FEdit, Qt::Key_Enter);
    EXPECT_EQ(Updates(), std::vector<QString>{"update:7"});
    // Only the commit counts here; the typed key by itself does not reach the form.
    EXPECT_EQ(FForm.UserChanges, 1);
    EXPECT_EQ(FEdit.selectedText(), "7");
}

TEST_F(vEditorEditTest, EscapeRestoresTheCommittedTextWithoutCommitting) {
    FEdit.SetAsString("first");
    Type("xyz");
    QTest::keyClick(&FEdit, Qt::Key_Escape);
    EXPECT_EQ(FEdit.text(), "first");
    EXPECT_EQ(FEdit.selectedText(), "first");
    // Enter after Escape proves that the typed text is really dropped: had the field still held it
    // as a change, this would commit it.
    QTest::keyClick(&FEdit, Qt::Key_Return);
    EXPECT_TRUE(Updates().empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

TEST_F(vEditorEditTest, LeavingTheFieldCommitsAndTabMovesOnBothWays) {
    FForm.show();
    // Focus moves only within an active window, so the test stops here if the form does not become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    FEdit.setFocus();
    Type("12");
    QTest::keyClick(&FEdit, Qt::Key_Tab);
    EXPECT_TRUE(FNext.hasFocus());
    EXPECT_EQ(Updates(), std::vector<QString>{"update:12"});
    QTest::keyClick(&FNext, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(FEdit.hasFocus());
    EXPECT_EQ(Updates().size(), 1u) << "the unchanged second field commits nothing";
}

TEST_F(vEditorEditTest, WithEventWritesActAsTypedAndCommitOnlyChanges) {
    FEdit.SetAsInteger(3);
    FEdit.SetIntegerWithEvent(4);
    EXPECT_EQ(FEvents, (std::vector<QString>{"change", "update:4"}));
    // Typing 7 and pressing Enter counts once, but a WithEvent write tells the form twice, so the
    // two routes are not interchangeable for code that counts user changes.
    EXPECT_EQ(FForm.UserChanges, 2) << "one for the change, one for the commit";
    FEvents.clear();
    // 4.0 is written as "4", which the previous write has already committed.
    FEdit.SetDoubleWithEvent(4.0);
    EXPECT_TRUE(Updates().empty()) << "same text, nothing to commit";
    FEdit.SetStringWithEvent("x");
    EXPECT_EQ(Updates(), std::vector<QString>{"update:x"});
}

TEST_F(vEditorEditTest, DisableEmptiesAndGreysSilentlyAndEnableKeepsItEmpty) {
    FEdit.SetAsString("value");
    FEdit.Disable();
    EXPECT_FALSE(FEdit.isEnabled());
    EXPECT_EQ(FEdit.text(), "");
    // The committed text is emptied along with the shown one. If it kept "value", the two would
    // differ and the empty text would count as a change to commit.
    EXPECT_EQ(FEdit.OriginalText(), "");
    EXPECT_EQ(FEdit.Color(), clBtnFace);
    FEdit.Enable();
    EXPECT_TRUE(FEdit.isEnabled());
    EXPECT_EQ(FEdit.text(), "");
    EXPECT_EQ(FEdit.Color(), clWindow);
    EXPECT_TRUE(FEvents.empty());
    EXPECT_EQ(FForm.UserChanges, 0);
}

TEST_F(vEditorEditTest, DisableNoClearKeepsTheTextAndAnyEnableSwitchTheColour) {
    FEdit.SetAsString("kept");
    FEdit.DisableNoClear();
    EXPECT_EQ(FEdit.text(), "kept");
    EXPECT_EQ(FEdit.Color(), clBtnFace);
    // The plain Qt call switches the colour too, so the colour follows the enabled state and not
    // just the field's own Disable and Enable.
    FEdit.setEnabled(true);
    EXPECT_EQ(FEdit.Color(), clWindow);
    FEdit.setEnabled(false);
    EXPECT_EQ(FEdit.Color(), clBtnFace);
}

// An editor's refresh enables and disables every field of a page: the two
// faces come from the palette the field already has, not from a new one.
TEST_F(vEditorEditTest, DisabledFieldsShowTheButtonFaceWithoutANewPalette) {
    FEdit.resize(120, TvComponentEditorEdit::kDefaultHeight);
    PaletteChangeCounter paletteChanges;
    FEdit.installEventFilter(&paletteChanges);
    // The field holds no text in this test, so the pixel shows its background.
    const auto face = [&] { return FEdit.grab().toImage().pixelColor(8, FEdit.height() / 2); };
    FEdit.Disable();
    EXPECT_EQ(face(), ToQColor(clBtnFace));
    FEdit.Enable();
    EXPECT_EQ(face(), ToQColor(clWindow));
    // The second way of disabling must get its grey without a new palette as well.
    FEdit.DisableNoClear();
    EXPECT_EQ(face(), ToQColor(clBtnFace));
    EXPECT_EQ(paletteChanges.Count, 0);
}

TEST(vEditorEditOutsideAFormTest, CommitsWithoutAnEditorForm) {
    // The parent is no editor form, so there is nobody to tell of a user change; the commit must
    // still reach OnUpdate.
    QWidget plain;
    TvComponentEditorEdit edit(&plain);
    int updates = 0;
    edit.SetOnUpdate([&](QObject*) { ++updates; });
    edit.SetStringWithEvent("a");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(edit.height(), TvComponentEditorEdit::kDefaultHeight);
}

}  // namespace
}  // namespace qv8::plot
