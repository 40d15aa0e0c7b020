/*
 * Builds the plot's editor window and keeps its pages and the plot's objects in step. Each kind of
 * object has a record with a list and the bindings to its widgets. Selecting an entry runs Update,
 * which shows the object in the widgets; a committed widget runs KindChange, which writes it back
 * and lets AfterChange choose what to refresh. Notices of inserted, removed and renamed objects
 * reach the lists from the other side. HoldRefresh collects refreshes until the matching
 * ReleaseRefresh. Construction must create the kind records first, then the pages, then the
 * bindings.
 */
#include "qv8/widgets/plot/editor/vPlotEditor.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QStackedWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vUpDown.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLimit.h"
#include "qv8/widgets/plot/vPlotMaster.h"

namespace qv8::plot {

// One object kind's page: its list, buttons, nested pages and bindings.
struct TvPlotEditorForm::TKindPage {
    TvPlotEditorArea Kind;
    // The start of the object names of this kind's widgets. It names the list box and lets
    // SetKindEnabled find what to switch.
    QString Prefix;
    QWidget* Sheet = nullptr;
    TvComponentEditorListBox* List = nullptr;
    // Add and Remove stay null for a kind that kKindButtons does not list.
    TvComponentEditorButton* Add = nullptr;
    TvComponentEditorButton* Remove = nullptr;
    // Null for the toolbar kind, which has no nested pages; BindAreaPages gives its bindings the
    // main page control instead.
    TvComponentEditorPageControl* Pages = nullptr;
    // Null until BindAreaPages runs, so Update and KindChange must not be reached while the pages
    // are being built.
    std::unique_ptr<TvPlotEditorAreaPages> Bindings;
    // The widgets enabled and disabled with the kind, found once.
    std::vector<QPointer<QWidget>> PrefixWidgets;
    bool PrefixWidgetsKnown = false;
    // Whether they were last enabled or disabled; none yet.
    std::optional<bool> Enabled;
};

namespace {

struct TKindCaptions {
    TvPlotEditorArea Kind;
    const char* Tab;
};

// The kinds whose tabs follow the layout page, in tab order.
constexpr TKindCaptions kListedKinds[] = {
    {TvPlotEditorArea::Channel, "Channels"}, {TvPlotEditorArea::DataCursor, "Cursors"},
    {TvPlotEditorArea::Limit, "Limits"},     {TvPlotEditorArea::Label, "Labels"},
    {TvPlotEditorArea::XAxis, "X-Axes"},     {TvPlotEditorArea::YAxis, "Y-Axes"},
};

// The button names have an effect: SetKindEnabled switches widgets by the start of their names, so
// a button whose name begins with the kind's prefix is disabled when nothing is selected, and any
// other keeps its state.
struct TKindButtons {
    TvPlotEditorArea Kind;
    const char* AddButton;
    const char* RemoveButton;
};

// The kinds the user adds and removes objects of, and their buttons' names.
constexpr TKindButtons kKindButtons[] = {
    {TvPlotEditorArea::Channel, "vChannelAddButton", "ChannelRemoveButton"},
    {TvPlotEditorArea::DataCursor, "vDataCursorAddButton", "DataCursorRemoveButton"},
    {TvPlotEditorArea::Limit, "vLimitAddButton", "LimitRemoveButton"},
    {TvPlotEditorArea::Label, "vLabelAddButton", "LabelRemoveButton"},
    {TvPlotEditorArea::XAxis, "XAxesAddButton", "XAxisRemoveButton"},
    {TvPlotEditorArea::YAxis, "YAxesAddButton", "YAxisRemoveButton"},
    {TvPlotEditorArea::Table, "vTableAddButton", "TableRemoveButton"},
};

// The object lists leave their pages the room the widgets need at the
// window's fixed size; "Add" and "Remove" share the list's width, or stand
// one above the other at its full width where their captions need more.
constexpr int kListBoxWidth = 104;
constexpr int kButtonGap = 4;

// The narrowest button whose caption keeps the style's margin from its
// frame on both sides.
int CaptionFitWidth(const QPushButton& button) {
    // The inset counts once for each side. With a margin of 6, a frame of 2 and a caption 40 wide,
    // the result is 40 + 2 * 8 = 56.
    const QStyle* style = button.style();
    const int inset = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                      style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) + 2 * inset;
}

// True for a tab widget and for a page directly in one. QTabWidget keeps its pages in an inner
// stacked widget, so a page's parent is the stack and its grandparent the tab widget.
bool IsPageContainer(const QWidget* widget) {
    if (qobject_cast<const QTabWidget*>(widget)) return true;
    const QWidget* parent = widget->parentWidget();
    return parent && qobject_cast<const QStackedWidget*>(parent) && qobject_cast<const QTabWidget*>(parent->parentWidget());
}

// The editor widgets have their own Enable and Disable, which do more than setEnabled, so they are
// tested by type first. Plain widgets and buttons fall through to the last branch.
void SetWidgetEnabled(QWidget* widget, bool enabled) {
    if (auto* edit = qobject_cast<TvComponentEditorEdit*>(widget)) enabled ? edit->Enable() : edit->Disable();
    else if (auto* box = qobject_cast<TvComponentEditorCheckBox*>(widget)) enabled ? box->Enable() : box->Disable();
    else if (auto* group = qobject_cast<TvComponentEditorRadioGroup*>(widget))
        enabled ? group->Enable() : group->Disable();
    else if (auto* combo = qobject_cast<TvComponentEditorComboBox*>(widget))
        enabled ? combo->Enable() : combo->Disable();
    else if (auto* color = qobject_cast<TvComponentEditorColorPicker*>(widget))
        enabled ? color->Enable() : color->Disable();
    else if (auto* upDown = qobject_cast<TvUpDown*>(widget)) enabled ? upDown->Enable() : upDown->Disable();
    else widget->setEnabled(enabled);
}

}  // namespace

