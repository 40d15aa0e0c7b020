#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <limits>

class QIODevice;

#include "qv8/platform/Exception.h"

namespace qv8 {

// The error of reading a damaged or unsuitable component stream.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// The error of writing a value a component stream cannot hold.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

class TStreamWriter;
class TStreamReader;

// Writes values in the stream's tagged format, for the values a component
// defines itself (see TFiler).
class TComponentWriter {
public:
    explicit TComponentWriter(TStreamWriter& out) : FOut(out) {}

    void WriteInteger(qlonglong value);
    void WriteString(const QString& value);
    // A collection: the marker, per item a list of property records
    // between WriteListBegin and WriteListEnd, a final WriteListEnd.
    void WriteCollection();
    void WriteListBegin();
    void WriteListEnd();
    // One record of a name and a value: enumerators as identifiers, a
    // gadget (such as TFont) as its fields that differ from a default-made
    // one under "Name.Field", an object as its stored properties under
    // "Name.Inner".
    void WriteProperty(const QString& name, const QVariant& value);
    // The object's stored published properties as records, as the root's
    // are written.
    void WriteProperties(const QObject& object);

private:
    friend class TUncountedTexts;
    TStreamWriter& FOut;
};

// Reads what TComponentWriter writes. Every read checks the data: a value of
// another type or one running past the end raises EReadError.
class TComponentReader {
public:
    explicit TComponentReader(TStreamReader& in) : FIn(in) {}

    qlonglong ReadInteger();
    QString ReadString();
    // True and consumed when the next value is a collection marker; any
    // other value is consumed and false answered.
    bool ReadCollection();
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    // Reads one record into the object as the root's records are read; a
    // name the object does not publish goes to unknown with its value.
    void ReadProperty(QObject& object, const std::function<void(const QString&, const QVariant&)>& unknown);

private:
    friend class TUncountedTexts;
    TStreamReader& FIn;
};

// While it lives, the texts written or read through the writer or reader
// are each held to the root's MaxTextLength but left out of its
// MaxTextsLength together: for a defined value whose texts are looked up
// rather than painted, and whose owner bounds how many it holds.
class TUncountedTexts {
public:
    explicit TUncountedTexts(TComponentWriter& writer);
    explicit TUncountedTexts(TComponentReader& reader);
    ~TUncountedTexts();
    TUncountedTexts(const TUncountedTexts&) = delete;
    TUncountedTexts& operator=(const TUncountedTexts&) = delete;

private:
    bool& FCounting;
    bool FWasCounting;
};

// Where a component defines the values it stores beyond its published
// properties (the classic DefineProperties). A writer writes each value
// whose hasData is true as a record of its name after the published
// properties; a reader, at a record whose name the component does not
// publish, asks the component to define its values again and reads the one
// of that name.
class TFiler {
public:
    using TReadValue = std::function<void(TComponentReader&)>;
    using TWriteValue = std::function<void(TComponentWriter&)>;
    // A binary value: the bytes between its length and the next record.
    using TReadBinary = std::function<void(QIODevice&)>;
    using TWriteBinary = std::function<void(QIODevice&)>;

    virtual ~TFiler() = default;
    virtual bool Reading() const = 0;
    virtual void DefineProperty(const QString& name, const TReadValue& read, const TWriteValue& write, bool hasData) = 0;
    virtual void DefineBinaryProperty(const QString& name, const TReadBinary& read, const TWriteBinary& write,
                                      bool hasData) = 0;
};

// A root object that stores more than its published properties.
class IStoredComponent {
public:
    virtual ~IStoredComponent() = default;
    virtual void DefineProperties(TFiler& filer) = 0;
    // Called when a read ends, also when it fails, so that the object
    // leaves the state its reading put it in.
    virtual void Loaded() {}
    // The longest text (in UTF-16 code units) a value of this object's
    // stream may hold: a longer one is refused by the writer with EWriteError
    // and by the reader with EReadError.
    virtual qsizetype MaxTextLength() const { return std::numeric_limits<qsizetype>::max(); }
    // The most UTF-16 code units all texts of this object's stream may hold
    // together, those under a TUncountedTexts left out: more are refused as
    // a longer text is.
    virtual qsizetype MaxTextsLength() const { return std::numeric_limits<qsizetype>::max(); }
};

// The classic binary component stream ("TPF0"): one object with its class
// name, its (empty) name and one record per stored property, each a name
// and a tagged value. The properties are the object's Q_PROPERTYs below
// QObject's own, in declaration order, left out when not stored or equal to
// their declared default (PublishedProperties.h). A property holding a
// QObject is written as the nested properties of that object under
// "Name.Inner"; a picture (a QObject that is also a TGraphic) is written as
// its bytes under "Name.Data" when it is not empty; a gadget (such as
// TFont) as its properties that differ from a default-made gadget. Values:
// integers in 1, 2 or 4 bytes (8 beyond), enumerators and named colours as
// identifiers (a colour is an unsigned property whose name contains
// "Color"), sets of flags, booleans, reals as doubles, texts, byte
// arrays as binary. Read-only properties are not written. A root that is an
// IStoredComponent adds its defined values after its published ones; a
// published property of the same name as a defined value is left to the
// defined one. Child objects are not written. A text longer than the root's
// MaxTextLength, or texts beyond its MaxTextsLength together, raise
// EWriteError.
QByteArray WriteComponentStream(const QObject& root, const QString& className);

// Reads a stream written as above (or by the classic writer) into root,
// setting each property through its setter in stream order. Lengths and
// offsets are checked against the data: a stream that is cut short, lacks
// the signature, names a property root does not have, holds a value the
// property cannot take, a list inside a list, a text longer than the
// root's MaxTextLength or texts beyond its MaxTextsLength together raises
// EReadError; the properties read before the fault keep their new values.
// Child objects in the stream raise EReadError too. A root that is an IStoredComponent reads its defined values and is
// told Loaded at the end, also when the read fails.
void ReadComponentStream(const QByteArray& bytes, QObject& root);

}  // namespace qv8
