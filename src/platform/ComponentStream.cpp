/*
 * Stores a QObject's published properties as a binary stream of named, typed values and reads them
 * back. A stream holds a signature, a class name, an empty object name, the records, and two zero
 * bytes. TStreamWriter and TStreamReader handle the bytes and share the text limits, while
 * TPropertySetter follows a record's dotted name to the property it belongs to. Values that a
 * component defines itself pass through its DefineProperties, answered by TDefinedWriter when
 * writing and by TDefinedReader when reading. Records carry no total length, so each value must be
 * consumed exactly before the next name can be read.
 */
#include "qv8/platform/ComponentStream.h"

#include <QBuffer>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "qv8/platform/ColorNames.h"
#include "qv8/platform/Graphic.h"
#include "qv8/platform/PropertyWalker.h"
#include "qv8/platform/PublishedProperties.h"

namespace qv8 {

namespace {

const QByteArray kSignature("TPF0");

// The position of each enumerator is the type byte in the stream (vaNull is 0, vaInt8 is 2,
// vaDouble is 21), so inserting or reordering entries would change the meaning of stored streams.
// New types can go at the end only.
enum TValueType : std::uint8_t {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble,
};

// TColor is a plain unsigned integer to the meta-object system, so a colour
// is known by its name: an unsigned property whose name contains "Color".
bool IsColorType(const QMetaProperty& property) {
    // The match is case-sensitive: a property called BackColor qualifies, one called backcolor
    // does not and is stored as a plain number.
    return property.metaType().id() == QMetaType::UInt && QByteArray(property.name()).contains("Color");
}

}  // namespace

// The texts of a stream: each at most maxLength long, all together at
// most maxTotal, leaving out those taken while Counting is off. Outside the
// anonymous namespace, as the stream's writer and reader that hold it are
// known to the header.
template <typename TError>
class TStreamTextLimits {
public:
    TStreamTextLimits(qsizetype maxLength, qsizetype maxTotal)
        : FMaxLength(maxLength), FMaxTotal(maxTotal), FLeft(maxTotal) {}

    qsizetype MaxLength() const { return FMaxLength; }
    // Counts a text of that length, refusing one beyond the limits.
    void Take(qsizetype length) {
        // Checked before Counting is looked at, so the limit on a single text holds even for texts
        // left out of the total.
        if (length > FMaxLength)
            throw TError(QStringLiteral("A text of more than %1 characters cannot be stored").arg(FMaxLength));
        if (!Counting) return;
        // Compared with what is left, so no running sum can overflow. With a total of 10 and 7
        // taken, a text of 4 is refused and one of 3 leaves 0.
        if (length > FLeft)
            throw TError(QStringLiteral("The texts hold more than %1 characters together").arg(FMaxTotal));
        FLeft -= length;
    }

    // Handed out by reference through CountingTexts, so that TUncountedTexts can switch it for a
    // scope.
    bool Counting = true;

private:
    qsizetype FMaxLength;
    qsizetype FMaxTotal;
    qsizetype FLeft;
};

// ---- Writing ----

class TStreamWriter {
public:
    TStreamWriter(qsizetype maxTextLength, qsizetype maxTextsLength) : FTexts(maxTextLength, maxTextsLength) {}

    // Whether the texts written count toward the total (TUncountedTexts).
    bool& CountingTexts() { return FTexts.Counting; }

    // The output so far. Methods only append to it, so the order of calls is the order in the
    // stream.
    QByteArray Bytes;

