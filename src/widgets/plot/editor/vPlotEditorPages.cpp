#include "qv8/widgets/plot/editor/vPlotEditorPages.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "qv8/platform/Exception.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/editor/vColumnFlowLayout.h"
#include "qv8/widgets/plot/editor/vEditorChoices.h"
#include "qv8/widgets/plot/editor/vEditorColorPicker.h"
#include "qv8/widgets/plot/editor/vEditorComboBox.h"
#include "qv8/widgets/plot/editor/vEditorEdit.h"
#include "qv8/widgets/plot/editor/vEditorPickers.h"
#include "qv8/widgets/plot/editor/vPlotEditorPageTables.h"
#include "qv8/widgets/plot/editor/vUpDown.h"
#include "qv8/widgets/plot/editor/vValueConverterPicker.h"

namespace qv8::plot {
namespace {

constexpr int kEditWidth = 64;
constexpr int kListWidth = 97;
// A drop-down list grows with its items up to this; its drop-down shows
// longer items whole.
constexpr int kListMaxWidth = 121;
// A group's rows stand in one column up to this many.
constexpr int kGroupRowsPerColumn = 6;
constexpr int kRowHeight = 21;
constexpr int kCheckBoxTextGap = 24;
constexpr int kRadioItemHeight = 17;
constexpr int kRadioItemsLeft = 14;
constexpr int kRadioItemsRight = 4;
constexpr int kDropDownButtonWidth = 26;
constexpr int kGroupMargin = 3;

// The widest item as a list of the widget style draws it in its font.
int WidestItem(const QWidget* list, const QStringList& items) {
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& item : items) widest = std::max(widest, metrics.horizontalAdvance(item));
    return widest;
}

// The widest text as a canvas draws it in the font.
int WidestDrawnText(const TFont& font, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, TextExtentOf(font, text).width());
    return widest;
}

// "LabelsMinLength" becomes "Labels Min Length", "Line1Position" "Line 1
// Position". Words the property names write as two ("BackGround",
// "ClipBoard") are written as one, and an axis's letter joins its word
// ("X-Axis"), as the editor's own captions write them.
QString WordsOf(const QString& property) {
    QString words;
    for (qsizetype i = 0; i < property.size(); ++i) {
        const QChar c = property.at(i);
        const QChar before = i > 0 ? property.at(i - 1) : QChar();
        const bool startsWord =
            i > 0 && ((c.isUpper() && (before.isLower() || before.isDigit() ||
                                       (i + 1 < property.size() && property.at(i + 1).isLower()))) ||
                      (c.isDigit() && before.isLetter()));
        if (startsWord) words += u' ';
        words += c;
    }
    static const std::pair<QLatin1String, QLatin1String> kJoined[] = {
        {QLatin1String("Back Ground"), QLatin1String("Background")},
        {QLatin1String("Clip Board"), QLatin1String("Clipboard")},
        {QLatin1String("X Axis"), QLatin1String("X-Axis")},
        {QLatin1String("Y Axis"), QLatin1String("Y-Axis")},
    };
    for (const auto& [split, joined] : kJoined) words.replace(split, joined);
    return words;
}

QString CaptionWithoutAccelerator(QString caption) { return caption.remove(u'&'); }

int TabIndexOf(const QTabWidget* pages, const QString& caption) {
    for (int i = 0; i < pages->count(); ++i)
        if (CaptionWithoutAccelerator(pages->tabText(i)) == caption) return i;
    return -1;
}

// The sheet's layout that the area's panel and nested page controls stand
// in; a vertical one is made for a sheet without a layout.
QBoxLayout* SheetLayout(QWidget* sheet) {
    if (auto* layout = qobject_cast<QBoxLayout*>(sheet->layout())) return layout;
    if (sheet->layout()) return nullptr;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    return layout;
}

QWidget* SheetOf(QTabWidget* pages, const QString& caption) {
    const int index = TabIndexOf(pages, caption);
    if (index >= 0) return pages->widget(index);
    auto* sheet = new QWidget;
    pages->addTab(sheet, caption);
    return sheet;
}

