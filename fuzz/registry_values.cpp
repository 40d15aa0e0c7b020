#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GuiFuzzSupport.h"
#include "qv8/platform/Registry.h"

// Reads arbitrary bytes as the values file of a registry key: every value is
// read by its own type's reader, which must not fail, and by another type's,
// which must fail with ERegistryException. Writing a value back by its type
// must read back the same.
namespace {

using qv8::ERegistryException;
using qv8::TRegDataType;
using qv8::TRegistry;

const QString kKey = QStringLiteral("Fuzz");

template <typename Read>
void ExpectRefused(Read&& read) {
    try {
        read();
    } catch (const ERegistryException&) {
        return;
    }
    __builtin_trap();
}

template <typename Read, typename Write>
void ExpectRoundTrip(Read&& read, Write&& write) {
    const auto value = read();
    try {
        write(value);
    } catch (const ERegistryException&) {
        return;  // a name that a new line could not hold, such as one starting with "["
    }
    if (read() != value) __builtin_trap();
}

void CheckValue(TRegistry& registry, const QString& name) {
    if (!registry.ValueExists(name)) __builtin_trap();
    switch (registry.GetDataType(name)) {
        case TRegDataType::rdString:
            ExpectRefused([&] { registry.ReadInteger(name); });
            ExpectRoundTrip([&] { return registry.ReadString(name); },
                            [&](const QString& text) { registry.WriteString(name, text); });
            break;
        case TRegDataType::rdExpandString:
            ExpectRoundTrip([&] { return registry.ReadExpandString(name); },
                            [&](const QString& text) { registry.WriteExpandString(name, text); });
            break;
        case TRegDataType::rdInteger:
            ExpectRefused([&] { registry.ReadBinaryData(name); });
            ExpectRoundTrip([&] { return registry.ReadInteger(name); },
                            [&](int number) { registry.WriteInteger(name, number); });
            break;
        case TRegDataType::rdBinary:
            ExpectRefused([&] { registry.ReadString(name); });
            if (registry.ReadBinaryData(name).size() != sizeof(double)) ExpectRefused([&] { registry.ReadFloat(name); });
            ExpectRoundTrip([&] { return registry.ReadBinaryData(name); },
                            [&](const QByteArray& bytes) { registry.WriteBinaryData(name, bytes); });
            break;
        case TRegDataType::rdUnknown:
            ExpectRefused([&] { registry.ReadString(name); });
            ExpectRefused([&] { registry.ReadInteger(name); });
            ExpectRefused([&] { registry.ReadBinaryData(name); });
            break;
    }
}

// The registry lives under the user's configuration folder: a fresh one, in
// memory, as every write of a value goes to its file at once. The key and the
// registry opened on it are made once; each input only replaces the key's
// values file.
QString valuesFile;
std::unique_ptr<TRegistry> registry;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const std::unique_ptr<QTemporaryDir> home = qv8::fuzz::MakeMemoryFolder();
    qputenv("XDG_CONFIG_HOME", home->path().toLocal8Bit());
    registry = std::make_unique<TRegistry>();
    if (!registry->OpenKey(kKey, true)) __builtin_trap();
    valuesFile = TRegistry::RootFolder(qv8::HKEY_CURRENT_USER) + u'/' + kKey + QStringLiteral("/.values.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(valuesFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) __builtin_trap();
        if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            __builtin_trap();
    }
    for (const QString& name : registry->GetValueNames()) CheckValue(*registry, name);
    return 0;
}