TvPlotEditorForm::TvPlotEditorForm(TvPlotComponent* owner) : TvCustomEditorForm(owner), PlotComponent(owner) {
    setObjectName(QStringLiteral("vPlotEditorForm"));
    SetCaption(QStringLiteral("Plot"));
    // A dialog border: a fixed client area with no maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    setFixedSize(kClientWidth, kClientHeight);
    // The records must exist before BuildPages, because BuildKindPage and BuildToolBarPage fill
    // them through Kind.
    for (TvPlotEditorArea kind : kKinds) {
        auto page = std::make_unique<TKindPage>();
        page->Kind = kind;
        page->Prefix = PlotEditorAreaPrefix(kind);
        FKinds.push_back(std::move(page));
    }
    BuildPages();
    BindAreaPages();
    BuildControlLogButtons();
    BindNameLists();
    BindFilePickers();
    // Last, so that an OnCreate handler finds all pages, bindings and buttons in place.
    DoCreate();
}

// The handler runs guarded: an error raised inside cannot leave a destructor.
TvPlotEditorForm::~TvPlotEditorForm() {
    if (!PlotComponent || !PlotComponent->Events().OnAfterCloseEditor) return;
    // This fires before the base destructor calls OnDestroy. The form's members and child widgets
    // still exist here, so the handler can read them.
    RunGuarded(nullptr, [this] { PlotComponent->Events().OnAfterCloseEditor(this); });
}

// ---- Construction ----

void TvPlotEditorForm::BuildPages() {
    // BuildKindPage and BuildToolBarPage append their tabs, so the order of these calls is the tab
    // order. The extras follow once the channel and axis pages they belong to have been built.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new TvComponentEditorPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);
    BuildControlPage();
    BuildLayoutPage();
    for (const TKindCaptions& kind : kListedKinds) BuildKindPage(kind.Kind, QString::fromLatin1(kind.Tab));
    BuildKindPage(TvPlotEditorArea::Legend, QStringLiteral("Legend"));
    BuildKindPage(TvPlotEditorArea::Table, QStringLiteral("Tables"));
    BuildToolBarPage();
    BuildKindPage(TvPlotEditorArea::DataView, QStringLiteral("Data View"));
    BuildChannelExtras();
    BuildAxisExtras(TvPlotEditorArea::XAxis);
    BuildAxisExtras(TvPlotEditorArea::YAxis);
}

TvComponentEditorPageControl* TvPlotEditorForm::NestedPages(QWidget* sheet, const QString& name,
                                                            const QStringList& captions) {
    // Creates one empty page with a vertical layout for each caption. A sheet without a layout
    // only becomes the parent, and placing the pages is then left to the caller.
    auto* pages = new TvComponentEditorPageControl(sheet);
    pages->setObjectName(name);
    for (const QString& caption : captions) {
        auto* page = new QWidget(pages);
        new QVBoxLayout(page);
        pages->addTab(page, caption);
    }
    if (sheet->layout()) sheet->layout()->addWidget(pages);
    return pages;
}

QWidget* TvPlotEditorForm::Sheet(TvComponentEditorPageControl* pages, const QString& caption) const {
    // Captions serve as keys here and must match exactly. A tab renamed in kNested needs the same
    // new name in every lookup, because an unknown caption yields null and callers use the result
    // directly.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->tabText(i) == caption) return pages->widget(i);
    return nullptr;
}

