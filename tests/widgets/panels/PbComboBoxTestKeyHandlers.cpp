// What a program's handlers hear from one key typed into a panel combo box:
// each handler once per key, in the box's order, whether the key completes
// an item, matches none or steps back, with the auto-complete on and off.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

#include "PbTestSupport.h"
#include "qv8/widgets/panels/PbCmboBx.h"

namespace qv8 {
namespace {

using TKeyStyle = TPbCustomComboBox::TComboBoxStyle;
using THeardKeys = std::vector<std::string>;

// Backspace arrives in OnKeyPress as a control character, which would be unreadable in a failure
// message.
std::string KeyName(QChar key) {
    return key == QChar(u'\b') ? std::string("Backspace") : QString(key).toStdString();
}

// One key and the complete list of handler calls expected for it. A handler missing from Heard
// must stay silent, so the list also proves what does not fire.
struct TTypedKey {
    const char* Name;
    TKeyStyle Style;
    bool AutoComplete;
    // Typed before the handlers listen.
    std::vector<Qt::Key> Before;
    Qt::Key Key;
    THeardKeys Heard;
};

// Keys go to the native window, not straight to the box, so Qt passes them to the focused widget
// as it does with real typing.
class PbComboBoxKeyHandlers : public PbActiveWindowTest {
protected:
    void Type(Qt::Key key) { QTest::keyClick(FWindow.windowHandle(), key); }
};

// The order depends on key and style. In an editable box with auto-complete a letter is heard in
// OnKeyPress first, but Backspace only after OnChange; without auto-complete OnKeyPress comes
// first for both. In a list OnKeyPress comes last. For example, B and R select Bravo, and
// Backspace leaves "b", which finds Beta: hence a click and a change, and in the editable box a
// match too.
TEST_F(PbComboBoxKeyHandlers, EachHandlerHearsAKeyOnceInTheBoxsOrder) {
    // A failed ASSERT inside Show only leaves Show; the wrapper stops this test as well.
    ASSERT_NO_FATAL_FAILURE(Show());
    const TTypedKey keys[] = {
        {"a letter that completes an item", TKeyStyle::csDropDown, true, {}, Qt::Key_B,
         {"OnKeyPress b", "OnClick", "OnChange", "OnMatch"}},
        {"a letter that matches nothing", TKeyStyle::csDropDown, true, {}, Qt::Key_X, {"OnKeyPress x", "OnChange"}},
        {"Backspace that completes another item", TKeyStyle::csDropDown, true, {Qt::Key_B, Qt::Key_R},
         Qt::Key_Backspace, {"OnClick", "OnChange", "OnKeyPress Backspace", "OnMatch"}},
        {"Backspace to a text that matches nothing", TKeyStyle::csDropDown, true, {Qt::Key_X, Qt::Key_Y},
         Qt::Key_Backspace, {"OnChange", "OnKeyPress Backspace"}},
        {"Backspace that empties the text", TKeyStyle::csDropDown, true, {Qt::Key_X}, Qt::Key_Backspace,
         {"OnClick", "OnChange", "OnKeyPress Backspace"}},
        {"a letter an item begins with, no auto-complete", TKeyStyle::csDropDown, false, {}, Qt::Key_B,
         {"OnKeyPress b", "OnChange"}},
        {"a letter that matches nothing, no auto-complete", TKeyStyle::csDropDown, false, {}, Qt::Key_X,
         {"OnKeyPress x", "OnChange"}},
        {"Backspace, no auto-complete", TKeyStyle::csDropDown, false, {Qt::Key_X}, Qt::Key_Backspace,
         {"OnKeyPress Backspace", "OnChange"}},
        {"a letter that finds an item in a list", TKeyStyle::csDropDownList, true, {}, Qt::Key_B,
         {"OnClick", "OnChange", "OnKeyPress b"}},
        {"Backspace that finds another item in a list", TKeyStyle::csDropDownList, true, {Qt::Key_B, Qt::Key_R},
         Qt::Key_Backspace, {"OnClick", "OnChange", "OnKeyPress Backspace"}},
    };
    for (const TTypedKey& typed : keys) {
        SCOPED_TRACE(typed.Name);
        // Each case gets a new box, so no text, selection or search carries over from the case
        // before.
        TPbComboBox box(&FWindow);
        box.setGeometry(10, 10, 140, 22);
        box.SetStyle(typed.Style);
        box.SetAutoComplete(typed.AutoComplete);
        for (const char* item : {"Alpha", "Beta", "Bravo"}) box.Add(QString::fromLatin1(item));
        box.show();
        box.setFocus();
        // The typed keys reach whatever has the focus, so typing has to wait until the box has it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.hasFocus(); }));
        // Typed while no handler is set, so these keys prepare the text without appearing in the
        // log.
        for (const Qt::Key key : typed.Before) Type(key);
        THeardKeys heard;
        box.SetOnKeyPress([&heard](QObject*, QChar& key) { heard.push_back("OnKeyPress " + KeyName(key)); });
        box.SetOnClick([&heard](QObject*) { heard.push_back("OnClick"); });
        box.SetOnChange([&heard](QObject*) { heard.push_back("OnChange"); });
        box.SetOnMatch([&heard](QObject*) { heard.push_back("OnMatch"); });

        Type(typed.Key);
        // Comparing whole lists catches a handler called twice, left out or called in the wrong
        // order.
        EXPECT_EQ(heard, typed.Heard);
    }
}

}  // namespace
}  // namespace qv8