// The page control nested on a sheet; one is added below the sheet's other
// widgets when it has none.
QTabWidget* NestedPages(QWidget* sheet) {
    if (auto* nested = sheet->findChild<QTabWidget*>()) return nested;
    auto* nested = new TvComponentEditorPageControl(sheet);
    if (QBoxLayout* layout = SheetLayout(sheet)) layout->addWidget(nested, 1);
    return nested;
}

QWidget* SheetAt(TvComponentEditorPageControl* pages, const QStringList& path) {
    QWidget* sheet = SheetOf(pages, path.first());
    for (qsizetype i = 1; i < path.size(); ++i) sheet = SheetOf(NestedPages(sheet), path.at(i));
    return sheet;
}

}  // namespace

// One binding made real: its widgets and the value the last refresh left
// in them. Outside the unnamed namespace, as the pages' state that holds it
// is declared in the header.
struct TvBoundWidget {
    const TvPageBinding* Binding = nullptr;
    bool OnTitlePage = false;
    QWidget* Widget = nullptr;
    QWidget* Row = nullptr;
    QLabel* Caption = nullptr;
    TvUpDown* UpDown = nullptr;
    TvComponentEditorValueConverterPicker* ConverterPicker = nullptr;
    QVariant Refreshed;
    // The property's index in the class last refreshed or applied: every
    // refresh asks each binding's property of an object of the same class.
    const QMetaObject* PropertyClass = nullptr;
    int PropertyIndex = -1;
};

namespace {

std::optional<QMetaProperty> PropertyOf(TvBoundWidget& bound, const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    if (meta != bound.PropertyClass) {
        bound.PropertyClass = meta;
        bound.PropertyIndex = meta->indexOfProperty(bound.Binding->Property.toLatin1().constData());
    }
    if (bound.PropertyIndex < 0) return std::nullopt;
    return meta->property(bound.PropertyIndex);
}

// Builds the widgets of the area's pages from the tables and places them.
class TvPageBuilder {
public:
    TvPageBuilder(TvPlotEditorArea area, std::function<void(std::size_t)> changed)
        : FArea(area), FChanged(std::move(changed)) {}

    void BuildPage(const TvEditorPage& page, QWidget* sheet, std::vector<TvBoundWidget>& bound) {
        auto* panel = new QWidget(sheet);
        // The editors' classic 8-point face keeps a page within the
        // editor's fixed size.
        panel->setFont(ToQFont(TFont()));
        auto* layout = new TvColumnFlowLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        const bool titlePage = FArea == TvPlotEditorArea::Control && page.Path.first() == QLatin1String("Title");
        const QString wordsToDrop = CommonPrefix(page.Path.last());
        TvComponentEditorGroupBox* group = nullptr;
        for (const TvPageBinding& binding : page.Bindings) {
            TvBoundWidget made = Make(binding, panel);
            made.OnTitlePage = titlePage;
            QLabel* caption = nullptr;
            if (binding.Widget != TvBindingWidget::CheckBox && binding.Widget != TvBindingWidget::RadioGroup) {
                caption = new QLabel(CaptionOf(binding, wordsToDrop), panel);
                caption->setBuddy(made.Widget);
                made.Caption = caption;
            }
            if (binding.Hidden) {
                made.Row->hide();
                if (caption) caption->hide();
            } else if (binding.Group.isEmpty()) {
                group = nullptr;
                layout->AddRow(caption, made.Row);
            } else {
                if (!group || group->title() != binding.Group) {
                    group = MakeGroup(page.Path, binding.Group, panel);
                    layout->AddRow(nullptr, group);
                    FGroups.push_back(group);
                }
                static_cast<TvColumnFlowLayout*>(group->layout())->AddRow(caption, made.Row);
            }
            Connect(made, bound.size());
            bound.push_back(made);
        }
        if (QBoxLayout* sheetLayout = SheetLayout(sheet)) sheetLayout->insertWidget(0, panel, 1);
        FPanels.push_back(panel);
    }

    // The group frames made, in page order.
    const std::vector<TvComponentEditorGroupBox*>& Groups() const { return FGroups; }