void TvPlotEditorForm::BuildKindPage(TvPlotEditorArea kind, const QString& caption) {
    // Puts the list and its buttons in a fixed column on the left and the nested pages in the
    // stretching column on the right. The record's pointers set here are what the lookups, the
    // bindings and the refresh work with later.
    TKindPage& page = Kind(kind);
    page.Sheet = new QWidget(PageControl);
    PageControl->addTab(page.Sheet, caption);
    auto* row = new QHBoxLayout(page.Sheet);
    row->setContentsMargins(4, 4, 4, 4);
    auto* listColumn = new QVBoxLayout;
    page.List = new TvComponentEditorListBox(page.Sheet);
    page.List->setObjectName(page.Prefix + QStringLiteral("ListBox"));
    page.List->setFixedWidth(kListBoxWidth);
    listColumn->addWidget(page.List);
    for (const TKindButtons& listed : kKindButtons) {
        if (listed.Kind != kind) continue;
        page.Add = new TvComponentEditorButton(page.Sheet);
        page.Add->setObjectName(QString::fromLatin1(listed.AddButton));
        page.Add->setText(QStringLiteral("Add"));
        page.Remove = new TvComponentEditorButton(page.Sheet);
        page.Remove->setObjectName(QString::fromLatin1(listed.RemoveButton));
        page.Remove->setText(QStringLiteral("Remove"));
        const int halfWidth = (kListBoxWidth - kButtonGap) / 2;
        // The wider caption decides for both buttons. Half the list is (104 - 4) / 2 = 50, so a
        // caption that needs 56 puts the two one above the other at 104 each.
        const bool sideBySide = std::max(CaptionFitWidth(*page.Add), CaptionFitWidth(*page.Remove)) <= halfWidth;
        // The cast gives both branches a common type, which the two layout pointers lack by
        // themselves.
        QBoxLayout* buttons = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
        page.Add->setFixedWidth(sideBySide ? halfWidth : kListBoxWidth);
        page.Remove->setFixedWidth(sideBySide ? halfWidth : kListBoxWidth);
        buttons->setSpacing(kButtonGap);
        buttons->addWidget(page.Add);
        buttons->addWidget(page.Remove);
        listColumn->addLayout(buttons);
        page.Add->SetOnClick([this, kind](QObject*) { AddButtonClick(kind); });
        page.Remove->SetOnClick([this, kind](QObject*) { RemoveButtonClick(kind); });
    }
    row->addLayout(listColumn);
    auto* pagesColumn = new QVBoxLayout;
    row->addLayout(pagesColumn, 1);
    static const std::map<TvPlotEditorArea, std::pair<const char*, QStringList>> kNested = {
        {TvPlotEditorArea::Channel,
         {"ChannelPageControl",
          {"General", "Trace", "Marker", "Bar", "High/Low", "Fill", "Digital", "File I/O", "Stats"}}},
        {TvPlotEditorArea::DataCursor, {"DataCursorPageControl", {"General", "Channel", "Hint"}}},
        {TvPlotEditorArea::Limit, {"LimitPageControl", {"General"}}},
        {TvPlotEditorArea::Label, {"LabelPageControl", {"General"}}},
        {TvPlotEditorArea::XAxis,
         {"XAxisPageControl", {"General", "Title", "Labels", "Tracking", "Cursor", "Scroll", "Scale", "Cartesian"}}},
        {TvPlotEditorArea::YAxis,
         {"YAxisPageControl", {"General", "Title", "Labels", "Tracking", "Cursor", "Scroll", "Scale", "Cartesian"}}},
        {TvPlotEditorArea::Legend, {"LegendPageControl", {"General", "Columns", "Wrap", "Name"}}},
        {TvPlotEditorArea::Table, {"TablePageControl", {"General", "Grid", "Layout"}}},
        {TvPlotEditorArea::DataView, {"DataViewPageControl", {"General", "Grid Lines", "Name"}}},
    };
    // A kind without an entry in the map makes at throw, so a new kind built by this method needs
    // its captions listed above.
    const auto& [name, captions] = kNested.at(kind);
    auto* holder = new QWidget(page.Sheet);
    pagesColumn->addWidget(holder);
    holder->setLayout(new QVBoxLayout);
    holder->layout()->setContentsMargins(0, 0, 0, 0);
    page.Pages = NestedPages(holder, QString::fromLatin1(name), captions);
    // The legend and the data view have one object each: their list (and
    // name) stand on a page that is never shown.
    if (kind == TvPlotEditorArea::Legend || kind == TvPlotEditorArea::DataView) {
        // The last caption is the page to hide: the legend has four pages, so index 3. Adding the
        // list to that page's layout takes it out of the left column. It still holds the object
        // and the selection that Selected reads, so a page appended after "Name" would break this.
        const int hidden = page.Pages->count() - 1;
        page.Pages->widget(hidden)->layout()->addWidget(page.List);
        page.Pages->setTabVisible(hidden, false);
    }
    if (kind == TvPlotEditorArea::DataView)
        FDataViewGridLinesPageControl = NestedPages(Sheet(page.Pages, QStringLiteral("Grid Lines")),
                                                    QStringLiteral("DataViewGridLinesCustomPageControl"),
                                                    {"X-Majors", "X-Minors", "Y-Majors", "Y-Minors"});
    if (kind == TvPlotEditorArea::Channel) FChannelPageControl = page.Pages;
    if (kind == TvPlotEditorArea::XAxis) FXAxisPageControl = page.Pages;
    if (kind == TvPlotEditorArea::YAxis) FYAxisPageControl = page.Pages;
    page.List->SetOnClick([this, kind](QObject*) { ListBoxClick(kind); });
    page.List->SetOnGetData([this, kind](int index, bool& drawColorBox, TColor& color, QString& text) {
        // Entries are added with empty text and get their name here at each paint, so a rename
        // needs no more than a repaint. An object that is not a plot object keeps the list's
        // defaults.
        const auto* object = dynamic_cast<const TvPlotObject*>(Kind(kind).List->Object(index));
        if (!object) return;
        text = object->Name();
        drawColorBox = true;
        // An axis has its box in the colour of its labels' font; the other kinds tested use their
        // own colour, and the rest are drawn without a box.
        if (const auto* axis = dynamic_cast<const TvPlotAxis*>(object))
            color = const_cast<TvPlotAxis*>(axis)->LabelsFont().Color();
        else if (const auto* channel = dynamic_cast<const TvPlotChannelCustom*>(object)) color = channel->Color();
        else if (const auto* cursor = dynamic_cast<const TvPlotDataCursor*>(object)) color = cursor->Color();
        else if (const auto* limit = dynamic_cast<const TvPlotLimit*>(object)) color = limit->Color();
        else drawColorBox = false;
    });
}