    void Byte(std::uint8_t value) { Bytes.append(static_cast<char>(value)); }
    void Raw(const void* data, std::size_t size) { Bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size)); }
    template <typename T>
    void Little(T value) {
        // The lowest byte goes first. Widening to 64 bits extends the sign, but just sizeof(T)
        // bytes are taken: -2 as a 16-bit value becomes FE FF.
        for (std::size_t i = 0; i < sizeof(T); ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
    void ShortString(const QByteArray& text) {
        // The length has one byte, so a text is cut at 255 bytes. An empty text is a single zero
        // byte, which also serves as the end mark of a set and of the records.
        const QByteArray cut = text.left(255);
        Byte(static_cast<std::uint8_t>(cut.size()));
        Bytes.append(cut);
    }

    void Integer(qlonglong value) {
        // The narrowest type that holds the value is chosen: 100 takes one byte, 200 already takes
        // two, 40000 takes four. The reader returns the same 64-bit variant for each of these, so
        // the width makes no difference later.
        if (value >= -128 && value <= 127) {
            Byte(vaInt8);
            Little(static_cast<std::int8_t>(value));
        } else if (value >= -32768 && value <= 32767) {
            Byte(vaInt16);
            Little(static_cast<std::int16_t>(value));
        } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            Byte(vaInt32);
            Little(static_cast<std::int32_t>(value));
        } else {
            Byte(vaInt64);
            Little(static_cast<std::int64_t>(value));
        }
    }

    void Text(const QString& text) {
        // Counted in UTF-16 units before any encoding, and the reader counts the decoded text in
        // the same unit, so both sides measure a text alike.
        FTexts.Take(text.size());
        const QByteArray latin = text.toLatin1();
        // toLatin1 replaces characters it cannot represent, so converting back and comparing shows
        // whether anything was lost. A text that loses something, or that is longer than 255
        // characters, goes out as UTF-8 with a four-byte length.
        if (latin.size() <= 255 && QString::fromLatin1(latin) == text) {
            Byte(vaString);
            ShortString(latin);
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        Byte(vaUTF8String);
        Little(static_cast<std::uint32_t>(utf8.size()));
        Bytes.append(utf8);
    }

    void Binary(const QByteArray& data) {
        Byte(vaBinary);
        Little(static_cast<std::uint32_t>(data.size()));
        Bytes.append(data);
    }

    void EnumValue(const QMetaEnum& enumerator, int value) {
        if (enumerator.isFlag()) {
            Byte(vaSet);
            // Each enumerator whose bits are all present is named, combined ones too: with A = 1,
            // B = 2 and AB = 3, the value 3 writes A, B and AB, which combine to 3 again. A zero
            // enumerator would match every value, so it is passed over; the value 0 thus gives an
            // empty set.
            for (int i = 0; i < enumerator.keyCount(); ++i)
                if (enumerator.value(i) != 0 && (value & enumerator.value(i)) == enumerator.value(i))
                    ShortString(enumerator.key(i));
            Byte(0);
            return;
        }
        if (const char* key = enumerator.valueToKey(value)) {
            Byte(vaIdent);
            ShortString(key);
            return;
        }
        Integer(value);
    }

    void ColorValue(TColor color) {
        if (const auto name = ColorToIdent(color)) {
            Byte(vaIdent);
            ShortString(name->toLatin1());
        } else {
            // The signed cast keeps the number within four bytes. 0xFF000019 has no name and
            // becomes -16777191; unsigned it would need eight bytes. Converted masks it back to
            // the same 32 bits.
            Integer(static_cast<std::int32_t>(color));
        }
    }

    void Value(const QMetaProperty& property, const QVariant& value) {
        // Enumerations and colours need the property's declaration to be told from plain numbers,
        // so they are settled before the variant's own type is looked at.
        if (property.isEnumType()) {
            EnumValue(property.enumerator(), value.toInt());
            return;
        }
        if (IsColorType(property)) {
            ColorValue(value.toUInt());
            return;
        }
        PlainValue(value);
    }

    void PlainValue(const QVariant& value) {
        // Dispatches on the type the variant holds. Floats are widened to double, and types
        // without a case of their own are written as whole numbers.
        switch (value.metaType().id()) {
            case QMetaType::Bool: Byte(value.toBool() ? vaTrue : vaFalse); return;
            case QMetaType::Double:
            case QMetaType::Float: {
                Byte(vaDouble);
                const double real = value.toDouble();
                std::uint64_t bits = 0;
                // The bits are copied into an integer so that Little can put them out in a fixed
                // byte order.
                std::memcpy(&bits, &real, sizeof bits);
                Little(bits);
                return;
            }
            case QMetaType::QString: Text(value.toString()); return;
            case QMetaType::QByteArray: Binary(value.toByteArray()); return;
            case QMetaType::QStringList: {
                Byte(vaList);
                // Each line is a full text value with its own type byte, which is never zero, so
                // the closing vaNull cannot be mistaken for a line. Each line also counts toward
                // the text limits.
                for (const QString& line : value.toStringList()) Text(line);
                Byte(vaNull);
                return;
            }
            case QMetaType::UInt:
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                const qulonglong number = value.toULongLong();
                // Values that fit 32 bits are written as signed: 0xFFFFFFFF becomes -1 and takes
                // one byte. For an unsigned int property, Converted restores it by masking to 32
                // bits.
                Integer(number <= 0xFFFFFFFFull ? static_cast<std::int32_t>(number) : static_cast<qlonglong>(number));
                return;
            }
            default: Integer(value.toLongLong()); return;
        }
    }

    void Record(const QByteArray& name, const QMetaProperty& property, const QVariant& value) {
        ShortString(name);
        Value(property, value);
    }

    void Gadget(const QByteArray& prefix, const QMetaObject& meta, const void* gadget, const void* defaults) {
        // Starting at propertyOffset leaves out what the gadget's class inherits.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            if (!property.isStored() || !property.isWritable()) continue;
            const QVariant value = property.readOnGadget(gadget);
            // Compared field by field with a default-constructed gadget, so only the fields that
            // differ get a record.
            if (defaults != nullptr && property.readOnGadget(defaults) == value) continue;
            Record(prefix + property.name(), property, value);
        }
    }

    // A read-only value could not be read back, so it is not written; the
    // names in skipped are written by someone else.
    void Object(const QByteArray& prefix, const QObject& object, const QList<QByteArray>& skipped = {}) {
        if (const auto* graphic = dynamic_cast<const TGraphic*>(&object); graphic != nullptr && !graphic->Empty()) {
            // The picture's bytes go under the pseudo-property "Data", for example "Glyph.Data"
            // for an object reached as Glyph. TPropertySetter knows that name again when reading.
            // An empty graphic leaves no such record.
            ShortString(prefix + "Data");
            Binary(graphic->WriteData());
        }
        // The library's own properties, not those of Qt's classes (a
        // widget's geometry and the like), each name once.
        const TPublishedObject published(const_cast<QObject*>(&object));
        QList<QByteArray> written;
        const QMetaObject* meta = object.metaObject();
        for (int i = 0; i < published.Count(); ++i) {
            const QByteArray name(published.Property(i).name());
            // Names the component defines itself are skipped here, as TDefinedWriter writes them
            // after this object's records; without this they would appear twice.
            if (skipped.contains(name) || written.contains(name)) continue;
            written.append(name);
            if (!ShouldWriteProp(object, name.constData())) continue;
            // The most derived declaration of the name.
            const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
            const bool isObject = property.metaType().flags().testFlag(QMetaType::PointerToQObject);
            // An object property may be read-only: the reader fetches the inner object through the
            // getter and sets that object's own properties, so the pointer need not be assigned.
            if (!isObject && !property.isWritable()) continue;
            Named(prefix + property.name(), property.read(&object), &property);
        }
    }

    // A record of any value; the property, when known, tells enumerations
    // and colours.
    void Named(const QByteArray& name, const QVariant& value, const QMetaProperty* property) {
        // Three cases, in this order: an object is entered recursively with its name and a dot as
        // prefix, a gadget is split into its fields, and anything else becomes one record. So the
        // stream has flat dotted names such as "Font.Size" and no nested structure.
        const QMetaType type = value.metaType();
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            // A null pointer leaves no record at all.
            if (const QObject* inner = value.value<QObject*>()) Object(name + '.', *inner);
            return;
        }
        if (type.flags().testFlag(QMetaType::IsGadget)) {
            const QVariant defaults(type);
            if (const QMetaObject* gadgetMeta = type.metaObject())
                Gadget(name + '.', *gadgetMeta, value.constData(), defaults.constData());
            return;
        }
        if (property != nullptr) {
            Record(name, *property, value);
            return;
        }
        ShortString(name);
        // Without a property the variant's type has to tell an enumeration, and the record's name
        // a colour, so that the value takes the same form as it would with a property.
        if (const std::optional<QMetaEnum> enumerator = EnumeratorOf(type)) {
            EnumValue(*enumerator, value.toInt());
            return;
        }
        if (type.id() == QMetaType::UInt && name.contains("Color")) {
            ColorValue(value.toUInt());
            return;
        }
        PlainValue(value);
    }