    // A panel fills its sheet, unless a nested page control shares it.
    void Finish() const {
        for (QWidget* panel : FPanels) {
            QWidget* sheet = panel->parentWidget();
            auto* sheetLayout = qobject_cast<QBoxLayout*>(sheet->layout());
            if (sheetLayout && sheet->findChild<QTabWidget*>()) sheetLayout->setStretchFactor(panel, 0);
        }
    }

private:
    // The start that the properties of a page share, left out of their
    // captions ("Pen Style" on the "Marker" page for MarkersPenStyle).
    static QString CommonPrefix(const QString& pageCaption) {
        static const QHash<QString, QString> prefixes{
            {QStringLiteral("Marker"), QStringLiteral("Markers")},
            {QStringLiteral("Bar"), QStringLiteral("Bar")},
            {QStringLiteral("High/Low"), QStringLiteral("HighLow")},
            {QStringLiteral("Open/Close"), QStringLiteral("HighLow")},
            {QStringLiteral("Candlestick"), QStringLiteral("HighLow")},
            {QStringLiteral("Fill"), QStringLiteral("Fill")},
            {QStringLiteral("Digital"), QStringLiteral("Digital")},
            {QStringLiteral("Title"), QStringLiteral("Title")},
            {QStringLiteral("(Default)"), QStringLiteral("Labels")},
            {QStringLiteral("Cursor"), QStringLiteral("Cursor")},
            {QStringLiteral("Legend"), QStringLiteral("Legend")},
            {QStringLiteral("Tracking"), QStringLiteral("Tracking")},
            {QStringLiteral("Scroll"), QStringLiteral("Scroll")},
            {QStringLiteral("Wrap"), QStringLiteral("Wrap")},
            {QStringLiteral("Grid Lines"), QStringLiteral("GridLine")},
            {QStringLiteral("X-Majors"), QStringLiteral("GridLineXMajor")},
            {QStringLiteral("X-Minors"), QStringLiteral("GridLineXMinor")},
            {QStringLiteral("Y-Majors"), QStringLiteral("GridLineYMajor")},
            {QStringLiteral("Y-Minors"), QStringLiteral("GridLineYMinor")},
            {QStringLiteral("Print"), QStringLiteral("Print")},
            {QStringLiteral("Hints"), QStringLiteral("Hints")},
            {QStringLiteral("Annotation Defaults"), QStringLiteral("AnnotationDefault")},
        };
        return prefixes.value(pageCaption);
    }

    // The label beside a field; in a group's frame without the group's
    // words ("Left" in "Outer Margin", "Color" in "Brush").
    static QString CaptionOf(const TvPageBinding& binding, const QString& wordsToDrop) {
        QString caption = binding.Caption;
        if (caption.isEmpty()) {
            QString property = binding.Property;
            if (!wordsToDrop.isEmpty() && property.startsWith(wordsToDrop) && property.size() > wordsToDrop.size())
                property = property.mid(wordsToDrop.size());
            caption = WordsOf(property);
        }
        const QString groupWords = binding.Group + u' ';
        if (!binding.Group.isEmpty() && caption.startsWith(groupWords) && caption.size() > groupWords.size())
            caption = caption.mid(groupWords.size());
        return caption;
    }

    // The frame of a group of rows, named like the area's widgets
    // ("OuterMarginGroupBox"); its rows line up like the page's.
    TvComponentEditorGroupBox* MakeGroup(const QStringList& pagePath, const QString& caption, QWidget* panel) const {
        auto* group = new TvComponentEditorGroupBox(panel);
        group->setObjectName(GroupBoxName(FArea, pagePath, caption));
        group->setTitle(caption);
        auto* rows = new TvColumnFlowLayout(group);
        rows->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
        rows->SetHintRowsPerColumn(kGroupRowsPerColumn);
        return group;
    }

    QString NameOf(const TvPageBinding& binding, const QString& kind) const {
        QString name = BindingWidgetName(FArea, binding);
        if (name.endsWith(QLatin1String("Edit"))) name.chop(4);
        return name + kind;
    }