void TvPlotEditorForm::BuildToolBarPage() {
    TKindPage& page = Kind(TvPlotEditorArea::ToolBar);
    page.Sheet = new QWidget(PageControl);
    PageControl->addTab(page.Sheet, QStringLiteral("ToolBar"));
    auto* column = new QVBoxLayout(page.Sheet);
    auto* group = new TvComponentEditorGroupBox(page.Sheet);
    group->setObjectName(QStringLiteral("ToolBarListGroupBox"));
    group->setLayout(new QVBoxLayout);
    page.List = new TvComponentEditorListBox(group);
    page.List->setObjectName(QStringLiteral("ToolBarListBox"));
    group->layout()->addWidget(page.List);
    // The list does its work unseen: it keeps the toolbar object and the current row, from which
    // Update and KindChange take their object.
    group->hide();
    column->addWidget(group);
    column->addStretch(1);
    page.List->SetOnClick([this](QObject*) { ListBoxClick(TvPlotEditorArea::ToolBar); });
    page.List->SetOnGetData([this](int index, bool& drawColorBox, TColor&, QString& text) {
        drawColorBox = false;
        if (const auto* object = dynamic_cast<const TvPlotObject*>(Kind(TvPlotEditorArea::ToolBar).List->Object(index)))
            text = object->Name();
    });
}

void TvPlotEditorForm::BindAreaPages() {
    FControlPages = std::make_unique<TvPlotEditorAreaPages>(TvPlotEditorArea::Control, FControlPageControl, this);
    FControlPages->OnChange = [this](QObject*) { GeneralChanged(); };
    FControlPages->OnTitleChange = [this](QObject*) { TitleChange(); };
    for (const auto& page : FKinds) {
        // The toolbar's widgets have no page control of their own, so its bindings get the
        // outermost one.
        TvComponentEditorPageControl* pages = page->Kind == TvPlotEditorArea::ToolBar ? PageControl : page->Pages;
        page->Bindings = std::make_unique<TvPlotEditorAreaPages>(page->Kind, pages, this);
        // Copied to a local so that the handler captures the value; the loop's reference is gone
        // by the time a change arrives.
        const TvPlotEditorArea kind = page->Kind;
        page->Bindings->OnChange = [this, kind](QObject*) { KindChange(kind); };
    }
    // The label pages are nested one level deeper than the axis pages, and the first page control
    // beneath the "Labels" sheet is taken.
    FXAxisLabelsPageControl =
        Sheet(FXAxisPageControl, QStringLiteral("Labels"))->findChild<TvComponentEditorPageControl*>();
    FYAxisLabelsPageControl =
        Sheet(FYAxisPageControl, QStringLiteral("Labels"))->findChild<TvComponentEditorPageControl*>();
}

// ---- Lookup ----

TvPlotEditorForm::TKindPage& TvPlotEditorForm::Kind(TvPlotEditorArea kind) const {
    // A kind with no record yields the first page, not null. Callers that may hold Control must
    // therefore test for it before they change anything through the result.
    for (const auto& page : FKinds)
        if (page->Kind == kind) return *page;
    return *FKinds.front();
}

std::array<TvComponentEditorPageControl*, TvPlotEditorForm::kPageControlCount> TvPlotEditorForm::PageControls()
    const {
    // The array's size is fixed by kPageControlCount. A page control added here needs the count
    // raised too, and a count larger than the list leaves null entries at the end.
    return {PageControl,
            FControlPageControl,
            FChannelPageControl,
            FXAxisPageControl,
            FXAxisLabelsPageControl,
            FYAxisPageControl,
            FYAxisLabelsPageControl,
            Kind(TvPlotEditorArea::DataCursor).Pages,
            Kind(TvPlotEditorArea::Limit).Pages,
            Kind(TvPlotEditorArea::Label).Pages,
            Kind(TvPlotEditorArea::Legend).Pages,
            Kind(TvPlotEditorArea::Table).Pages,
            Kind(TvPlotEditorArea::DataView).Pages,
            FDataViewGridLinesPageControl};
}