private:
    static std::optional<QMetaEnum> EnumeratorOf(const QMetaType& type) {
        if (!type.flags().testFlag(QMetaType::IsEnumeration) || type.metaObject() == nullptr) return std::nullopt;
        // The meta-object lists enumerators by their short name, so the scope is cut off: "A::B"
        // gives "B". Without a colon lastIndexOf returns -1, and the whole name stays.
        QByteArray typeName(type.name());
        typeName = typeName.mid(typeName.lastIndexOf(':') + 1);
        const int index = type.metaObject()->indexOfEnumerator(typeName.constData());
        if (index < 0) return std::nullopt;
        return type.metaObject()->enumerator(index);
    }

    TStreamTextLimits<EWriteError> FTexts;
};

// ---- Reading ----

class TStreamReader {
public:
    TStreamReader(const QByteArray& bytes, qsizetype maxTextLength, qsizetype maxTextsLength)
        : FBytes(bytes), FTexts(maxTextLength, maxTextsLength) {}

    bool AtEnd() const { return FPos >= FBytes.size(); }
    // Whether the texts read count toward the total (TUncountedTexts).
    bool& CountingTexts() { return FTexts.Counting; }

    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(FBytes[FPos++]);
    }
    QByteArray Take(qsizetype size) {
        // Checked before anything is copied or moved, so a failed read leaves the position where
        // it was.
        Need(size);
        const QByteArray result = FBytes.mid(FPos, size);
        FPos += size;
        return result;
    }
    template <typename T>
    T Little() {
        // One check covers all bytes of the number, so the loop can index without further tests.
        // The bytes are gathered unsigned, and the final cast restores the sign: FE FF as a 16-bit
        // value is 0xFFFE, hence -2.
        Need(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(FBytes[FPos + static_cast<qsizetype>(i)])) << (8 * i);
        FPos += static_cast<qsizetype>(sizeof(T));
        return static_cast<T>(value);
    }
    QByteArray ShortString() { return Take(Byte()); }
    qsizetype LongLength() {
        const std::uint32_t length = Little<std::uint32_t>();
        // A length beyond the rest of the input is refused at once, before a caller allocates or
        // compares anything by it.
        if (length > static_cast<std::uint64_t>(FBytes.size() - FPos)) Fail();
        return static_cast<qsizetype>(length);
    }

    // A value of any type; identifiers come back as a QByteArray marked by
    // IsIdent, sets as a QStringList marked by IsSet, lists as a QStringList.
    QVariant Value(bool& isIdent, bool& isSet) {
        isIdent = false;
        isSet = false;
        // Lists are taken here and not in PlainValue, which has no case for vaList and would fail
        // on it. For a list both marks stay false, so a caller can tell it from a set although
        // both are a QStringList.
        if (Peek() != vaList) return PlainValue(isIdent, isSet);
        Byte();
        return QVariant(ListOfPlainValues());
    }

    [[noreturn]] static void Fail() { throw EReadError(QStringLiteral("Stream read error")); }

    std::uint8_t Peek() const {
        Need(1);
        return static_cast<std::uint8_t>(FBytes[FPos]);
    }

