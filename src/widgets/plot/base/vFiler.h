#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QObject;

namespace qv8::plot {

// The stored-layout streaming of a collection (translation entries, OPC
// items and groups): a collection marker, then per item a list of named
// property values between list-begin and list-end markers, then a final
// list-end marker. This system keeps no binary layout files; the interface
// lets a collection be written and read back through any filer, and tests
// use the recorder below.
class TvWriter {
public:
    virtual ~TvWriter() = default;
    virtual void WriteCollection() = 0;
    virtual void WriteListBegin() = 0;
    virtual void WriteListEnd() = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value) = 0;
};

class TvReader {
public:
    virtual ~TvReader() = default;
    // Takes the next value when it is a collection marker; false otherwise
    // (the value is then consumed as the classic reader does).
    virtual bool ReadCollection() = 0;
    virtual void ReadListBegin() = 0;
    virtual bool EndOfList() const = 0;
    virtual void ReadListEnd() = 0;
    virtual std::pair<QString, QVariant> ReadProperty() = 0;
};

// An in-memory filer: what is written can be read back in order.
class TvMemoryFiler : public TvWriter, public TvReader {
public:
    enum class TToken { Collection, ListBegin, ListEnd, Property, Value };
    struct TItem {
        TToken Token;
        QString Name;
        QVariant Value;
    };

    void WriteCollection() override { FItems.push_back({TToken::Collection, {}, {}}); }
    void WriteListBegin() override { FItems.push_back({TToken::ListBegin, {}, {}}); }
    void WriteListEnd() override { FItems.push_back({TToken::ListEnd, {}, {}}); }
    void WriteProperty(const QString& name, const QVariant& value) override {
        FItems.push_back({TToken::Property, name, value});
    }
    // A plain value where a collection may stand.
    void WriteValue(const QVariant& value) { FItems.push_back({TToken::Value, {}, value}); }

    bool ReadCollection() override;
    void ReadListBegin() override { Take(TToken::ListBegin); }
    bool EndOfList() const override;
    void ReadListEnd() override { Take(TToken::ListEnd); }
    std::pair<QString, QVariant> ReadProperty() override;

    const std::vector<TItem>& Items() const { return FItems; }
    bool AtEnd() const { return FPosition >= FItems.size(); }

private:
    const TItem& Take(TToken token);

    std::vector<TItem> FItems;
    std::size_t FPosition = 0;
};

// An object that also reads values its published properties do not carry
// (old names kept readable); the stored-property reader hands it every name
// it does not publish.
class IvDefinedPropertyReader {
public:
    virtual ~IvDefinedPropertyReader() = default;
    // True when the name was taken.
    virtual bool ReadDefinedProperty(const QString& name, const QVariant& value) = 0;
};

// Writes every stored published property of the object that can be read and
// written, in the order of its property list, skipping values equal to
// their declared default; a failure ends the writing of that object
// silently.
void WriteStoredProperties(TvWriter& writer, QObject* object);
// Reads properties into the object until the list ends; a name it does not
// publish goes to its ReadDefinedProperty when it is an
// IvDefinedPropertyReader, and is passed over otherwise.
void ReadStoredProperties(TvReader& reader, QObject* object);

}  // namespace qv8::plot
