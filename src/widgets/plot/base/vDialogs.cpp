/*
 * Runs the colour, font, open and save dialogs and turns their answers into the properties of the
 * dialog components. Each Execute finds an owner widget, passes its current settings to the runner
 * that DialogRunner() returns, and takes over the answer only if the user accepted and the
 * component still exists. Filters are kept in the classic description|pattern form with indexes
 * counted from 1, and are translated to Qt's form when a QFileDialog is built.
 */
#include "qv8/widgets/plot/base/vDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "qv8/platform/Exception.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/base/vFontColorDialog.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {
namespace {

// Not owned. Null means that no override is in force and the desktop runner serves.
TvDialogRunner* gRunner = nullptr;

// A missing parent raises the same error as a parent that is no widget, since the cast gives null
// for both.
QWidget* WidgetOwner(QObject* dialog) {
    auto* owner = qobject_cast<QWidget*>(dialog->parent());
    if (!owner) throw Exception(QStringLiteral("Invalid class typecast"));
    return owner;
}

QString InitialDir(const QString& folder) { return folder.isEmpty() ? QStringLiteral(".") : folder; }

// The patterns of a description|pattern filter, in order.
QStringList FilterPatterns(const QString& filter) {
    // Entries are told apart by their leading '*', so "Text|*.txt|All|*.*" gives "*.txt" and
    // "*.*".
    QStringList patterns;
    for (const QString& part : filter.split(u'|'))
        if (part.startsWith(u'*')) patterns << part;
    return patterns;
}

// The size test keeps at(1) and at(2) in range and asks for something after the root: "C:\a"
// counts, "C:\" alone does not.
bool IsFullPath(const QString& name) {
    return name.startsWith(u'/') || name.startsWith(u'\\') ||
           (name.size() > 3 && name.at(1) == u':' && name.at(2) == u'\\');
}

}  // namespace

std::optional<TColor> TvDialogRunner::RunColor(QWidget* owner, TColor initial) {
    // The dialog opens with its sixteen custom colours white.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
    TvParentedDialog dialog(new QColorDialog(ToQColor(initial), owner));
    if (!dialog.Accepted()) return std::nullopt;
    // Read only after Accepted(), which also confirms that the dialog did not go with its owner.
    const QColor chosen = dialog->currentColor();
    if (!chosen.isValid()) return std::nullopt;
    return RGB(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
               static_cast<std::uint8_t>(chosen.blue()));
}

std::optional<TFont> TvDialogRunner::RunFont(QWidget* owner, const TFont& initial) {
    TvParentedDialog dialog(new TvFontColorDialog(initial, owner));
    if (!dialog.Accepted()) return std::nullopt;
    return dialog->SelectedFont();
}