private:
    // The system writes lists of texts only; a list inside a list is refused,
    // so that reading never goes deeper than the input's first list.
    QStringList ListOfPlainValues() {
        QStringList lines;
        while (Peek() != vaNull) {
            // Peeking before the read lets the type be refused or recognised as the end without
            // consuming it.
            if (Peek() == vaList) Fail();
            bool ident = false;
            bool set = false;
            // Elements of other types are accepted too and turned into their text form, so a
            // stored 5 arrives as "5".
            lines.append(PlainValue(ident, set).toString());
        }
        Byte();
        return lines;
    }

    QVariant PlainValue(bool& isIdent, bool& isSet) {
        const std::uint8_t type = Byte();
        // All integer widths come back as a 64-bit integer and all reals as a double, so the
        // checks further on compare with one type each. Types without a case, vaCollection among
        // them, end the reading with an error.
        switch (type) {
            case vaInt8: return QVariant(static_cast<qlonglong>(Little<std::int8_t>()));
            case vaInt16: return QVariant(static_cast<qlonglong>(Little<std::int16_t>()));
            case vaInt32: return QVariant(static_cast<qlonglong>(Little<std::int32_t>()));
            case vaInt64: return QVariant(static_cast<qlonglong>(Little<std::int64_t>()));
            case vaExtended: return QVariant(Extended());
            case vaSingle: {
                const std::uint32_t bits = Little<std::uint32_t>();
                float value = 0;
                std::memcpy(&value, &bits, sizeof value);
                return QVariant(static_cast<double>(value));
            }
            case vaDouble:
            case vaDate: return QVariant(Double());
            // Currency is a 64-bit whole number of ten-thousandths: 12345 stands for 1.2345.
            case vaCurrency: return QVariant(static_cast<double>(Little<std::int64_t>()) / 10000.0);
            case vaString: return QVariant(Counted(QString::fromLatin1(ShortString())));
            case vaLString: {
                const qsizetype length = LongLength();
                // Tested before Take copies the bytes, since a Latin-1 byte is exactly one
                // character.
                if (length > FTexts.MaxLength()) TextTooLong();
                return QVariant(Counted(QString::fromLatin1(Take(length))));
            }
            case vaUTF8String: {
                // A character takes at most three bytes (a pair four), so a
                // text of more bytes than that is refused before decoding.
                const qsizetype length = LongLength();
                // Dividing the length, instead of multiplying the limit, cannot overflow when the
                // limit is the largest qsizetype. With a limit of 10, 32 bytes pass and 33 do not;
                // Counted then checks the exact number of characters.
                if (length / 3 > FTexts.MaxLength()) TextTooLong();
                return QVariant(Counted(QString::fromUtf8(Take(length))));
            }
            case vaWString: {
                const std::uint32_t units = Little<std::uint32_t>();
                // The length counts 16-bit units, so it is compared with half of the remaining
                // bytes: with 5 bytes left, 2 units pass and 3 fail.
                if (units > static_cast<std::uint64_t>(FBytes.size() - FPos) / 2) Fail();
                if (units > static_cast<std::uint64_t>(FTexts.MaxLength())) TextTooLong();
                const QByteArray raw = Take(static_cast<qsizetype>(units) * 2);
                QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
                // The units are put together from low and high byte, so the result does not depend
                // on the machine's byte order: 41 00 is "A".
                for (qsizetype i = 0; i < text.size(); ++i)
                    text[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                                          (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8)));
                return QVariant(Counted(std::move(text)));
            }
            case vaIdent: isIdent = true; return QVariant(ShortString());
            case vaFalse: return QVariant(false);
            case vaTrue: return QVariant(true);
            case vaBinary: return QVariant(Take(LongLength()));
            case vaNil: return QVariant::fromValue<QObject*>(nullptr);
            case vaSet: {
                isSet = true;
                QStringList names;
                // Names follow one another until an empty one, the form EnumValue writes. An empty
                // set is that end mark alone.
                for (QByteArray name = ShortString(); !name.isEmpty(); name = ShortString())
                    names.append(QString::fromLatin1(name));
                return QVariant(names);
            }
            default: Fail();
        }
    }

    void Need(qsizetype size) const {
        // Subtracting the position from the size avoids a sum that could overflow. The position
        // never passes the size, as each advance is preceded by this check.
        if (size < 0 || size > FBytes.size() - FPos) Fail();
    }
    QString Counted(QString text) {
        // The length is tested here first so that the error speaks of reading; Take would refuse
        // it too, but with the message meant for storing. Take then enforces the total.
        if (text.size() > FTexts.MaxLength()) TextTooLong();
        FTexts.Take(text.size());
        return text;
    }
    [[noreturn]] void TextTooLong() const {
        throw EReadError(QStringLiteral("A text of the stream exceeds %1 characters").arg(FTexts.MaxLength()));
    }
    double Double() {
        const std::uint64_t bits = Little<std::uint64_t>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The 80-bit extended real: 64-bit mantissa with explicit integer bit,
    // 15-bit biased exponent, sign.
    double Extended() {
        const std::uint64_t mantissa = Little<std::uint64_t>();
        const std::uint16_t signAndExponent = Little<std::uint16_t>();
        const int exponent = signAndExponent & 0x7FFF;
        const bool negative = (signAndExponent & 0x8000) != 0;
        double value = 0;
        // With the highest exponent, shifting left drops the explicit integer bit: no fraction
        // bits left means infinity, otherwise the value is not a number. In the other case the
        // mantissa is taken as a whole number, so 63 is subtracted besides the bias of 16383: for
        // 1.0, 2^63 is scaled by 2^-63.
        if (exponent == 0x7FFF) value = mantissa << 1 == 0 ? std::numeric_limits<double>::infinity() : std::nan("");
        else value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
        return negative ? -value : value;
    }

    // Held by reference, so the caller's bytes must outlive the reader.
    const QByteArray& FBytes;
    qsizetype FPos = 0;
    TStreamTextLimits<EReadError> FTexts;
};