TvComponentEditorPageControl* TvPlotEditorForm::KindPageControl(TvPlotEditorArea kind) const {
    return Kind(kind).Pages;
}

TvComponentEditorListBox* TvPlotEditorForm::ListBox(TvPlotEditorArea kind) const { return Kind(kind).List; }
TvComponentEditorButton* TvPlotEditorForm::AddButton(TvPlotEditorArea kind) const { return Kind(kind).Add; }
TvComponentEditorButton* TvPlotEditorForm::RemoveButton(TvPlotEditorArea kind) const { return Kind(kind).Remove; }
QWidget* TvPlotEditorForm::KindSheet(TvPlotEditorArea kind) const { return Kind(kind).Sheet; }

TvPlotEditorAreaPages* TvPlotEditorForm::AreaPages(TvPlotEditorArea area) const {
    // The control pages are bound outside the kind records, so Control has to be answered before
    // Kind is asked.
    return area == TvPlotEditorArea::Control ? FControlPages.get() : Kind(area).Bindings.get();
}

QWidget* TvPlotEditorForm::FindWidget(const QString& name) const {
    const QString key = name.toCaseFolded();
    // Names are compared without regard to case. A remembered widget is used only while it still
    // bears the name; a renamed or unknown one causes the whole index to be built again, so a name
    // that is on no widget costs a full search at every call.
    if (QWidget* known = FWidgetsByName.value(key); known && known->objectName().toCaseFolded() == key) return known;
    // The first widget of a name in the form's tree order is the one found.
    FWidgetsByName.clear();
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QString named = widget->objectName().toCaseFolded();
        if (!named.isEmpty() && !FWidgetsByName.contains(named)) FWidgetsByName.insert(named, widget);
    }
    return FWidgetsByName.value(key);
}

TvPlotObjectManagerCustom* TvPlotEditorForm::Manager(TvPlotEditorArea kind) const {
    // Without a master no kind has a manager, and callers treat null as having nothing to load or
    // match.
    if (!Master) return nullptr;
    switch (kind) {
        case TvPlotEditorArea::ToolBar: return Master->ToolBarManager();
        case TvPlotEditorArea::Legend: return Master->LegendManager();
        case TvPlotEditorArea::Table: return Master->TableManager();
        case TvPlotEditorArea::XAxis: return Master->XAxisManager();
        case TvPlotEditorArea::YAxis: return Master->YAxisManager();
        case TvPlotEditorArea::DataView: return Master->DataViewManager();
        case TvPlotEditorArea::Channel: return Master->ChannelManager();
        case TvPlotEditorArea::DataCursor: return Master->DataCursorManager();
        case TvPlotEditorArea::Limit: return Master->LimitManager();
        case TvPlotEditorArea::Label: return Master->LabelManager();
        case TvPlotEditorArea::Control: break;
    }
    return nullptr;
}

TvPlotObject* TvPlotEditorForm::Selected(TvPlotEditorArea kind) const {
    const TKindPage& page = Kind(kind);
    const int index = page.List->ItemIndex();
    // Null stands both for no selection and for an entry that is not a plot object, so callers
    // need a single test.
    return index < 0 ? nullptr : dynamic_cast<TvPlotObject*>(page.List->Object(index));
}

TvPlotEditorArea TvPlotEditorForm::KindOf(const TvPlotObject* object) const {
    for (const auto& page : FKinds) {
        // The first manager that accepts the object decides, in the order of the records. Control
        // is the answer when none does.
        if (const TvPlotObjectManagerCustom* manager = Manager(page->Kind); manager && manager->Accepts(object))
            return page->Kind;
    }
    return TvPlotEditorArea::Control;
}

bool TvPlotEditorForm::IsFirstLabel(const TvPlotObject* object) const {
    const TvPlotObjectManagerCustom* labels = Manager(TvPlotEditorArea::Label);
    // The first label doubles as the plot's title: Update keeps it from being removed, and
    // AfterChange shows its edits on the control pages as well.
    return object && labels && labels->Count() > 0 && labels->GetObject(0) == object;
}

// ---- Lists ----

void TvPlotEditorForm::LoadObjects(TvPlotEditorArea kind, const TvPlotObjectManagerCustom& manager) {
    TvComponentEditorListBox* list = Kind(kind).List;
    list->clear();
    for (TvPlotObject* object : manager.Objects()) list->AddObject(QString(), object);
    // Selects the first object, or nothing in an empty list. SetItemIndex does not fire OnClick,
    // so the page is refreshed explicitly afterwards.
    list->SetItemIndex(list->count() > 0 ? 0 : -1);
    Update(kind);
    if (kind == TvPlotEditorArea::Channel) ResetChannelStats();
}

