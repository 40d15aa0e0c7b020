/*
 * Gives index and name access to the properties a class declares through Qt's meta-object system.
 * A table built once per class supplies the names, kinds and rules, and the walked object adds
 * only where its values live: in a QObject, in a gadget inside a holder, or in a gadget value read
 * beforehand. Reads and writes of a held gadget climb the chain of holders until they reach one
 * that has the value itself. The widget at the end publishes its geometry and state for such a
 * walk.
 */
#include "qv8/platform/PropertyWalker.h"

#include <QMetaEnum>

#include <QVarLengthArray>

#include <memory>
#include <mutex>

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
    // Qt counts a flags type as an enumeration too, so sets must be told apart first.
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

// FClass is built from FMeta, which therefore has to stay declared before it. A null object gives
// no class table and a Count of 0.
TPublishedObject::TPublishedObject(QObject* object)
    : FObject(object), FMeta(object ? object->metaObject() : nullptr), FClass(ClassProperties(FMeta)) {}

TPublishedObject::TPublishedObject(std::shared_ptr<TPublishedObject> holder, int holderIndex, const QMetaObject* meta)
    : FMeta(meta), FHolder(std::move(holder)), FHolderIndex(holderIndex), FClass(ClassProperties(meta)) {}

const TPublishedObject::TClassProperties* TPublishedObject::ClassProperties(const QMetaObject* meta) {
    if (!meta) return nullptr;
    // Meta-objects live as long as the program; the cache may be reached
    // from any thread.
    static std::mutex mutex;
    static QHash<const QMetaObject*, std::shared_ptr<const TClassProperties>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    // The reference is filled in at the end, so nothing may be inserted into the cache before
    // then. The pointers handed out stay good when the hash grows, because only the shared
    // pointers move, not the tables.
    std::shared_ptr<const TClassProperties>& cached = cache[meta];
    if (cached) return cached.get();
    auto built = std::make_shared<TClassProperties>();
    const QString className = QString::fromLatin1(meta->className());
    // "qv8::TPublishedWidget" has its last colon at 4, so the text from 5 on is kept; without a
    // colon the search gives -1 and the whole name stays.
    built->ClassName = className.mid(className.lastIndexOf(u':') + 1);
    std::vector<const QMetaObject*> chain;
    // Inserting at the front puts the base class first, which gives inherited properties the lower
    // indexes.
    for (const QMetaObject* m = meta; m; m = m->superClass()) chain.insert(chain.begin(), m);
    for (const QMetaObject* m : chain) {
        if (IsQtClass(m)) continue;
        // Starting at the offset takes only what this class declares itself; its bases have their
        // own turn in the chain.
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            const QMetaProperty property = m->property(i);
            const QString name = QString::fromLatin1(property.name());
            const QString lowerName = name.toLower();
            // A property declared again in a derived class gets a second entry, but its name keeps
            // leading to the first.
            if (!built->IndexByLowerName.contains(lowerName))
                built->IndexByLowerName.insert(lowerName, static_cast<int>(built->Properties.size()));
            built->Properties.push_back(property);
            built->Names.push_back(name);
            built->Kinds.push_back(TypeKindOf(property));
            // The rules are asked of the walked class, not of the declaring one m, so a derived
            // class can be answered differently for an inherited property.
            built->Rules.push_back(PropertyRulesOf(*meta, property.name()));
        }
    }
    cached = std::move(built);
    return cached.get();
}

QString TPublishedObject::ClassName() const { return FClass ? FClass->ClassName : QString(); }