namespace {

[[noreturn]] void InvalidValue(const QByteArray& name) {
    throw EReadError(QStringLiteral("Invalid property value of %1").arg(QString::fromLatin1(name)));
}

// The raw stream value as the property's type.
QVariant Converted(const QMetaProperty& property, const QByteArray& name, QVariant value, bool isIdent, bool isSet) {
    // Enumerations are resolved first, through the property's enumerator; identifiers and sets
    // that come past this block are valid in few places, and the rest is left to QVariant's
    // conversion. Each mismatch throws with the full record name, so a wrong value is never
    // assigned silently.
    if (property.isEnumType()) {
        const QMetaEnum enumerator = property.enumerator();
        bool ok = false;
        int number = 0;
        // The names are joined by "|", the form keysToValue takes; an unknown name clears ok.
        if (isSet) number = enumerator.keysToValue(value.toStringList().join(u'|').toLatin1().constData(), &ok);
        else if (isIdent) number = enumerator.keyToValue(value.toByteArray().constData(), &ok);
        else if (value.metaType().id() == QMetaType::LongLong) number = value.toInt(&ok);
        // An empty set has no name to look up, so its value is set directly to zero.
        if (isSet && value.toStringList().isEmpty()) {
            number = 0;
            ok = true;
        }
        // A number must name one of the enumerators (or only their flags).
        if (ok && !isSet && !isIdent) {
            if (enumerator.isFlag()) {
                int known = 0;
                // All declared bits are gathered and any other bit is refused: with flags 1, 2 and
                // 4 the mask is 7, so 5 passes and 8 does not.
                for (int i = 0; i < enumerator.keyCount(); ++i) known |= enumerator.value(i);
                ok = (number & ~known) == 0;
            } else {
                ok = enumerator.valueToKey(number) != nullptr;
            }
        }
        if (!ok) InvalidValue(name);
        return QVariant(number);
    }
    if (isIdent) {
        // Outside enumerations an identifier can only be a colour name, which needs an unsigned
        // property. Booleans have their own type bytes and do not arrive as identifiers.
        if (IsColorType(property) || property.metaType().id() == QMetaType::UInt) {
            const auto color = IdentToColor(QString::fromLatin1(value.toByteArray()));
            if (!color) InvalidValue(name);
            return QVariant(static_cast<uint>(*color));
        }
        InvalidValue(name);
    }
    if (isSet) InvalidValue(name);
    const int target = property.metaType().id();
    // Undoes the signed form the writer gives to unsigned numbers: -16777191 becomes 0xFF000019
    // again. A plain conversion of a negative number would not keep the bits dependably.
    if (target == QMetaType::UInt && value.metaType().id() == QMetaType::LongLong)
        return QVariant(static_cast<uint>(static_cast<qulonglong>(value.toLongLong()) & 0xFFFFFFFFull));
    // QVariant would turn a text into bytes and a number into a boolean by itself, so these two
    // targets demand the exact stream type before the general conversion.
    if (target == QMetaType::QByteArray && value.metaType().id() != QMetaType::QByteArray) InvalidValue(name);
    if (target == QMetaType::Bool && value.metaType().id() != QMetaType::Bool) InvalidValue(name);
    if (!value.convert(property.metaType())) InvalidValue(name);
    return value;
}

// Puts the value of one record into the property its dotted name leads to. For "Font.Size" it
// reads the property Font, then sets Size on the object or gadget found there.
class TPropertySetter {
public:
    TPropertySetter(const QByteArray& fullName, const QVariant& value, bool isIdent, bool isSet)
        : FName(fullName), FValue(value), FIsIdent(isIdent), FIsSet(isSet) {}