void TvPlotEditorForm::ReloadObjectLists() {
    for (const auto& page : FKinds)
        if (const TvPlotObjectManagerCustom* manager = Manager(page->Kind)) LoadObjects(page->Kind, *manager);
}

bool TvPlotEditorForm::ShowObject(const TvPlotObject* object) {
    for (const auto& page : FKinds) {
        TvComponentEditorListBox* list = page->List;
        for (int i = 0; i < list->count(); ++i) {
            if (list->Object(i) != object) continue;
            PageControl->setCurrentWidget(page->Sheet);
            list->SetItemIndex(i);
            // Called by hand because SetItemIndex is silent; without it the list would show the
            // new selection beside the old object's values.
            ListBoxClick(page->Kind);
            return true;
        }
    }
    return false;
}

void TvPlotEditorForm::ObjectInserted(TvPlotObject* object) {
    const TvPlotEditorArea kind = KindOf(object);
    // An object that no manager accepts belongs on no list, and Kind would otherwise hand back an
    // unrelated page.
    if (kind == TvPlotEditorArea::Control) return;
    TvComponentEditorListBox* list = Kind(kind).List;
    list->AddObject(QString(), object);
    list->SelectLast();
    Update(kind);
    // The statistics shown were those of the channel selected before.
    if (kind == TvPlotEditorArea::Channel) ResetChannelStatsOnce();
}

// First half of a removal: it only takes the entry out and notes the kind, without freeing the
// object or refreshing a page. RefreshAfterRemoval does the rest and must be called afterwards, or
// the pages keep showing the removed object.
void TvPlotEditorForm::ObjectRemoved(const TvPlotObject* object) {
    for (const auto& page : FKinds) {
        TvComponentEditorListBox* list = page->List;
        bool held = false;
        for (int i = 0; i < list->count() && !held; ++i) held = list->Object(i) == object;
        if (!held) continue;
        // The constness is dropped just to fit the parameter; the list compares the pointer and
        // does not touch the object.
        list->DeleteObjectIndex(const_cast<TvPlotObject*>(object));
        FPendingRefresh.push_back(page->Kind);
    }
}

void TvPlotEditorForm::RefreshAfterRemoval() {
    // The pending kinds are moved to a local first, so a removal reported during a refresh starts
    // a new collection instead of changing the vector being walked.
    const std::vector<TvPlotEditorArea> kinds = std::move(FPendingRefresh);
    FPendingRefresh.clear();
    for (TvPlotEditorArea kind : kinds) {
        Update(kind);
        // Channels refer to axes by name, so their page must follow when an axis is gone.
        if (kind == TvPlotEditorArea::XAxis || kind == TvPlotEditorArea::YAxis) Update(TvPlotEditorArea::Channel);
        if (kind == TvPlotEditorArea::Channel) ResetChannelStatsOnce();
    }
}

// While the refresh is held (a file removing every channel), the statistics
// are reset once, at the release, rather than at each removal.
void TvPlotEditorForm::ResetChannelStatsOnce() {
    if (FRefreshHolds > 0) FChannelStatsResetHeld = true;
    else ResetChannelStats();
}

void TvPlotEditorForm::ObjectRenamed(const TvPlotObject* object) {
    const TvPlotEditorArea kind = KindOf(object);
    // The list asks for the name when it paints, so a repaint is enough to show the new one.
    Kind(kind).List->viewport()->update();
    // While a change is being applied its handler refreshes afterwards.
    if (FApplying) return;
    // The objects that name the renamed one follow the new name; showing
    // them again selects it in their name lists.
    if (kind == TvPlotEditorArea::XAxis || kind == TvPlotEditorArea::YAxis) {
        for (TvPlotEditorArea dependent : {TvPlotEditorArea::Channel, TvPlotEditorArea::Limit,
                                           TvPlotEditorArea::DataView, TvPlotEditorArea::XAxis,
                                           TvPlotEditorArea::YAxis})
            Update(dependent);
    } else if (kind == TvPlotEditorArea::Channel) {
        Update(TvPlotEditorArea::DataCursor);
    }
}

void TvPlotEditorForm::SetChannelAddRemoveVisible(bool value) {
    Kind(TvPlotEditorArea::Channel).Add->setVisible(value);
    Kind(TvPlotEditorArea::Channel).Remove->setVisible(value);
}

// ---- Refresh ----

void TvPlotEditorForm::UpdateAll() {
    // Covers the object kinds, not the control pages, which are refreshed separately through
    // FControlPages.
    for (TvPlotEditorArea kind :
         {TvPlotEditorArea::ToolBar, TvPlotEditorArea::Legend, TvPlotEditorArea::XAxis, TvPlotEditorArea::YAxis,
          TvPlotEditorArea::Channel, TvPlotEditorArea::DataView, TvPlotEditorArea::DataCursor,
          TvPlotEditorArea::Limit, TvPlotEditorArea::Label, TvPlotEditorArea::Table})
        Update(kind);
}

