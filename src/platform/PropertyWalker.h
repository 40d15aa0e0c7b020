#pragma once

#include <QHash>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "qv8/platform/Cursors.h"
#include "qv8/platform/PublishedProperties.h"

namespace qv8 {

// The classic type kinds, in their classic order, of the published
// properties a library reads and writes by name.
enum class TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
};

// The kind of a Q_PROPERTY: bool and enumerations are enumerations, flags
// sets, 8- to 32-bit integers (colours too) integers, char a character,
// QChar a wide character, 64-bit integers tkInt64, float and double floats,
// QString a string, QObject pointers and gadgets (such as TFont) classes,
// QVariant a variant; anything else is unknown.
TTypeKind TypeKindOf(const QMetaProperty& property);

// The published properties of an object, walked by index in declaration
// order with inherited ones first. The walk starts at the library's own
// classes: the properties Qt's own classes (QObject, QWidget and the rest)
// declare are never part of it, so a library class declares every property
// it publishes, the classic Left, Top, Width and the like included (see
// TPublishedWidget).
// The object is a QObject, or a gadget value held by a class-kind property
// of another walked object; writing into a gadget writes the whole value
// back into its holder.
class TPublishedObject {
public:
    TPublishedObject() = default;
    explicit TPublishedObject(QObject* object);

    bool IsValid() const { return FMeta != nullptr; }
    QObject* Object() const { return FObject; }
    QString ClassName() const;

    int Count() const { return FClass ? static_cast<int>(FClass->Properties.size()) : 0; }
    const QMetaProperty& Property(int index) const { return FClass->Properties[static_cast<std::size_t>(index)]; }
    const QString& Name(int index) const { return FClass->Names[static_cast<std::size_t>(index)]; }
    TTypeKind Kind(int index) const { return FClass->Kinds[static_cast<std::size_t>(index)]; }
    // The index of the property of that name, compared without regard to
    // case (the first of that name).
    std::optional<int> IndexOf(const QString& name) const { return IndexOf(QStringView(name)); }
    std::optional<int> IndexOf(QStringView name) const;

    bool IsWritable(int index) const;
    // Not STORED false and its stored rule, if any, allows it (QObjects).
    bool IsStored(int index) const;
    // The declared default (QObjects, see PublishedProperties.h).
    std::optional<QVariant> DeclaredDefault(int index) const;

    QVariant Read(int index) const;
    bool Write(int index, const QVariant& value);
    // The object a class-kind property holds; invalid when it holds none.
    TPublishedObject Child(int index) const;
    // The same for reading only: a gadget's value is read from its holder
    // once, here, instead of at every Read, and cannot be written.
    TPublishedObject ReadOnlyChild(int index) const;

    // The mask of all values an enumeration or set property declares.
    static qint64 SetMask(const QMetaProperty& property);

    // A class's published properties with their names, kinds and stored
    // rules and an index by lower-case name, built once per class: readers
    // and writers of property files walk the same few classes for thousands
    // of lines.
    struct TClassProperties {
        QString ClassName;
        std::vector<QMetaProperty> Properties;
        std::vector<QString> Names;
        std::vector<TTypeKind> Kinds;
        // Those of the property each name finds in the class (QObjects).
        std::vector<const TPropertyRules*> Rules;
        QHash<QString, int> IndexByLowerName;
    };

private:
    TPublishedObject(std::shared_ptr<TPublishedObject> holder, int holderIndex, const QMetaObject* meta);
    // Built classes are kept for the program's life.
    static const TClassProperties* ClassProperties(const QMetaObject* meta);

    QObject* FObject = nullptr;
    const QMetaObject* FMeta = nullptr;
    std::shared_ptr<TPublishedObject> FHolder;
    int FHolderIndex = -1;
    // The gadget's value, read once (a read-only child).
    QVariant FGadget;
    const TClassProperties* FClass = nullptr;
};

// A widget that publishes the classic properties of a windowed control:
// position and size, visibility, enabled state, a tag, a hint and a cursor.
class TPublishedWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_CLASSINFO("default Visible", "True")
    Q_CLASSINFO("default Enabled", "True")
    Q_CLASSINFO("default Tag", "0")
    Q_CLASSINFO("default Cursor", "0")
public:
    explicit TPublishedWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    int Left() const { return x(); }
    void SetLeft(int value) { SetBounds(value, y(), width(), height()); }
    int Top() const { return y(); }
    void SetTop(int value) { SetBounds(x(), value, width(), height()); }
    int Width() const { return width(); }
    void SetWidth(int value) { SetBounds(x(), y(), value, height()); }
    int Height() const { return height(); }
    void SetHeight(int value) { SetBounds(x(), y(), width(), value); }
    // Visible is the control's own flag: a control is Visible unless it was
    // hidden itself, whether or not its window is shown yet.
    bool Visible() const { return !testAttribute(Qt::WA_WState_ExplicitShowHide) || !isHidden(); }
    void SetVisible(bool value) { setVisible(value); }
    bool Enabled() const { return isEnabled(); }
    virtual void SetEnabled(bool value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value) { setToolTip(value); }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

    // Every change of position or size passes here.
    virtual void SetBounds(int left, int top, int width, int height);

private:
    int FTag = 0;
    TCursor FCursor = 0;
};

}  // namespace qv8