    // The index tells which segment of the path belongs to this object; each step into an inner
    // object calls the method again with the next one.
    void OnObject(QObject& object, const QList<QByteArray>& path, qsizetype at) {
        const QByteArray& segment = path[at];
        const bool last = at == path.size() - 1;
        if (last && segment == "Data") {
            // On an object that is no graphic, "Data" is an ordinary property name and goes on to
            // the lookup below.
            if (auto* graphic = dynamic_cast<TGraphic*>(&object)) {
                if (FValue.metaType().id() != QMetaType::QByteArray) InvalidValue(FName);
                // Errors raised while decoding the picture are passed on as EReadError, so the
                // caller meets the same type as for other bad input.
                try {
                    graphic->ReadData(FValue.toByteArray());
                } catch (const Exception& error) {
                    throw EReadError(error.Message());
                }
                return;
            }
        }
        // The first index is the number of QObject's own properties, so objectName cannot be set
        // from a stream.
        const QMetaProperty property = Find(*object.metaObject(), segment, QObject::staticMetaObject.propertyCount());
        if (last) {
            if (!property.write(&object, Converted(property, FName, FValue, FIsIdent, FIsSet))) InvalidValue(FName);
            return;
        }
        if (property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            QObject* inner = property.read(&object).value<QObject*>();
            // Inner objects are not created while reading; the owner must already have them when
            // their records arrive.
            if (inner == nullptr) Missing();
            OnObject(*inner, path, at + 1);
            return;
        }
        // A gadget's field has to be the last segment, so a field of a gadget within a gadget is
        // not reachable.
        if (property.metaType().flags().testFlag(QMetaType::IsGadget) && at + 2 == path.size()) {
            // The variant is a copy of the gadget. The field is changed in the copy, and the whole
            // gadget is then written back, so fields without a record keep the values they had.
            QVariant gadget = property.read(&object);
            const QMetaObject* meta = property.metaType().metaObject();
            if (meta == nullptr) Missing();
            const QMetaProperty field = Find(*meta, path[at + 1], 0);
            if (!field.writeOnGadget(gadget.data(), Converted(field, FName, FValue, FIsIdent, FIsSet))) InvalidValue(FName);
            property.write(&object, gadget);
            return;
        }
        Missing();
    }

private:
    QMetaProperty Find(const QMetaObject& meta, const QByteArray& segment, int first) const {
        const int index = meta.indexOfProperty(segment.constData());
        // indexOfProperty gives -1 for an unknown name, which is below any first index, so one
        // test covers unknown names and those inherited from below the limit.
        if (index < first) Missing();
        return meta.property(index);
    }
    [[noreturn]] void Missing() const {
        throw EReadError(QStringLiteral("Error reading %1: property does not exist").arg(QString::fromLatin1(FName)));
    }

    QByteArray FName;
    QVariant FValue;
    bool FIsIdent;
    bool FIsSet;
};

// ---- Values a component defines ----

class TDefinedWriter : public TFiler {
public:
    // One definition collected from the component. Either Write or WriteBinary is filled in,
    // depending on which of the two methods below was called.
    struct TEntry {
        QByteArray Name;
        TWriteValue Write;
        TWriteBinary WriteBinary;
        // When false, the name still counts in Names, so the ordinary property of that name is not
        // written either, and WriteTo leaves the entry out.
        bool HasData;
    };
    std::vector<TEntry> Entries;

    bool Reading() const override { return false; }
    // Only noted here and written later: the names are needed before the ordinary properties go
    // out, the values after them.
    void DefineProperty(const QString& name, const TReadValue&, const TWriteValue& write, bool hasData) override {
        Entries.push_back({name.toLatin1(), write, {}, hasData});
    }
    void DefineBinaryProperty(const QString& name, const TReadBinary&, const TWriteBinary& write,
                              bool hasData) override {
        Entries.push_back({name.toLatin1(), {}, write, hasData});
    }
    QList<QByteArray> Names() const {
        QList<QByteArray> names;
        for (const TEntry& entry : Entries) names.append(entry.Name);
        return names;
    }
    void WriteTo(TStreamWriter& out) const {
        for (const TEntry& entry : Entries) {
            if (!entry.HasData) continue;
            out.ShortString(entry.Name);
            if (entry.Write) {
                // The callback writes straight into the stream. It must put out exactly one value,
                // as its length is recorded nowhere.
                TComponentWriter writer(out);
                entry.Write(writer);
                continue;
            }
            QByteArray bytes;
            // Collected in a buffer first, because the length stands before the bytes in the
            // stream.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            entry.WriteBinary(buffer);
            out.Binary(bytes);
        }
    }
};

// Reads the value of one name, when the component defines it.
class TDefinedReader : public TFiler {
public:
    // Works on the caller's reader, which stands right after the record's name. The callback that
    // matches consumes the value and leaves the reader at the next name.
    TDefinedReader(const QByteArray& name, TStreamReader& in) : FName(name), FIn(in) {}

