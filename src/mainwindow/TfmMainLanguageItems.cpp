// The language items and their handler, ChineseSimplifiedClick: the chosen
// language's key, the check marks, and the texts of the main window again.
#include <QAction>

#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"

namespace qv8 {

namespace {

QString Latin(const char* text) { return QString::fromLatin1(text); }

constexpr const char* kLanguageItems[] = {"ChineseSimplified", "ChineseTraditional", "English"};
// The language of each language item, by its tag.
constexpr Language kLanguageByTag[] = {Language::ChineseGB, Language::ChineseBIG5, Language::English};
constexpr int kEqPanelCount = 6;

}  // namespace

void TfmMain::WireLanguageItems() {
    for (const char* name : kLanguageItems) {
        QAction* language = ControlAs<QAction>(Latin(name));
        connect(language, &QAction::triggered, this, [this, language] { ChineseSimplifiedClick(language); });
    }
}

// Qt has already flipped the check mark of the item when this runs, so the
// item was checked before exactly when it is not now.
void TfmMain::ChineseSimplifiedClick(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (item == nullptr) return;
    const int tag = item->data().toInt();
    if (tag < 0 || tag > 2) return;
    const qv8::Language language = kLanguageByTag[tag];
    FLanguage = LanguageKey(language);
    FTexts.SetLanguage(language);
    const bool wasChecked = !item->isChecked();
    item->setChecked(true);
    if (wasChecked) return;
    for (const char* name : kLanguageItems) {
        QAction* other = ControlAs<QAction>(Latin(name));
        if (other != item) other->setChecked(false);
    }
    ApplyLanguage();
    for (int page = 0; page < kEqPanelCount; ++page) {
        if (auto* panel = PageControl<TMyPEQGain>("peqPeq", page)) panel->update();
    }
}

}  // namespace qv8
