#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv8 {

// Where the bytes of an ini file are kept. A file on disk is the usual
// place; a parser of ini text that arrives some other way (received,
// embedded, produced in a test) keeps it in memory.
class TIniStorage {
public:
    virtual ~TIniStorage() = default;

    // The name shown in error messages.
    virtual QString Name() const = 0;
    // The stored bytes, or nothing when nothing has been stored yet.
    // Raises EIniFileException when they exist but cannot be read.
    virtual std::optional<QByteArray> Load() const = 0;
    // Replaces the stored bytes as a whole; raises EIniFileException when
    // they cannot be stored.
    virtual void Save(const QByteArray& bytes) = 0;
};

// A file replaced atomically at every save, so it always holds either the
// old or the new content.
class TIniFileStorage : public TIniStorage {
public:
    explicit TIniFileStorage(QString fileName) : FFileName(std::move(fileName)) {}

    QString Name() const override { return FFileName; }
    std::optional<QByteArray> Load() const override;
    void Save(const QByteArray& bytes) override;

private:
    QString FFileName;
};

// Bytes held by the object; Bytes() answers what was saved last.
class TIniMemoryStorage : public TIniStorage {
public:
    TIniMemoryStorage() = default;
    explicit TIniMemoryStorage(QByteArray bytes) : FBytes(std::move(bytes)) {}

    QString Name() const override { return QString(); }
    std::optional<QByteArray> Load() const override { return FBytes; }
    void Save(const QByteArray& bytes) override { FBytes = bytes; }
    const std::optional<QByteArray>& Bytes() const { return FBytes; }

private:
    std::optional<QByteArray> FBytes;
};

}  // namespace qv8