void TvPlotEditorForm::Update(TvPlotEditorArea kind) {
    if (FRefreshHolds > 0) {
        // A kind is noted once however often it is asked for, so ten changes to channels during a
        // hold cost one refresh at the release.
        if (std::find(FHeldRefresh.begin(), FHeldRefresh.end(), kind) == FHeldRefresh.end())
            FHeldRefresh.push_back(kind);
        return;
    }
    TKindPage& page = Kind(kind);
    if (kind == TvPlotEditorArea::Channel) ShowChannelClassPages();
    // The name lists are filled before the bindings refresh, because a name can be selected in a
    // box only once the box contains it.
    RefillNameLists(kind);
    TvPlotObject* object = Selected(kind);
    // Runs also without an object: the widgets are then disabled and emptied, and the method ends
    // at the next line.
    SetKindEnabled(kind, object != nullptr);
    if (!object) return;
    page.Bindings->Refresh(object);
    page.List->viewport()->update();
    // Must follow SetKindEnabled, which can enable the button along with the kind's other widgets;
    // this line then takes it back for the first label.
    if (kind == TvPlotEditorArea::Label) page.Remove->setEnabled(!IsFirstLabel(object));
    if (kind == TvPlotEditorArea::Channel) UpdateChannelLogButtons();
}

// Holds nest, so each call needs its own ReleaseRefresh; a missing one leaves the pages
// unrefreshed.
void TvPlotEditorForm::HoldRefresh() { ++FRefreshHolds; }

// The hold ends before the pages refresh, so a refresh that throws leaves
// the editor refreshing again. A closing editor refills nothing.
void TvPlotEditorForm::ReleaseRefresh() {
    // A release without a hold does nothing. After two holds the first release counts 2 down to 1
    // and returns, and the second reaches 0 and refreshes.
    if (FRefreshHolds == 0 || --FRefreshHolds > 0) return;
    const std::vector<TvPlotEditorArea> held = std::move(FHeldRefresh);
    FHeldRefresh.clear();
    const bool resetChannelStats = std::exchange(FChannelStatsResetHeld, false);
    if (FIsClosing) return;
    // Walks the fixed order of kKinds, so the pages refresh in the same order whatever order the
    // changes came in.
    for (TvPlotEditorArea kind : kKinds)
        if (std::find(held.begin(), held.end(), kind) != held.end()) Update(kind);
    if (resetChannelStats) ResetChannelStats();
}

void TvPlotEditorForm::SetKindEnabled(TvPlotEditorArea kind, bool enabled) {
    TKindPage& page = Kind(kind);
    if (!page.PrefixWidgetsKnown) {
        // Collected at the first call and kept, so a widget created or named later is not switched
        // with the kind. The form must be fully built by then.
        for (QWidget* widget : findChildren<QWidget*>()) {
            if (!widget->objectName().startsWith(page.Prefix, Qt::CaseInsensitive)) continue;
            // Captions keep their look. Page containers are left out because disabling a Qt widget
            // disables everything inside it, and the user could no longer turn the pages.
            if (qobject_cast<QLabel*>(widget) || IsPageContainer(widget)) continue;
            page.PrefixWidgets.emplace_back(widget);
        }
        page.PrefixWidgetsKnown = true;
    }
    // A page refreshed with its kind's objects is mostly enabled already,
    // and enabling it again would change nothing: the widgets the refresh
    // sets one by one (the label's remove button, the log buttons) are set
    // after this. Disabling always runs, as it also empties the widgets,
    // and a refill of the name lists may have put an entry in a box.
    if (enabled && page.Enabled == true) return;
    // Before the first call the optional is empty, which does not equal true, so the first
    // enabling always reaches the widgets.
    page.Enabled = enabled;
    for (const QPointer<QWidget>& widget : page.PrefixWidgets)
        if (widget) SetWidgetEnabled(widget, enabled);
}

void TvPlotEditorForm::ShowChannelClassPages() {
    // The bar, high/low, fill and digital settings, the fast draw and the
    // interpolation belong to time-based channels only.
    const bool timeBased = qobject_cast<const TvPlot*>(PlotComponent.data()) != nullptr;
    TvComponentEditorPageControl* pages = FChannelPageControl;
    for (const QString& caption : {QStringLiteral("Fill"), QStringLiteral("Digital"), QStringLiteral("High/Low"),
                                   QStringLiteral("Bar")}) {
        // Tabs are found by caption and only hidden, not removed, so the page indexes stay the
        // same for either kind of plot.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == caption) pages->setTabVisible(i, timeBased);
    }
    TvPlotEditorAreaPages& bindings = *Kind(TvPlotEditorArea::Channel).Bindings;
    for (const QString& name :
         {QStringLiteral("ChannelFastDrawEnabledCheckBox"), QStringLiteral("ChannelInterpolationStyleComboBox")})
        bindings.SetWidgetShown(name, timeBased);
}

// ---- Changes ----

void TvPlotEditorForm::ListBoxClick(TvPlotEditorArea kind) {
    Update(kind);
    if (kind == TvPlotEditorArea::Channel) ResetChannelStats();
}

