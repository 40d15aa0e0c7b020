/*
 * Checks the editor's list box, whose entries carry a QObject: deleting, reordering by drag,
 * clicks, drawing, and an error raised in a click handler. Fill names the objects "a", "b" and so
 * on, and Order reads them back as one string, so "bcad" shows that the objects moved with their
 * entries. The table tests reuse one list and empty it before each case: TearDown to free the
 * objects, clear() to drop the entries, then Fill.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/editor/vEditorListBox.h"
#include "support/ErrorBoxes.h"

namespace qv8::plot {
namespace {

class vEditorListBoxTest : public ::testing::Test {
protected:
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            auto* object = new QObject;
            object->setObjectName(QString(QChar('a' + i)));
            FObjects.push_back(object);
            FList.AddObject(object->objectName(), object);
        }
        // Thirty rows high, so that a drop at twenty rows is still inside the list but below its
        // last entry.
        FList.resize(100, 30 * FList.sizeHintForRow(0));
        FList.SetOnClick([this](QObject*) { ++FClicks; });
        FList.SetOnItemMove([this](QObject*) { ++FMoves; });
    }
    QString Order() const {
        QString order;
        for (int i = 0; i < FList.count(); ++i) order += FList.Object(i)->objectName();
        return order;
    }
    // The entries stay behind with pointers to deleted objects, so a test that calls this itself
    // has to clear the list before it reads from it again.
    void TearDown() override {
        // Entries whose objects the list has not freed still belong to the test.
        for (int i = 0; i < FList.count(); ++i) delete FList.Object(i);
    }

    TvComponentEditorListBox FList;
    // These pointers turn null when their object dies, which tells a freed object from one that
    // was only taken off the list.
    std::vector<QPointer<QObject>> FObjects;
    int FClicks = 0;
    int FMoves = 0;
};

struct DeleteCase {
    int count;
    int selected;
    QString remaining;
    int selectedAfter;
};

TEST_F(vEditorListBoxTest, DeleteSelectedObjectFreesItAndKeepsTheSelectionInTheList) {
    // The selection keeps its index when an entry moves up into the gap: deleting 0 of "abc"
    // leaves 0, now "b". Deleting the last one steps back from 2 to 1, and deleting the only one
    // leaves -1.
    const std::vector<DeleteCase> cases{
        {3, 0, "bc", 0},
        {3, 1, "ac", 1},
        {3, 2, "ab", 1},
        {1, 0, "", -1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries, selected " << c.selected);
        TearDown();
        FList.clear();
        // Fill appends, so without this FObjects[c.selected] would be an object of an earlier
        // case, already null.
        FObjects.clear();
        Fill(c.count);
        FClicks = 0;
        FList.SetItemIndex(c.selected);
        FList.DeleteSelectedObject();
        EXPECT_EQ(Order(), c.remaining);
        EXPECT_EQ(FList.ItemIndex(), c.selectedAfter);
        EXPECT_TRUE(FObjects[c.selected].isNull()) << "the deleted entry's object is freed";
        // Covers the selection from code as well as the deletion, since the count was reset before
        // both.
        EXPECT_EQ(FClicks, 0);
    }
}

TEST_F(vEditorListBoxTest, DeleteSelectedObjectWithoutASelectionDeletesNothing) {
    Fill(2);
    FList.SetItemIndex(-1);
    FList.DeleteSelectedObject();
    EXPECT_EQ(Order(), "ab");
    EXPECT_FALSE(FObjects[0].isNull());
    FList.clear();
    FList.DeleteSelectedObject();
    EXPECT_EQ(FList.count(), 0);
}

TEST_F(vEditorListBoxTest, DeleteObjectIndexKeepsTheObjectAndTheSelectedPlace) {
    Fill(3);
    FList.SetItemIndex(2);
    QObject* first = FObjects[0];
    FList.DeleteObjectIndex(first);
    EXPECT_EQ(Order(), "bc");
    EXPECT_EQ(FList.ItemIndex(), 1) << "index 2 is past the end now";
    EXPECT_FALSE(FObjects[0].isNull());
    // DeleteObjectIndex takes only the entry off the list. TearDown can no longer find the object
    // there, so the test frees it.
    delete first;
    // An object that is not in the list must remove nothing, and being on the stack it must not be
    // freed either.
    QObject stranger;
    FList.DeleteObjectIndex(&stranger);
    EXPECT_EQ(Order(), "bc");
    FList.SelectLast();
    EXPECT_EQ(FList.ItemIndex(), 1);
}

struct DropCase {
    const char* name;
    int selected;
    double row;  // the drop's height in entries
    QString order;
    int selectedAfter;
    int moves;
};

TEST_F(vEditorListBoxTest, DroppingMovesTheSelectedEntryToTheEntryUnderThePointer) {
    // The target is the whole row under the pointer: 2.5 is entry 2, so "a" goes there and gives
    // "bcad". A drop at 20 is held to the last entry, 3. A drop at 1.9 is still entry 1, the
    // selected one, so nothing moves and OnItemMove stays quiet.
    const std::vector<DropCase> cases{
        {"down", 0, 2.5, "bcad", 2, 1},
        {"up", 3, 0.2, "dabc", 0, 1},
        {"below the last", 1, 20, "acdb", 3, 1},
        {"onto itself", 1, 1.9, "abcd", 1, 0},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        FList.clear();
        Fill(4);
        FMoves = 0;
        FList.SetItemIndex(c.selected);
        // The list names itself as the source; the next test shows that any other source is
        // refused.
        FList.DragDrop(&FList, 5, static_cast<int>(c.row * FList.sizeHintForRow(0)));
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(FList.ItemIndex(), c.selectedAfter);
        EXPECT_EQ(FMoves, c.moves);
    }
}

TEST_F(vEditorListBoxTest, DropsFromElsewhereAreIgnored) {
    Fill(3);
    FList.SetItemIndex(0);
    QObject other;
    // The height is that of entry 2, so from the list itself this drop would have moved "a".
    FList.DragDrop(&other, 5, 2 * FList.sizeHintForRow(0));
    EXPECT_EQ(Order(), "abc");
    EXPECT_EQ(FMoves, 0);
}

TEST_F(vEditorListBoxTest, OnClickFiresForTheUsersSelectionOnly) {
    Fill(3);
    FList.SetItemIndex(0);
    FList.SelectLast();
    EXPECT_EQ(FClicks, 0);
    // Back to the first entry from code, so that the key press has a next entry to go to.
    FList.SetItemIndex(0);
    QTest::keyClick(&FList, Qt::Key_Down);
    EXPECT_EQ(FList.ItemIndex(), 1);
    EXPECT_EQ(FClicks, 1);
}

struct DrawCase {
    const char* name;
    bool selected;
    bool colorBox;
    QRgb background;
    QRgb atBox;
};

TEST_F(vEditorListBoxTest, EntriesDrawTheirBackgroundAndOptionalColourBox) {
    Fill(1);
    const QRgb window = ToQColor(clWindow).rgb();
    const QRgb teal = qRgb(0x00, 0x80, 0x80);
    const QRgb green = qRgb(0, 0xFF, 0);
    const std::vector<DrawCase> cases{
        {"plain with box", false, true, window, green},
        {"selected with box", true, true, teal, green},
        {"plain without box", false, false, window, window},
        {"selected without box", true, false, teal, teal},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler receives the entry's text and answers through its references. With the text
        // cleared, no letter can cover the pixels read below.
        FList.SetOnGetData([&](int index, bool& drawColorBox, TColor& color, QString& text) {
            EXPECT_EQ(index, 0);
            EXPECT_EQ(text, "a");
            drawColorBox = c.colorBox;
            color = 0x00FF00;
            text.clear();
        });
        QImage picture(120, 16, QImage::Format_RGB32);
        // Magenta is none of the expected colours, so a spot that DrawItem leaves unpainted fails
        // the test.
        picture.fill(Qt::magenta);
        {
            // The inner scope ends the canvas before the picture is read.
            TCanvas canvas(picture);
            FList.DrawItem(canvas, 0, TRect{0, 0, 120, 16}, c.selected);
        }
        // x = 100 lies to the right of the colour box, x = 10 inside it and x = 2 on its outline.
        EXPECT_EQ(picture.pixel(100, 8), c.background);
        EXPECT_EQ(picture.pixel(10, 8), c.atBox);
        if (c.colorBox) {
            EXPECT_EQ(picture.pixel(2, 8), qRgb(0, 0, 0)) << "the box's black outline";
        }
    }
}

TEST_F(vEditorListBoxTest, WithoutGetDataTheBoxIsRed) {
    Fill(1);
    QImage picture(120, 16, QImage::Format_RGB32);
    {
        TCanvas canvas(picture);
        FList.DrawItem(canvas, 0, TRect{0, 0, 120, 16}, false);
    }
    EXPECT_EQ(picture.pixel(10, 8), qRgb(0xFF, 0, 0));
}

// A click on an entry reaches the list through its viewport; an error the
// click's handler raises there is shown, and the program goes on with the
// entry chosen.
TEST(vEditorListBoxInput, AnErrorRaisedByAClickOnAnEntryIsShown) {
    TvComponentEditorListBox list;
    QObject first, second;
    list.AddObject("first", &first);
    list.AddObject("second", &second);
    list.resize(120, 80);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.SetItemIndex(0);
    int clicks = 0;
    list.SetOnClick([&](QObject*) {
        ++clicks;
        throw Exception(QStringLiteral("Channel can not be selected"));
    });
    // The click is sent to the window and not to the viewport, so the entry's centre is mapped
    // into the list's coordinates, which are the window's because the list is top-level.
    const QPoint secondEntry = list.viewport()->mapTo(&list, list.visualItemRect(list.item(1)).center());
    QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {}, secondEntry);
    EXPECT_EQ(clicks, 1);
    // The choice is made before the handler throws and is not undone by it.
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Channel can not be selected"});
    // An error box left open would still be there for the tests that follow.
    CloseErrorBoxes();
}

}  // namespace
}  // namespace qv8::plot