    bool Found() const { return FFound; }
    bool Reading() const override { return true; }
    void DefineProperty(const QString& name, const TReadValue& read, const TWriteValue&, bool) override {
        // The component offers all its definitions for each record, so those with other names are
        // passed over without touching the input.
        if (!Matches(name)) return;
        TComponentReader reader(FIn);
        read(reader);
    }
    void DefineBinaryProperty(const QString& name, const TReadBinary& read, const TWriteBinary&, bool) override {
        if (!Matches(name)) return;
        // The type byte is checked here, as Take and LongLength read only what follows it.
        if (FIn.Byte() != vaBinary) TStreamReader::Fail();
        QByteArray bytes = FIn.Take(FIn.LongLength());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        read(buffer);
    }

private:
    bool Matches(const QString& name) {
        // After the first match everything is refused: a second definition of the same name would
        // otherwise consume the next record.
        if (FFound || name.toLatin1() != FName) return false;
        FFound = true;
        return true;
    }

    QByteArray FName;
    TStreamReader& FIn;
    bool FFound = false;
};

bool Publishes(const QObject& object, const QByteArray& name) {
    const TPublishedObject published(const_cast<QObject*>(&object));
    const std::optional<int> index = published.IndexOf(QString::fromLatin1(name));
    // The found property's name is compared once more, so an entry found under a differently
    // written name does not count as published.
    return index && published.Property(*index).name() == name;
}

// A raw identifier as text, the way property readers of other formats
// take it.
QVariant Plain(const QVariant& value, bool isIdent) {
    return isIdent ? QVariant(QString::fromLatin1(value.toByteArray())) : value;
}

}  // namespace

// ---- The public writer and reader ----

void TComponentWriter::WriteInteger(qlonglong value) { FOut.Integer(value); }
void TComponentWriter::WriteString(const QString& value) { FOut.Text(value); }
// Writes the mark alone; the items have to follow as lists, put out by the caller.
void TComponentWriter::WriteCollection() { FOut.Byte(vaCollection); }
void TComponentWriter::WriteListBegin() { FOut.Byte(vaList); }
void TComponentWriter::WriteListEnd() { FOut.Byte(vaNull); }
void TComponentWriter::WriteProperty(const QString& name, const QVariant& value) {
    // No property is known here, so the form of the value comes from the variant's type and the
    // name.
    FOut.Named(name.toLatin1(), value, nullptr);
}
// Writes the records without a closing empty name, so the caller has to mark their end itself.
void TComponentWriter::WriteProperties(const QObject& object) { FOut.Object(QByteArray(), object); }

qlonglong TComponentReader::ReadInteger() {
    bool isIdent = false;
    bool isSet = false;
    const QVariant value = FIn.Value(isIdent, isSet);
    // Every stored integer width arrives as this type, so texts, reals and booleans are refused
    // while the width does not matter.
    if (value.metaType().id() != QMetaType::LongLong) TStreamReader::Fail();
    return value.toLongLong();
}

QString TComponentReader::ReadString() {
    bool isIdent = false;
    bool isSet = false;
    const QVariant value = FIn.Value(isIdent, isSet);
    // All text encodings arrive as a QString; identifiers and binary data are byte arrays and are
    // refused.
    if (isIdent || value.metaType().id() != QMetaType::QString) TStreamReader::Fail();
    return value.toString();
}

// Returns true when the mark stands next, leaving the reader at the first item. Any other value is
// read and dropped, so with false the reader stands behind it and the caller can go on with the
// next record.
bool TComponentReader::ReadCollection() {
    if (FIn.Peek() == vaCollection) {
        FIn.Byte();
        return true;
    }
    bool isIdent = false;
    bool isSet = false;
    FIn.Value(isIdent, isSet);
    return false;
}

void TComponentReader::ReadListBegin() {
    if (FIn.Byte() != vaList) TStreamReader::Fail();
}

// Looks without consuming, so ReadListEnd must still be called to step over the mark.
bool TComponentReader::EndOfList() { return FIn.Peek() == vaNull; }

void TComponentReader::ReadListEnd() {
    if (FIn.Byte() != vaNull) TStreamReader::Fail();
}

void TComponentReader::ReadProperty(QObject& object,
                                    const std::function<void(const QString&, const QVariant&)>& unknown) {
    const QByteArray name = FIn.ShortString();
    if (name.isEmpty()) TStreamReader::Fail();
    bool isIdent = false;
    bool isSet = false;
    // The value is read before it is known whether the object has the property, so an unknown one
    // is stepped over and the reader stands at the next record in either case.
    const QVariant value = FIn.Value(isIdent, isSet);
    const QList<QByteArray> path = name.split('.');
    // Only the first segment decides. An unknown name goes to the handler, if there is one,
    // whereas a wrong name further along the path throws.
    if (!Publishes(object, path.first())) {
        if (unknown) unknown(QString::fromLatin1(name), Plain(value, isIdent));
        return;
    }
    TPropertySetter(name, value, isIdent, isSet).OnObject(object, path, 0);
}