    // The binding's widget in a row of its own, with its up-down or value
    // converter picker beside it.
    TvBoundWidget Make(const TvPageBinding& binding, QWidget* panel) {
        TvBoundWidget made;
        made.Binding = &binding;
        made.Row = new QWidget(panel);
        auto* row = new QHBoxLayout(made.Row);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        made.Widget = MakeWidget(binding, made.Row);
        made.Widget->setObjectName(BindingWidgetName(FArea, binding));
        row->addWidget(made.Widget);
        if (binding.UpDown) {
            made.UpDown = new TvUpDown(made.Row);
            made.UpDown->setObjectName(NameOf(binding, QStringLiteral("UpDown")));
            made.UpDown->SetAssociate(static_cast<TvComponentEditorEdit*>(made.Widget));
            made.UpDown->SetMin(binding.UpDown->Min);
            made.UpDown->SetMax(binding.UpDown->Max);
            made.UpDown->SetIncrement(binding.UpDown->Increment);
            made.UpDown->setFixedSize(TvUpDown::kDefaultWidth, kRowHeight);
            row->addWidget(made.UpDown);
        }
        if (binding.ConverterPage) {
            made.ConverterPicker = new TvComponentEditorValueConverterPicker(made.Row);
            made.ConverterPicker->setObjectName(NameOf(binding, QStringLiteral("ValueConverterPicker")));
            made.ConverterPicker->SetAssociate(static_cast<TvComponentEditorEdit*>(made.Widget));
            made.ConverterPicker->SetDefaultPage(*binding.ConverterPage);
            made.ConverterPicker->setFixedSize(TvComponentEditorValueConverterPicker::kDefaultSize, kRowHeight);
            row->addWidget(made.ConverterPicker);
        }
        made.Row->setFixedSize(row->sizeHint());
        return made;
    }

    static QWidget* MakeWidget(const TvPageBinding& binding, QWidget* row) {
        switch (binding.Widget) {
            case TvBindingWidget::Edit:
            case TvBindingWidget::IntegerEdit:
            case TvBindingWidget::NumberEdit: {
                auto* edit = new TvComponentEditorEdit(row);
                edit->setFixedSize(binding.Widget == TvBindingWidget::Edit ? kListWidth : kEditWidth, kRowHeight);
                return edit;
            }
            case TvBindingWidget::CheckBox: {
                auto* box = new TvComponentEditorCheckBox(row);
                box->SetCaption(binding.Caption);
                box->setFixedSize(TextExtentOf(box->Font(), binding.Caption).width() + kCheckBoxTextGap,
                                  kRowHeight - 4);
                return box;
            }
            case TvBindingWidget::RadioGroup: {
                auto* group = new TvComponentEditorRadioGroup(row);
                group->SetCaption(binding.Caption);
                group->SetItems(binding.Items);
                group->SetColumns(static_cast<int>(binding.Items.size()));
                // The group gives its items columns of equal width after its
                // left margin, so the widest item sets every column's width.
                const int captionWidth = TextExtentOf(group->Font(), binding.Caption).width() + 16;
                const int itemsWidth = kRadioItemsLeft + kRadioItemsRight +
                                       static_cast<int>(binding.Items.size()) *
                                           (WidestDrawnText(group->Font(), binding.Items) + kCheckBoxTextGap);
                group->setFixedSize(std::max(captionWidth, itemsWidth), kRadioItemHeight * 2 + 8);
                return group;
            }
            case TvBindingWidget::List:
            case TvBindingWidget::EditableList:
            case TvBindingWidget::NameList: {
                auto* list = new TvComponentEditorComboBox(row);
                list->SetItems(binding.Items);
                list->SetEditableText(binding.Widget == TvBindingWidget::EditableList);
                const int itemsWidth = WidestItem(list, binding.Items) + kDropDownButtonWidth;
                list->setFixedWidth(std::clamp(itemsWidth, kListWidth, kListMaxWidth));
                list->view()->setMinimumWidth(itemsWidth);
                return list;
            }
            case TvBindingWidget::ColorPicker: {
                auto* picker = new TvComponentEditorColorPicker(row);
                picker->setFixedSize(TvComponentEditorColorPicker::kDefaultWidth, kRowHeight);
                return picker;
            }
            case TvBindingWidget::FontPicker: {
                auto* picker = new TvComponentEditorFontPicker(row);
                picker->setFixedSize(75, kRowHeight + 2);
                return picker;
            }
        }
        return new QWidget(row);
    }

