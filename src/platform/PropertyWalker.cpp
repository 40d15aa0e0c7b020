#include "platform/PropertyWalker.h"

#include <QMetaEnum>

#include "platform/PublishedProperties.h"

namespace qv8 {
namespace {

// Qt's own classes carry no namespace and begin with Q.
bool IsQtClass(const QMetaObject* meta) {
    const QByteArray name(meta->className());
    return name.startsWith('Q') && !name.contains("::");
}

bool IsGadget(const QMetaType& type) { return type.flags().testFlag(QMetaType::IsGadget); }

}  // namespace

TTypeKind TypeKindOf(const QMetaProperty& property) {
    if (property.isFlagType()) return TTypeKind::tkSet;
    if (property.isEnumType()) return TTypeKind::tkEnumeration;
    const QMetaType type = property.metaType();
    switch (type.id()) {
        case QMetaType::Bool: return TTypeKind::tkEnumeration;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar: return TTypeKind::tkInteger;
        case QMetaType::Char: return TTypeKind::tkChar;
        case QMetaType::QChar: return TTypeKind::tkWChar;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: return TTypeKind::tkInt64;
        case QMetaType::Float:
        case QMetaType::Double: return TTypeKind::tkFloat;
        case QMetaType::QString: return TTypeKind::tkString;
        case QMetaType::QVariant: return TTypeKind::tkVariant;
        default: break;
    }
    if (type.flags().testFlag(QMetaType::PointerToQObject) || IsGadget(type)) return TTypeKind::tkClass;
    return TTypeKind::tkUnknown;
}

TPublishedObject::TPublishedObject(QObject* object) : FObject(object), FMeta(object ? object->metaObject() : nullptr) {
    CollectProperties();
}

TPublishedObject::TPublishedObject(std::shared_ptr<TPublishedObject> holder, int holderIndex, const QMetaObject* meta)
    : FMeta(meta), FHolder(std::move(holder)), FHolderIndex(holderIndex) {
    CollectProperties();
}

void TPublishedObject::CollectProperties() {
    if (!FMeta) return;
    std::vector<const QMetaObject*> chain;
    for (const QMetaObject* meta = FMeta; meta; meta = meta->superClass()) chain.insert(chain.begin(), meta);
    for (const QMetaObject* meta : chain) {
        if (IsQtClass(meta)) continue;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) FProperties.push_back(meta->property(i));
    }
}

QString TPublishedObject::ClassName() const {
    if (!FMeta) return QString();
    const QString name = QString::fromLatin1(FMeta->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

std::optional<int> TPublishedObject::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (Name(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
}

bool TPublishedObject::IsWritable(int index) const { return Property(index).isWritable(); }

bool TPublishedObject::IsStored(int index) const {
    if (FObject) return IsStoredProp(*FObject, Property(index).name());
    return Property(index).isStored();
}

std::optional<QVariant> TPublishedObject::DeclaredDefault(int index) const {
    if (!FObject) return std::nullopt;
    return qv8::DeclaredDefault(*FObject, Property(index).name());
}

QVariant TPublishedObject::Read(int index) const {
    if (FObject) return Property(index).read(FObject);
    if (!FHolder) return QVariant();
    const QVariant value = FHolder->Read(FHolderIndex);
    return Property(index).readOnGadget(value.constData());
}

bool TPublishedObject::Write(int index, const QVariant& value) {
    if (FObject) return Property(index).write(FObject, value);
    if (!FHolder) return false;
    QVariant whole = FHolder->Read(FHolderIndex);
    if (!Property(index).writeOnGadget(whole.data(), value)) return false;
    return FHolder->Write(FHolderIndex, whole);
}

TPublishedObject TPublishedObject::Child(int index) const {
    const QMetaProperty& property = Property(index);
    const QMetaType type = property.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        auto* child = Read(index).value<QObject*>();
        return child ? TPublishedObject(child) : TPublishedObject();
    }
    if (IsGadget(type) && type.metaObject())
        return TPublishedObject(std::make_shared<TPublishedObject>(*this), index, type.metaObject());
    return TPublishedObject();
}

qint64 TPublishedObject::SetMask(const QMetaProperty& property) {
    const QMetaEnum enumerator = property.enumerator();
    qint64 mask = 0;
    for (int i = 0; i < enumerator.keyCount(); ++i) mask |= enumerator.value(i);
    return mask;
}

void TPublishedWidget::SetEnabled(bool value) { setEnabled(value); }

void TPublishedWidget::SetCursor(TCursor value) {
    FCursor = value;
    setCursor(ScreenCursor(value));
}

void TPublishedWidget::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

}  // namespace qv8