// A commit that writes nothing (a list's entry picked again) changed
// nothing the pages show, so they are not refreshed.
void TvPlotEditorForm::KindChange(TvPlotEditorArea kind) {
    // Nothing selected means there is no object to write to, and the change is dropped.
    TvPlotObject* object = Selected(kind);
    if (!object) return;
    // While this is set, ObjectRenamed only repaints the list. Without it, a name written by Apply
    // would refresh pages in the middle of reading their widgets.
    FApplying = true;
    bool written = false;
    try {
        written = Kind(kind).Bindings->Apply(object);
    } catch (...) {
        // Cleared on the error path too, or later renames would never refresh the pages that
        // depend on them.
        FApplying = false;
        throw;
    }
    FApplying = false;
    if (written) AfterChange(kind);
}

void TvPlotEditorForm::AfterChange(TvPlotEditorArea kind) {
    // Chooses how far a change reaches. A cursor or limit affects its own page, a table refreshes
    // nothing, and kinds that other pages may show or name, such as axes and channels, refresh
    // everything.
    switch (kind) {
        case TvPlotEditorArea::DataCursor:
        case TvPlotEditorArea::Limit: Update(kind); break;
        case TvPlotEditorArea::Label:
            Update(kind);
            if (IsFirstLabel(Selected(kind))) RefreshTitleFromFirstLabel();
            break;
        case TvPlotEditorArea::Table: break;
        default: UpdateAll(); break;
    }
}

void TvPlotEditorForm::RefreshTitleFromFirstLabel() {
    // Shows the new title without writing anything back, so it does not lead to TitleChange's work
    // again by itself.
    if (PlotComponent) FControlPages->Refresh(PlotComponent);
}

void TvPlotEditorForm::TitleChange() {
    if (!PlotComponent) return;
    // The opposite direction to RefreshTitleFromFirstLabel: the title is written to the plot
    // first, then the label page is refreshed so that it reads the new text.
    FControlPages->Apply(PlotComponent);
    Update(TvPlotEditorArea::Label);
}

void TvPlotEditorForm::AddButtonClick(TvPlotEditorArea kind) {
    if (!Master) return;
    switch (kind) {
        case TvPlotEditorArea::XAxis: Master->AddXAxis(); break;
        case TvPlotEditorArea::YAxis: Master->AddYAxis(); break;
        case TvPlotEditorArea::Channel: Master->AddChannel(); break;
        case TvPlotEditorArea::DataCursor: Master->AddDataCursor(); break;
        case TvPlotEditorArea::Limit: Master->AddLimit(); break;
        case TvPlotEditorArea::Label: Master->AddLabel(); break;
        case TvPlotEditorArea::Table: Master->AddTable(); break;
        default: return;
    }
    // Nothing here adds an entry. This counts on the new object having reached the list by now, as
    // ObjectInserted does; otherwise the former last entry would be selected.
    Kind(kind).List->SelectLast();
    Update(kind);
    if (kind == TvPlotEditorArea::Channel) ResetChannelStats();
}

void TvPlotEditorForm::RemoveButtonClick(TvPlotEditorArea kind) {
    TvComponentEditorListBox* list = Kind(kind).List;
    if (list->ItemIndex() < 0) return;
    // This frees the object as well as its entry, so no pointer to it may be used below. The list
    // then selects a neighbour, which the following Update shows.
    list->DeleteSelectedObject();
    Update(kind);
    // The channel page is refreshed as well, since its name lists may still offer the removed
    // axis.
    if (kind == TvPlotEditorArea::XAxis || kind == TvPlotEditorArea::YAxis) Update(TvPlotEditorArea::Channel);
    if (kind == TvPlotEditorArea::Channel) ResetChannelStats();
}

// ---- Window ----

void TvPlotEditorForm::vCustomEditorFormClose() { FIsClosing = true; }

// The form marks itself closing also when the master manager has taken
// over its close: from then on no notification refills its lists.
void TvPlotEditorForm::closeEvent(QCloseEvent* event) {
    // Set before the base runs OnClose, so that a ReleaseRefresh caused by the handler already
    // finds the flag and skips its refresh.
    vCustomEditorFormClose();
    TvCustomEditorForm::closeEvent(event);
}

void TvPlotEditorForm::changeEvent(QEvent* event) {
    // The base handles the event first. The refresh then needs the window to be the active one, as
    // ActivationChange is also sent when it loses activation.
    TvCustomEditorForm::changeEvent(event);
    // A modeless editor shows the plot as it is whenever it comes to the
    // front.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        windowFlags().testFlag(Qt::WindowStaysOnTopHint) && Master && !FIsClosing)
        UpdateAll();
}

void TvPlotEditorForm::SetFormTranslationMethod(TFormTranslationMethod method) {
    // Reaches the pickers that exist at the time of the call; one created later would need the
    // method set again.
    for (auto* picker : findChildren<TvComponentEditorValueConverterPicker*>()) picker->SetTranslationMethod(method);
}

}  // namespace qv8::plot