    void Connect(const TvBoundWidget& made, std::size_t index) {
        auto notify = [changed = FChanged, index](QObject*) { changed(index); };
        switch (made.Binding->Widget) {
            case TvBindingWidget::Edit:
            case TvBindingWidget::IntegerEdit:
            case TvBindingWidget::NumberEdit:
                static_cast<TvComponentEditorEdit*>(made.Widget)->SetOnUpdate(notify);
                break;
            case TvBindingWidget::CheckBox: static_cast<TvComponentEditorCheckBox*>(made.Widget)->SetOnClick(notify); break;
            case TvBindingWidget::RadioGroup:
                static_cast<TvComponentEditorRadioGroup*>(made.Widget)->SetOnClick(notify);
                break;
            case TvBindingWidget::List:
            case TvBindingWidget::EditableList:
            case TvBindingWidget::NameList:
                static_cast<TvComponentEditorComboBox*>(made.Widget)->SetOnChange(notify);
                break;
            case TvBindingWidget::ColorPicker:
                static_cast<TvComponentEditorColorPicker*>(made.Widget)->SetOnChange(notify);
                break;
            case TvBindingWidget::FontPicker:
                static_cast<TvComponentEditorFontPicker*>(made.Widget)->SetOnChange(notify);
                break;
        }
    }