// Keeps a reference to the writer's switch and its earlier state, so the writer must outlive this
// object. Scopes may be nested: an inner one finds false and restores false, and only the
// outermost turns counting on again.
TUncountedTexts::TUncountedTexts(TComponentWriter& writer)
    : FCounting(writer.FOut.CountingTexts()), FWasCounting(FCounting) {
    FCounting = false;
}

TUncountedTexts::TUncountedTexts(TComponentReader& reader)
    : FCounting(reader.FIn.CountingTexts()), FWasCounting(FCounting) {
    FCounting = false;
}

TUncountedTexts::~TUncountedTexts() { FCounting = FWasCounting; }

// ---- Whole streams ----

namespace {

qsizetype MaxTextLengthOf(const IStoredComponent* stored) {
    // An object that is no IStoredComponent sets no limits, so the largest length stands for none.
    return stored ? stored->MaxTextLength() : std::numeric_limits<qsizetype>::max();
}

qsizetype MaxTextsLengthOf(const IStoredComponent* stored) {
    return stored ? stored->MaxTextsLength() : std::numeric_limits<qsizetype>::max();
}

}  // namespace

QByteArray WriteComponentStream(const QObject& root, const QString& className) {
    auto* stored = dynamic_cast<IStoredComponent*>(const_cast<QObject*>(&root));
    TStreamWriter writer(MaxTextLengthOf(stored), MaxTextsLengthOf(stored));
    writer.Bytes.append(kSignature);
    writer.ShortString(className.toLatin1());
    writer.ShortString(QByteArray());
    TDefinedWriter defined;
    // The definitions are gathered before anything else is written, as Object needs their names to
    // leave those properties out.
    if (stored) stored->DefineProperties(defined);
    writer.Object(QByteArray(), root, defined.Names());
    // Defined values come after the ordinary properties, so on reading they find those already
    // set.
    defined.WriteTo(writer);
    writer.Byte(0);  // end of the properties
    writer.Byte(0);  // end of the (empty) list of children
    return writer.Bytes;
}

namespace {

void ReadRecords(TStreamReader& reader, QObject& root, IStoredComponent* stored) {
    // An optional prefix byte of flags (0xF0 and up), with a child position
    // after it when bit 1 is set.
    std::uint8_t first = reader.Byte();
    // The byte is either this prefix or the length of the class name. After a prefix the length is
    // read anew, so that in both cases first holds it.
    if ((first & 0xF0) == 0xF0) {
        if ((first & 0x02) != 0) {
            bool ident = false;
            bool set = false;
            // The child position is read to step over it; its value has no use for a root object.
            reader.Value(ident, set);
        }
        first = reader.Byte();
    }
    // The length byte is already consumed, so Take reads the rest of the short string. Neither
    // name is compared with the root: the caller decides which object receives the properties.
    reader.Take(first);    // class name
    reader.ShortString();  // object name
    for (QByteArray name = reader.ShortString(); !name.isEmpty(); name = reader.ShortString()) {
        const QList<QByteArray> path = name.split('.');
        // Published properties take precedence over the component's own definitions. Without an
        // IStoredComponent unknown names go on to TPropertySetter, which throws the same error.
        if (stored && !Publishes(root, path.first())) {
            TDefinedReader defined(name, reader);
            stored->DefineProperties(defined);
            if (!defined.Found())
                throw EReadError(QStringLiteral("Error reading %1: property does not exist").arg(QString::fromLatin1(name)));
            continue;
        }
        bool isIdent = false;
        bool isSet = false;
        const QVariant value = reader.Value(isIdent, isSet);
        // Each record takes effect at once, so after an error in a later record the earlier ones
        // stay assigned.
        TPropertySetter(name, value, isIdent, isSet).OnObject(root, path, 0);
    }
    // The empty name above has ended the properties; this further zero byte is the empty list of
    // children.
    if (reader.Byte() != 0) throw EReadError(QStringLiteral("Child objects are not read from a component stream"));
}

}  // namespace

void ReadComponentStream(const QByteArray& bytes, QObject& root) {
    // Tested before the component is touched, so a stream of another format neither changes a
    // property nor leads to a call of Loaded.
    if (!bytes.startsWith(kSignature)) throw EReadError(QStringLiteral("Invalid stream format"));
    auto* stored = dynamic_cast<IStoredComponent*>(&root);
    TStreamReader reader(bytes, MaxTextLengthOf(stored), MaxTextsLengthOf(stored));
    reader.Take(kSignature.size());
    try {
        ReadRecords(reader, root, stored);
    } catch (...) {
        // Loaded runs after a failure as well, since some properties may already be set and the
        // component has to settle on them. The error then goes on to the caller unchanged.
        if (stored) stored->Loaded();
        throw;
    }
    if (stored) stored->Loaded();
}

}  // namespace qv8
