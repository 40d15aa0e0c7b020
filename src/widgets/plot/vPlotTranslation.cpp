/*
 * Keeps a table of text replacements that looks up, streams and loads or saves texts. Entries join
 * and leave the table through their own callbacks: constructing one reports it to the manager,
 * which appends it to the list, and destroying one takes it out. Deleting an entry is therefore
 * all it takes to remove it. The list and the set of held pointers change together in the two
 * notification methods.
 */
#include "qv8/widgets/plot/vPlotTranslation.h"

#include <algorithm>

#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/base/vFiler.h"

namespace qv8::plot {

TvPlotTranslationObject::TvPlotTranslationObject(TNotifyEvent onInsert, TNotifyEvent onRemove)
    : FOnInsert(std::move(onInsert)), FOnRemove(std::move(onRemove)) {
    // The entry is listed from here on with both texts still at their defaults; whoever creates it
    // sets them afterwards.
    if (FOnInsert) FOnInsert(this);
}

TvPlotTranslationObject::~TvPlotTranslationObject() {
    if (FOnRemove) FOnRemove(this);
}

TvPlotTranslationManager::TvPlotTranslationManager(TNotifyEvent onInsert, TNotifyEvent onRemove) {
    // Both are checked before either is stored or called, so a throw here leaves no manager
    // announced. The destructor can then call FOnRemove without a check.
    if (!onInsert) throw Exception(QStringLiteral("OnInsert event handler can not be null"));
    if (!onRemove) throw Exception(QStringLiteral("OnRemove event handler can not be null"));
    FOnInsert = std::move(onInsert);
    FOnRemove = std::move(onRemove);
    FOnInsert(this);
}

TvPlotTranslationManager::~TvPlotTranslationManager() {
    // The entries' callbacks hold this manager, so they must be destroyed while its list and set
    // still exist.
    Clear();
    FOnRemove(this);
}

void TvPlotTranslationManager::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

TvPlotTranslationObject* TvPlotTranslationManager::GetTranslation(int index) const {
    CheckIndex(index);
    // With three entries, index 0 reads FList[2], the newest, and index 2 reads FList[0].
    return FList[static_cast<std::size_t>(Count() - 1 - index)];
}

void TvPlotTranslationManager::Delete(int index) { delete GetTranslation(index); }

// The loop ends because each entry created here erases itself from FList through
// NotificationRemove as it is destroyed.
void TvPlotTranslationManager::Clear() {
    while (!FList.empty()) delete FList.back();
}

QString TvPlotTranslationManager::FullMessage() {
    return QStringLiteral("The translation table holds at most %1 entries").arg(kMaxCount);
}

TvPlotTranslationObject* TvPlotTranslationManager::CreateObject() {
    if (Count() >= kMaxCount) throw Exception(FullMessage());
    return new TvPlotTranslationObject([this](QObject* sender) { NotificationInsert(sender); },
                                       [this](QObject* sender) { NotificationRemove(sender); });
}

int TvPlotTranslationManager::Add() {
    CreateObject();
    return 0;
}

void TvPlotTranslationManager::NotificationInsert(QObject* sender) {
    auto* entry = qobject_cast<TvPlotTranslationObject*>(sender);
    // A sender of another type, or one already held, is ignored, so no entry is listed twice.
    if (!entry || !FHeld.insert(entry).second) return;
    FList.push_back(entry);
}

// Searched from the newest entry, the one a clear frees first.
void TvPlotTranslationManager::NotificationRemove(QObject* sender) {
    if (FHeld.erase(sender) == 0) return;
    const auto it = std::find(FList.rbegin(), FList.rend(), sender);
    // A reverse iterator's base is one past its element, so it is stepped once more to erase the
    // entry found.
    FList.erase(std::next(it).base());
}

QString TvPlotTranslationManager::FindReplacement(const QString& originalString) const {
    for (auto it = FList.rbegin(); it != FList.rend(); ++it)
        if ((*it)->OriginalString() == originalString) return (*it)->ReplacementString();
    return originalString;
}

// Oldest first, for the same reason as the file.
void TvPlotTranslationManager::WriteToStream(TvWriter& writer) const {
    writer.WriteCollection();
    for (TvPlotTranslationObject* entry : FList) {
        writer.WriteListBegin();
        writer.WriteObject(entry);
        writer.WriteListEnd();
    }
    writer.WriteListEnd();
}

void TvPlotTranslationManager::ReadFromStream(TvReader& reader) {
    Clear();
    if (!reader.ReadCollection()) return;
    while (!reader.EndOfList()) {
        // Checked ahead of CreateObject so that a full table raises a read error here.
        if (Count() >= kMaxCount) throw EReadError(FullMessage());
        TvPlotTranslationObject* entry = CreateObject();
        reader.ReadListBegin();
        reader.ReadObject(entry);
        reader.ReadListEnd();
    }
    reader.ReadListEnd();
}

void TvPlotTranslationManager::SaveToFile(const QString& fileName) const {
    QStringList lines;
    for (const TvPlotTranslationObject* entry : FList)
        lines << entry->OriginalString() + u'\t' + entry->ReplacementString();
    try {
        SaveTextFileLines(fileName, lines);
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Saving Translation Data - ") + error.Message());
    }
}

void TvPlotTranslationManager::LoadFromFile(const QString& fileName) {
    try {
        // Read before clearing, so a file that can't be read leaves the table as it was.
        const QStringList lines = LoadTextFileLines(fileName, kMaxTextFileBytes, kMaxCount);
        Clear();
        for (const QString& line : lines) {
            // Only the first Tab divides the line; later ones stay in the replacement.
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0) throw Exception(QStringLiteral("Invalid Format - Tab Deliminator Missing"));
            TvPlotTranslationObject* entry = CreateObject();
            entry->SetOriginalString(line.left(tab));
            entry->SetReplacementString(line.mid(tab + 1));
        }
    } catch (const Exception& error) {
        throw Exception(QStringLiteral("Error Loading Data - ") + error.Message());
    }
}

}  // namespace qv8::plot
