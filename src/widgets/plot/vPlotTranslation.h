#pragma once

#include <QObject>
#include <QString>

#include <unordered_set>
#include <vector>

#include "qv8/platform/ControlEvents.h"

namespace qv8::plot {

class TvReader;
class TvWriter;

// One replacement of a text of the plot's own user interface.
class TvPlotTranslationObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString OriginalString READ OriginalString WRITE SetOriginalString)
    Q_PROPERTY(QString ReplacementString READ ReplacementString WRITE SetReplacementString)
public:
    // Tells onInsert of the new entry.
    TvPlotTranslationObject(TNotifyEvent onInsert, TNotifyEvent onRemove);
    // Tells onRemove of the entry first.
    ~TvPlotTranslationObject() override;

    const QString& OriginalString() const { return FOriginalString; }
    void SetOriginalString(const QString& value) { FOriginalString = value; }
    const QString& ReplacementString() const { return FReplacementString; }
    void SetReplacementString(const QString& value) { FReplacementString = value; }

private:
    TNotifyEvent FOnInsert;
    TNotifyEvent FOnRemove;
    QString FOriginalString = QStringLiteral("Unknown");
    QString FReplacementString = QStringLiteral("Unknown");
};

// A plot's table of text replacements. The newest entry stands first, so
// among entries for one original the newest wins. The entries are kept
// oldest first underneath, so that adding an entry, and clearing the table
// from its first (newest) entry, take constant time however large a loaded
// table grows.
//
// A table holds at most kMaxCount entries, far more than any user interface
// has texts: a file or stored layout that would fill it further is refused
// before it can take the memory of millions of entries.
class TvPlotTranslationManager : public QObject {
    Q_OBJECT
public:
    // Both callbacks are required: "OnInsert event handler can not be null",
    // "OnRemove event handler can not be null".
    TvPlotTranslationManager(TNotifyEvent onInsert, TNotifyEvent onRemove);
    ~TvPlotTranslationManager() override;

    static constexpr int kMaxCount = 65536;

    int Count() const { return static_cast<int>(FList.size()); }
    // Raise the list index error outside 0..Count - 1.
    TvPlotTranslationObject* GetTranslation(int index) const;
    void Delete(int index);
    void Clear();
    // A full table raises "The translation table holds at most 65536
    // entries".
    TvPlotTranslationObject* CreateObject();
    // Always 0: the new entry stands first.
    int Add();

    void NotificationInsert(QObject* sender);
    void NotificationRemove(QObject* sender);

    // The replacement of the first entry whose original equals the text
    // exactly, or the text itself.
    QString FindReplacement(const QString& originalString) const;

    bool DoWriteToStream() const { return !FList.empty(); }
    void WriteToStream(TvWriter& writer) const;
    // More entries than the table holds raise EReadError; the entries read
    // before stay.
    void ReadFromStream(TvReader& reader);

    // One line per entry: the original, a Tab and the replacement. Saved
    // oldest first, so a file loaded and saved again keeps its order and the
    // same entry wins among duplicates (the last line of a file wins, as it
    // always did when loading).
    void SaveToFile(const QString& fileName) const;
    // Failures raise "Error Loading Data - " and the reason. A file of more
    // lines than the table holds is refused before the table is cleared.
    void LoadFromFile(const QString& fileName);

private:
    void CheckIndex(int index) const;
    static QString FullMessage();

    // Oldest first: table index i is FList[Count() - 1 - i].
    std::vector<TvPlotTranslationObject*> FList;
    std::unordered_set<const QObject*> FHeld;
    TNotifyEvent FOnInsert;
    TNotifyEvent FOnRemove;
};

}  // namespace qv8::plot
