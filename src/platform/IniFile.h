#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv8/platform/DateTime.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/IniStorage.h"

namespace qv8 {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// Named values in sections, behind one interface for the ini file and the
// registry stand-in. Section and value names compare without regard to case.
// Readers answer the default when a value is missing or cannot be converted;
// writers raise when the value cannot be stored.
class TCustomIniFile {
public:
    explicit TCustomIniFile(QString fileName) : FFileName(std::move(fileName)) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    virtual bool SectionExists(const QString& section) const;
    virtual bool ValueExists(const QString& section, const QString& ident) const;

    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    // Decimal, or hexadecimal after "0x" or "$", within 32 bits.
    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    virtual void WriteInteger(const QString& section, const QString& ident, int value);
    // Stored as the integers 1 and 0; any integer but 0 reads as true.
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    virtual void WriteBool(const QString& section, const QString& ident, bool value);
    // A decimal point whatever the locale; written in the shortest form that
    // reads back exactly.
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    virtual void WriteFloat(const QString& section, const QString& ident, double value);
    // "yyyy-MM-dd", "HH:mm:ss" (milliseconds appended when there are any) and
    // both with a blank between; each reader takes any of the three forms.
    virtual TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
    virtual void WriteDate(const QString& section, const QString& ident, TDateTime value);
    virtual TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    virtual void WriteTime(const QString& section, const QString& ident, TDateTime value);
    virtual TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
    virtual void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
    // Two upper-case hexadecimal digits per byte; a value that is not such
    // text reads as no bytes.
    virtual QByteArray ReadBinaryStream(const QString& section, const QString& ident) const;
    virtual void WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& data);

    // The value names of a section, in file order.
    virtual QStringList ReadSection(const QString& section) const = 0;
    virtual QStringList ReadSections() const = 0;
    // One "name=value" line per value of the section.
    virtual QStringList ReadSectionValues(const QString& section) const;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& ident) = 0;

private:
    QString FFileName;
};

enum class TIniFileEncoding {
    ieDefault,  // UTF-8 without a byte-order mark
    ieUTF8,     // UTF-8 with a byte-order mark
    ieUnicode,  // UTF-16 little-endian with a byte-order mark
};

// An ini file held in memory and written through to its storage after every
// change; on disk by an atomic replace of the whole file, so the file on disk
// is always either the old or the new content. A change that cannot be
// written raises EIniFileException and is taken back in memory too. Opening
// a missing file gives an empty one; nothing is written until the first
// change. A byte-order mark in the file decides its encoding when reading;
// without one the encoding given is used. Comment lines (";") and blank
// lines are kept.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const QString& fileName, TIniFileEncoding encoding = TIniFileEncoding::ieDefault);
    // On storage the caller keeps alive for the object's life.
    explicit TMemIniFile(TIniStorage& storage, TIniFileEncoding encoding = TIniFileEncoding::ieDefault);
    // The contents and encoding of another, without reading the storage:
    // for a change to contents already parsed. Writes go to the storage.
    TMemIniFile(TIniStorage& storage, const TMemIniFile& contents);

    TIniFileEncoding Encoding() const { return FEncoding; }
    // Takes effect with the next write; UpdateFile rewrites the file at once.
    void SetEncoding(TIniFileEncoding value) { FEncoding = value; }
    void UpdateFile() const;

    bool SectionExists(const QString& section) const override;
    bool ValueExists(const QString& section, const QString& ident) const override;
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    QStringList ReadSection(const QString& section) const override;
    QStringList ReadSections() const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;

private:
    // A line as stored: a value line's text is "name=value", names and
    // values trimmed; a comment or blank line is kept whole. Short texts
    // live inside the object, so a file of many small sections costs little
    // beyond its own size.
    struct TLine {
        std::u16string Text;
        std::uint32_t NameLength = 0;
        bool IsValue = true;

        static TLine Value(QStringView name, QStringView value);
        static TLine Comment(QStringView text);
        QStringView Name() const;
        QStringView StoredValue() const;
    };
    // Positions of names in a table of open addressing, hashed by their
    // case-folded code points, so no folded copy of a name is kept; a slot
    // keeps the hash, so probing touches no name but an equal one's. Only
    // the first position of a name is held.
    struct TNameSlot {
        std::uint32_t Position = 0;  // position + 1; 0 is a free slot
        std::uint32_t Hash = 0;
    };
    struct TNameIndex {
        std::vector<TNameSlot> Slots;
        std::size_t Used = 0;
    };
    // Names are found through indexes, so that reading a file of n sections
    // or values takes time in proportion to n. A section of a few lines is
    // searched line by line and holds no index.
    struct TSection {
        std::u16string Name;
        std::vector<TLine> Lines;
        TNameIndex ValueIndex;

        void AddLine(TLine line);
        void Reindex();
        const TLine* FindValue(QStringView ident) const;
    };

    void Load();
    void Parse(QStringView text);
    // Adds the line to the current section; answers the section the next
    // line belongs to.
    TSection* ParseLine(QStringView line, TSection* current);
    QByteArray Serialize() const;
    const TSection* FindSection(QStringView name) const;
    TSection* FindSection(QStringView name);
    TSection& AddSection(QStringView name);
    void ReindexSections();
    // Applies a change and writes the file; when writing fails the change is
    // undone and the failure raised.
    template <typename Change>
    void Modify(Change&& change);

    std::unique_ptr<TIniStorage> FOwnedStorage;  // for the file-name constructor
    TIniStorage& FStorage;
    TIniFileEncoding FEncoding;
    std::vector<TSection> FSections;  // the first one, unnamed, holds lines before any section
    TNameIndex FSectionIndex;  // the named sections, into FSections
};

// Under Linux the classic ini-file class and the in-memory one behave alike:
// both write through.
using TIniFile = TMemIniFile;

}  // namespace qv8