    TvPlotEditorArea FArea;
    std::vector<QWidget*> FPanels;
    std::vector<TvComponentEditorGroupBox*> FGroups;
    // Told the index, in the area's list, of the binding the user changed.
    std::function<void(std::size_t)> FChanged;
};

// The widget's value in the property's terms; invalid when the widget
// holds none (a list or radio group with nothing chosen).
QVariant WidgetValue(const TvBoundWidget& bound) {
    QWidget* widget = bound.Widget;
    switch (bound.Binding->Widget) {
        case TvBindingWidget::Edit: return static_cast<TvComponentEditorEdit*>(widget)->AsString();
        case TvBindingWidget::IntegerEdit: return static_cast<TvComponentEditorEdit*>(widget)->AsInteger();
        case TvBindingWidget::NumberEdit: return static_cast<TvComponentEditorEdit*>(widget)->AsFloat();
        case TvBindingWidget::CheckBox: return static_cast<TvComponentEditorCheckBox*>(widget)->AsBoolean();
        case TvBindingWidget::RadioGroup: {
            const int index = static_cast<TvComponentEditorRadioGroup*>(widget)->AsInteger();
            return index < 0 ? QVariant() : QVariant(index);
        }
        case TvBindingWidget::List: {
            const int index = static_cast<TvComponentEditorComboBox*>(widget)->AsInteger();
            return index < 0 ? QVariant() : QVariant(index);
        }
        case TvBindingWidget::EditableList:
        case TvBindingWidget::NameList: return static_cast<TvComponentEditorComboBox*>(widget)->AsString();
        case TvBindingWidget::ColorPicker:
            return QVariant::fromValue(static_cast<TvComponentEditorColorPicker*>(widget)->Color());
        case TvBindingWidget::FontPicker:
            return QVariant::fromValue(static_cast<TvComponentEditorFontPicker*>(widget)->Font());
    }
    return {};
}

bool SameValue(const TvBoundWidget& bound, const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    if (bound.Binding->Widget == TvBindingWidget::FontPicker) return a.value<TFont>() == b.value<TFont>();
    return a == b;
}

void ShowValue(const TvBoundWidget& bound, const QVariant& value) {
    QWidget* widget = bound.Widget;
    switch (bound.Binding->Widget) {
        case TvBindingWidget::Edit: static_cast<TvComponentEditorEdit*>(widget)->SetAsString(value.toString()); break;
        case TvBindingWidget::IntegerEdit:
            static_cast<TvComponentEditorEdit*>(widget)->SetAsInteger(value.toInt());
            break;
        case TvBindingWidget::NumberEdit:
            static_cast<TvComponentEditorEdit*>(widget)->SetAsFloat(value.toDouble());
            break;
        case TvBindingWidget::CheckBox:
            static_cast<TvComponentEditorCheckBox*>(widget)->SetAsBoolean(value.toBool());
            break;
        case TvBindingWidget::RadioGroup:
            static_cast<TvComponentEditorRadioGroup*>(widget)->SetAsInteger(value.toInt());
            break;
        case TvBindingWidget::List: static_cast<TvComponentEditorComboBox*>(widget)->SetAsInteger(value.toInt()); break;
        case TvBindingWidget::EditableList:
        case TvBindingWidget::NameList:
            static_cast<TvComponentEditorComboBox*>(widget)->SetAsString(value.toString());
            break;
        case TvBindingWidget::ColorPicker:
            static_cast<TvComponentEditorColorPicker*>(widget)->SetColor(value.value<TColor>());
            break;
        case TvBindingWidget::FontPicker:
            static_cast<TvComponentEditorFontPicker*>(widget)->SetFont(value.value<TFont>());
            break;
    }
}

// The conversion error's text when a number field holds text that is no
// number of its kind; empty when it holds a number, or nothing at all
// (which commits 0).
QString NumberTextError(const TvBoundWidget& bound) {
    const TvBindingWidget kind = bound.Binding->Widget;
    if (kind != TvBindingWidget::IntegerEdit && kind != TvBindingWidget::NumberEdit) return {};
    const QString text = static_cast<TvComponentEditorEdit*>(bound.Widget)->AsString().trimmed();
    if (text.isEmpty()) return {};
    if (kind == TvBindingWidget::IntegerEdit) {
        bool ok = false;
        text.toInt(&ok, 10);
        return ok ? QString() : QStringLiteral("'%1' is not a valid integer value").arg(text);
    }
    try {
        StrToFloat(text);
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

// A typed text that is no number is not written as 0: the field shows the
// property's value again and the user is told what was refused.
void RefuseNumberText(TvBoundWidget& bound, const QString& error) {
    auto* edit = static_cast<TvComponentEditorEdit*>(bound.Widget);
    if (bound.Refreshed.isValid()) ShowValue(bound, bound.Refreshed);
    else edit->SetAsString(QString());
    QWidget* window = edit->window();
    auto* message = new QMessageBox(QMessageBox::Critical, window->windowTitle(), error, QMessageBox::Ok, window);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

// The widget's value converted to the property's type (an enumeration from
// its ordinal); invalid when it cannot be.
QVariant PropertyValue(const QMetaProperty& property, QVariant value) {
    if (!value.isValid()) return {};
    if (property.isEnumType() && value.metaType().id() == QMetaType::Int) {
        if (!property.enumerator().valueToKey(value.toInt())) return {};
    }
    if (!value.convert(property.metaType())) return {};
    return value;
}

}  // namespace

QString PlotEditorAreaPrefix(TvPlotEditorArea area) {
    switch (area) {
        case TvPlotEditorArea::Control: return QString();
        case TvPlotEditorArea::ToolBar: return QStringLiteral("ToolBar");
        case TvPlotEditorArea::Legend: return QStringLiteral("Legend");
        case TvPlotEditorArea::Table: return QStringLiteral("Table");
        case TvPlotEditorArea::XAxis: return QStringLiteral("XAxis");
        case TvPlotEditorArea::YAxis: return QStringLiteral("YAxis");
        case TvPlotEditorArea::DataView: return QStringLiteral("DataView");
        case TvPlotEditorArea::Channel: return QStringLiteral("Channel");
        case TvPlotEditorArea::DataCursor: return QStringLiteral("DataCursor");
        case TvPlotEditorArea::Limit: return QStringLiteral("Limit");
        case TvPlotEditorArea::Label: return QStringLiteral("Label");
    }
    return {};
}

struct TvPlotEditorAreaPages::TBoundPages {
    std::vector<TvBoundWidget> Bound;
    QList<QWidget*> Widgets;
    // The widgets by case-folded name, the first of a name in table order.
    QHash<QString, QWidget*> ByName;
    std::vector<TvComponentEditorGroupBox*> Groups;
    // Cleared when the object goes, so a new one at its address is not
    // taken for it.
    QPointer<QObject> RefreshedObject;
};

TvPlotEditorAreaPages::TvPlotEditorAreaPages(TvPlotEditorArea area, TvComponentEditorPageControl* pages, QObject* parent)
    : QObject(parent), FArea(area), FBound(std::make_unique<TBoundPages>()) {
    const std::vector<TvEditorPage>& tables = PlotEditorPages(area);
    std::size_t count = 0;
    for (const TvEditorPage& page : tables) count += page.Bindings.size();
    FBound->Bound.reserve(count);
    TvPageBuilder builder(area, [this](std::size_t index) { Changed(index); });
    for (const TvEditorPage& page : tables) builder.BuildPage(page, SheetAt(pages, page.Path), FBound->Bound);
    builder.Finish();
    FBound->Groups = builder.Groups();
    for (const TvBoundWidget& bound : FBound->Bound) {
        FBound->Widgets << bound.Widget;
        if (bound.UpDown) FBound->Widgets << bound.UpDown;
        if (bound.ConverterPicker) FBound->Widgets << bound.ConverterPicker;
    }
    for (QWidget* widget : FBound->Widgets) {
        const QString name = widget->objectName().toCaseFolded();
        if (!FBound->ByName.contains(name)) FBound->ByName.insert(name, widget);
    }
}

TvPlotEditorAreaPages::~TvPlotEditorAreaPages() = default;

void TvPlotEditorAreaPages::Changed(std::size_t index) {
    TvBoundWidget& bound = FBound->Bound.at(index);
    if (const QString error = NumberTextError(bound); !error.isEmpty()) {
        RefuseNumberText(bound, error);
        return;
    }
    if (bound.OnTitlePage && OnTitleChange)
        OnTitleChange(bound.Widget);
    else if (OnChange)
        OnChange(bound.Widget);
}

void TvPlotEditorAreaPages::Refresh(QObject* object) {
    FBound->RefreshedObject = object;
    if (!object) return;
    for (TvBoundWidget& bound : FBound->Bound) {
        const std::optional<QMetaProperty> property = PropertyOf(bound, object);
        if (!property) continue;
        ShowValue(bound, property->read(object));
        bound.Refreshed = WidgetValue(bound);
    }
}

bool TvPlotEditorAreaPages::Apply(QObject* object) {
    if (!object) return false;
    const bool sameObject = object == FBound->RefreshedObject;
    bool written = false;
    for (TvBoundWidget& bound : FBound->Bound) {
        const std::optional<QMetaProperty> property = PropertyOf(bound, object);
        if (!property || !property->isWritable()) continue;
        const QVariant shown = WidgetValue(bound);
        // Only what the user changed since the refresh is written: the
        // other widgets may hold values the object has moved on from (a
        // tracking axis's Min) or rounded to the edit's 15 digits.
        if (sameObject && SameValue(bound, shown, bound.Refreshed)) continue;
        const QVariant value = PropertyValue(*property, shown);
        if (!value.isValid()) continue;
        try {
            property->write(object, value);
        } catch (...) {
            // Refused: the widget shows the property's value again, so the
            // refused value is neither shown nor written by a later apply.
            ShowValue(bound, property->read(object));
            bound.Refreshed = WidgetValue(bound);
            throw;
        }
        bound.Refreshed = shown;
        written = true;
    }
    return written;
}

QWidget* TvPlotEditorAreaPages::Widget(const QString& name) const { return FBound->ByName.value(name.toCaseFolded()); }

QList<QWidget*> TvPlotEditorAreaPages::Widgets() const { return FBound->Widgets; }

void TvPlotEditorAreaPages::SetWidgetShown(const QString& name, bool shown) {
    for (const TvBoundWidget& bound : FBound->Bound) {
        if (bound.Binding->Hidden || bound.Widget->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
        bound.Row->setVisible(shown);
        if (bound.Caption) bound.Caption->setVisible(shown);
    }
}

TvComponentEditorGroupBox* TvPlotEditorAreaPages::GroupBox(const QString& caption) const {
    for (TvComponentEditorGroupBox* group : FBound->Groups)
        if (group->title() == caption) return group;
    return nullptr;
}

}  // namespace qv8::plot