std::optional<int> TPublishedObject::IndexOf(QStringView name) const {
    if (!FClass) return std::nullopt;
    // Names are ASCII: an ASCII name is lowered in place without a new
    // string; any other goes through the full case mapping.
    QVarLengthArray<char16_t, 64> lower(name.size());
    const char16_t* from = name.utf16();
    char16_t* to = lower.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = from[i];
        if (c >= 0x80) {
            const auto found = FClass->IndexByLowerName.constFind(name.toString().toLower());
            if (found == FClass->IndexByLowerName.constEnd()) return std::nullopt;
            return *found;
        }
        // "LEFT" becomes "left": 'L' is 0x4C, and adding 0x20 gives 0x6C.
        to[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    }
    // The raw string borrows the buffer without copying, which is enough because it is used only
    // for this lookup.
    const auto found = FClass->IndexByLowerName.constFind(
        QString::fromRawData(reinterpret_cast<const QChar*>(lower.constData()), lower.size()));
    if (found == FClass->IndexByLowerName.constEnd()) return std::nullopt;
    return *found;
}

bool TPublishedObject::IsWritable(int index) const { return Property(index).isWritable(); }

bool TPublishedObject::IsStored(int index) const {
    // Gadgets have only the STORED flag of the property to go by; for a QObject the rules decide,
    // and a property without rules counts as not stored.
    if (!FObject) return Property(index).isStored();
    const TPropertyRules* rules = FClass->Rules[static_cast<std::size_t>(index)];
    return rules && IsStoredProp(*FObject, *rules);
}

std::optional<QVariant> TPublishedObject::DeclaredDefault(int index) const {
    if (!FObject) return std::nullopt;
    const TPropertyRules* rules = FClass->Rules[static_cast<std::size_t>(index)];
    return rules ? rules->Default : std::nullopt;
}

// The three sources are tried in order: the object itself, the value read beforehand, then the
// holder, which is read anew each time so that a change made elsewhere is seen.
QVariant TPublishedObject::Read(int index) const {
    if (FObject) return Property(index).read(FObject);
    if (FGadget.isValid()) return Property(index).readOnGadget(FGadget.constData());
    if (!FHolder) return QVariant();
    const QVariant value = FHolder->Read(FHolderIndex);
    return Property(index).readOnGadget(value.constData());
}

bool TPublishedObject::Write(int index, const QVariant& value) {
    if (FObject) return Property(index).write(FObject, value);
    if (!FHolder) return false;
    // A gadget is a value, so the change is made in a copy and the whole copy is written back. For
    // a gadget within a gadget the holder's Write does the same one level up, until a QObject
    // takes the value; if any level refuses, the result is false.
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
    // The child holds its own copy of this walker, so it does not depend on the caller's one
    // staying alive. The QObject at the root is not owned and must outlive both.
    if (IsGadget(type) && type.metaObject())
        return TPublishedObject(std::make_shared<TPublishedObject>(*this), index, type.metaObject());
    return TPublishedObject();
}

TPublishedObject TPublishedObject::ReadOnlyChild(int index) const {
    const QMetaType type = Property(index).metaType();
    // A QObject pointer gets the ordinary child, which can still be written through.
    if (!IsGadget(type) || !type.metaObject()) return Child(index);
    // Without an object or a holder, Write has nowhere to go and returns false.
    TPublishedObject child(nullptr, -1, type.metaObject());
    child.FGadget = Read(index);
    // A value that is not the gadget (a failed read) reads as nothing.
    if (child.FGadget.metaType() != type) return TPublishedObject();
    return child;
}

qint64 TPublishedObject::SetMask(const QMetaProperty& property) {
    const QMetaEnum enumerator = property.enumerator();
    qint64 mask = 0;
    // Values 1, 2 and 4 give the mask 7.
    for (int i = 0; i < enumerator.keyCount(); ++i) mask |= enumerator.value(i);
    return mask;
}

void TPublishedWidget::SetEnabled(bool value) { setEnabled(value); }

void TPublishedWidget::SetCursor(TCursor value) {
    // The number is kept because the widget itself holds only the resulting cursor shape, and
    // Cursor has to return what was set.
    FCursor = value;
    setCursor(ScreenCursor(value));
}

// Left, Top, Width and Height each come here with the other three values unchanged, so an override
// sees the whole rectangle.
void TPublishedWidget::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

}  // namespace qv8