std::optional<TvFileAnswer> TvDialogRunner::RunOpen(QWidget* owner, const TvFileRequest& request) {
    TvParentedDialog dialog(
        new QFileDialog(owner, QString(), InitialDir(request.InitialDir), QtFileDialogFilter(request.Filter)));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDefaultSuffix(request.DefaultExt);
    // Multiple selection decides first, so it asks for existing files whatever FileMustExist says.
    dialog->setFileMode(request.AllowMultiSelect ? QFileDialog::ExistingFiles
                        : request.FileMustExist  ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    if (!request.FileName.isEmpty()) dialog->selectFile(request.FileName);
    if (!dialog.Accepted() || dialog->selectedFiles().isEmpty()) return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    TvFileAnswer answer;
    if (files.size() == 1) {
        answer.Buffer = files.first();
    } else {
        QStringList list{QFileInfo(files.first()).absolutePath()};
        for (const QString& file : files) list << QFileInfo(file).fileName();
        answer.Buffer = list.join(QChar(u'\0'));
    }
    return answer;
}

std::optional<TvFileAnswer> TvDialogRunner::RunSave(QWidget* owner, const TvFileRequest& request) {
    TvParentedDialog dialog(
        new QFileDialog(owner, QString(), InitialDir(request.InitialDir), QtFileDialogFilter(request.Filter)));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(request.DefaultExt);
    // An index outside the list leaves Qt's own initial filter selected.
    const QStringList filters = dialog->nameFilters();
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog->selectNameFilter(filters.at(request.FilterIndex - 1));
    if (!request.FileName.isEmpty()) dialog->selectFile(request.FileName);
    if (!dialog.Accepted() || dialog->selectedFiles().isEmpty()) return std::nullopt;
    // A filter that is not found gives -1 + 1 = 0, which WithFilterExtension treats as no pattern.
    return TvFileAnswer{dialog->selectedFiles().first(),
                        static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1};
}

TvDialogRunner& DialogRunner() {
    static TvDialogRunner desktop;
    return gRunner ? *gRunner : desktop;
}

// Overrides nest by remembering the runner before them, so they must end in reverse order, and the
// runner must outlive its override.
TvDialogRunnerOverride::TvDialogRunnerOverride(TvDialogRunner& runner) : FPrevious(gRunner) { gRunner = &runner; }

TvDialogRunnerOverride::~TvDialogRunnerOverride() { gRunner = FPrevious; }

QString WithFilterExtension(const QString& fileName, const QString& filter, int filterIndex) {
    const QStringList patterns = FilterPatterns(filter);
    if (filterIndex < 1 || filterIndex > patterns.size()) return fileName;
    const QString& pattern = patterns.at(filterIndex - 1);
    // Dropping the '*' turns "*.png" into ".png"; a bare "*" leaves nothing and "*.*" leaves ".*",
    // and both keep the name unchanged.
    const QString extension = pattern.mid(1);
    if (extension.isEmpty() || extension == QStringLiteral(".*")) return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    // The whole pattern is searched, so "a.jpeg" is kept as it is under "*.jpg;*.jpeg".
    if (!suffix.isEmpty() && pattern.contains(QStringLiteral("*.") + suffix)) return fileName;
    return fileName + extension;
}

QString QtFileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Steps through whole pairs; a last description without a pattern is dropped, and an empty
    // filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates patterns by spaces, so "*.jpg;*.jpeg" becomes "(*.jpg *.jpeg)". The copy is
        // needed because replace() works in place.
        const QString patterns = QStringLiteral("(") + QString(parts.at(i + 1)).replace(u';', u' ') + u')';
        const QString description = parts.at(i).trimmed();
        filters << (description.endsWith(patterns) ? description : description + u' ' + patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString ConvertFilter(const QString& filter, bool forOpen) {
    if (filter.isEmpty()) return forOpen ? QString(QChar(u'\0')) : QString();
    // "Text|*.txt" ends as Text, NUL, *.txt, NUL, NUL: one NUL closes the last entry and the
    // second closes the list.
    QString list = filter + QChar(u'\0');
    list.replace(u'|', QChar(u'\0'));
    return list + QChar(u'\0');
}

bool TvColorDialog::Execute() {
    // The dialog's event loop may free this component, so no member may be touched afterwards
    // until alive is tested.
    const QPointer<TvColorDialog> alive(this);
    const std::optional<TColor> chosen = DialogRunner().RunColor(WidgetOwner(this), ColorToRGB(FColor));
    if (!alive || !chosen) return false;
    FColor = *chosen;
    return true;
}

bool TvFontDialog::Execute() {
    const QPointer<TvFontDialog> alive(this);
    const std::optional<TFont> chosen = DialogRunner().RunFont(WidgetOwner(this), FFont);
    if (!alive || !chosen) return false;
    // Starts from the current font, so that whatever is not copied below is kept.
    TFont font = FFont;
    font.SetColor(chosen->Color());
    // Must come before SetName, after which the names would always match. A difference in case
    // alone keeps the old character set.
    if (chosen->Name().compare(font.Name(), Qt::CaseInsensitive) != 0) font.SetCharset(chosen->Charset());
    font.SetName(chosen->Name());
    font.SetHeight(chosen->Height());
    font.SetStyle(chosen->Style());
    FFont = font;
    return true;
}

TvFileRequest TvFileDialog::Request() const {
    TvFileRequest request;
    request.DefaultExt = FDefaultExt;
    request.Filter = FFilter;
    // At most the first 260 characters of the name are passed on.
    request.FileName = FFileName.left(260);
    request.InitialDir = InitialDir(FDefaultDir);
    return request;
}

bool TvOpenDialog::Execute() {
    // Cleared first, so a cancelled or ownerless call leaves Files() empty while the file name
    // stays.
    FFiles.clear();
    QWidget* owner = FindOwnerForm(this);
    if (!owner) return false;
    TvFileRequest request = Request();
    request.FileMustExist = FFileMustExist;
    request.AllowMultiSelect = FAllowMultiSelect;
    const QPointer<TvOpenDialog> alive(this);
    const std::optional<TvFileAnswer> answer = DialogRunner().RunOpen(owner, request);
    if (!alive || !answer) return false;
    SetFileName(answer->Buffer);
    if (!FAllowMultiSelect) {
        FFiles << FileName();
        return true;
    }
    // Trailing empty entries are dropped, so a list closed by NULs reads like one without them.
    QStringList entries = answer->Buffer.split(QChar(u'\0'));
    while (!entries.isEmpty() && entries.last().isEmpty()) entries.removeLast();
    // A single entry is the complete name, not a folder.
    if (entries.size() == 1) {
        FFiles << entries.first();
    } else if (entries.size() > 1) {
        QString folder = entries.first();
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
        // "/d", "a.txt", "b.txt" become /d/a.txt and /d/b.txt; an entry that is already a full
        // path is not prefixed.
        for (qsizetype i = 1; i < entries.size(); ++i)
            FFiles << (IsFullPath(entries.at(i)) ? entries.at(i) : folder + entries.at(i));
    }
    // Replaces the raw NUL-separated answer stored above with the first complete name.
    if (!FFiles.isEmpty()) SetFileName(FFiles.first());
    return true;
}

bool TvSaveDialog::Execute() {
    QWidget* owner = FindOwnerForm(this);
    if (!owner) return false;
    TvFileRequest request = Request();
    request.FilterIndex = FFilterIndex;
    request.OverwritePrompt = true;
    const QPointer<TvSaveDialog> alive(this);
    const std::optional<TvFileAnswer> answer = DialogRunner().RunSave(owner, request);
    if (!alive || !answer) return false;
    FFilterIndex = answer->FilterIndex;
    const QStringList patterns = FilterPatterns(Filter());
    // Keeps the dot, as in ".png" for "*.png"; empty when the index fits no pattern.
    FReturnExt = FFilterIndex >= 1 && FFilterIndex <= patterns.size() ? patterns.at(FFilterIndex - 1).mid(1) : QString();
    // With "PNG|*.png" and index 1, "plot" is stored as "plot.png".
    SetFileName(WithFilterExtension(answer->Buffer, Filter(), FFilterIndex));
    return true;
}

}  // namespace qv8::plot
