#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/Exception.h"

namespace qv8 {

// The error of reading a damaged or unsuitable component stream.
class EReadError : public Exception {
public:
    using Exception::Exception;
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
// arrays as binary. Child objects are not written.
QByteArray WriteComponentStream(const QObject& root, const QString& className);

// Reads a stream written as above (or by the classic writer) into root,
// setting each property through its setter in stream order. Lengths and
// offsets are checked against the data: a stream that is cut short, lacks
// the signature, names a property root does not have, or holds a value the
// property cannot take raises EReadError; the properties read before the
// fault keep their new values. Child objects in the stream raise EReadError
// too.
void ReadComponentStream(const QByteArray& bytes, QObject& root);

}  // namespace qv8
