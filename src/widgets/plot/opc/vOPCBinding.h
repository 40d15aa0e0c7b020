#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

#include "qv8/platform/DateTime.h"

namespace qv8::plot {

// The OPC access library "vIZO2.dll" is a separate library of the classic
// desktop; no Linux build of it exists. The binding looks for it through the
// module loader at start-up, finds nothing, and every wrapper then answers
// as for a missing library. Its logic is exercised through a function table
// installed in its place (InstallFunctionTable).
//
// The calling convention of this binding: strings go in as NUL-terminated
// UTF-16 and come out through a QString; variants are QVariants by pointer;
// handles are 32-bit; a Boolean out-parameter is one byte, a quality a
// 16-bit word, a time stamp a date-time value.

// The interfaces the library calls back.
class IvOPCItemCallback {
public:
    virtual ~IvOPCItemCallback() = default;
    // New data is available for the item's signal (the argument is unused).
    virtual void NewData(const QVariant& value, std::int32_t unused) = 0;
};

class IvOPCManagerCallback {
public:
    virtual ~IvOPCManagerCallback() = default;
    virtual void BeforeGroupUpdate(std::int32_t groupHandle) = 0;
    virtual void AfterGroupUpdate(std::int32_t groupHandle) = 0;
};

using TvWideIn = const char16_t*;

struct TvOPCFunctionTable {
    void (*SignalAdd)(std::int32_t* handle, TvWideIn computerName, TvWideIn serverName, TvWideIn itemName,
                      TvWideIn groupName, std::int32_t updateRate, std::uint8_t suspended, std::uint16_t dataType,
                      IvOPCItemCallback* callback) = nullptr;
    void (*SignalRemove)(std::int32_t handle) = nullptr;
    void (*SignalSuspend)(std::int32_t handle) = nullptr;
    void (*SignalResume)(std::int32_t handle) = nullptr;
    void (*SignalGetActive)(std::int32_t handle, std::uint8_t* active) = nullptr;
    void (*SignalGetUpdateSuspended)(std::int32_t handle, std::uint8_t* suspended) = nullptr;
    void (*SignalSendData)(std::int32_t handle, QVariant* value) = nullptr;
    void (*SignalGetDataNow)(std::int32_t handle) = nullptr;
    void (*SignalGetData)(std::int32_t handle, QVariant* value) = nullptr;
    void (*SignalGetTimeStamp)(std::int32_t handle, TDateTime* timeStamp) = nullptr;
    void (*SignalGetQuality)(std::int32_t handle, std::uint16_t* quality) = nullptr;
    void (*GroupAdd)(std::int32_t* handle, TvWideIn groupName, TvWideIn computerName, TvWideIn serverName,
                     std::int32_t updateRate, IvOPCManagerCallback* callback) = nullptr;
    void (*GroupDelete)(std::int32_t handle) = nullptr;
    void (*GroupResume)(std::int32_t handle) = nullptr;
    void (*GroupSuspend)(std::int32_t handle) = nullptr;
    void (*GroupSetUpdateRate)(std::int32_t handle, std::int32_t updateRate) = nullptr;
    void (*CloseAllServerConnections)() = nullptr;
    std::int32_t (*ServerConnectionGetCount)() = nullptr;
    void (*ServerConnectionGetName)(QString* name, std::int32_t index) = nullptr;
    std::int32_t (*ManagerCreated)() = nullptr;
    void (*ManagerDestroyed)() = nullptr;
    void (*GetLastCallErrorString)(QString* text) = nullptr;
};

// The binding's state: loaded or not, and the functions found.
class TvOPCBinding {
public:
    static constexpr const char* kLibraryName = "vIZO2.dll";

    // Loads the library by name; found or not, the binding is ready.
    void Load();
    // Releases the library when it was loaded.
    void Unload();
    // Puts a function table in place of a loaded library (tests).
    void InstallFunctionTable(const TvOPCFunctionTable& table);

    bool Missing() const { return !FLoaded; }
    const TvOPCFunctionTable& Functions() const { return FFunctions; }

private:
    void* FModule = nullptr;
    bool FLoaded = false;
    TvOPCFunctionTable FFunctions;
};

// The binding of the whole library.
TvOPCBinding& OPCBinding();

// Puts a function table in force for its lifetime (tests), then leaves the
// binding without library.
class TvOPCFunctionTableScope {
public:
    explicit TvOPCFunctionTableScope(const TvOPCFunctionTable& table) { OPCBinding().InstallFunctionTable(table); }
    ~TvOPCFunctionTableScope() { OPCBinding().Unload(); }
    TvOPCFunctionTableScope(const TvOPCFunctionTableScope&) = delete;
    TvOPCFunctionTableScope& operator=(const TvOPCFunctionTableScope&) = delete;
};

bool OPCLibraryMissing();

// The wrappers. Each raises "Varnex OPC DLL Not Found." without the
// library, 'Function "NAME" not found in "vIZO2.dll".' without the function,
// and the library's own error text when the call leaves one.
std::int32_t SignalAdd(const QString& computerName, const QString& serverName, const QString& itemName,
                       const QString& groupName, int updateRate, bool suspended, std::uint16_t dataType,
                       IvOPCItemCallback* callback);
void SignalRemove(std::int32_t handle);
void SignalSuspend(std::int32_t handle);
void SignalResume(std::int32_t handle);
bool SignalGetActive(std::int32_t handle);
bool SignalGetUpdateSuspended(std::int32_t handle);
void SignalSendData(std::int32_t handle, const QVariant& value);
void SignalGetDataNow(std::int32_t handle);
QVariant SignalGetData(std::int32_t handle);
TDateTime SignalGetTimeStamp(std::int32_t handle);
std::uint16_t SignalGetQuality(std::int32_t handle);
std::int32_t GroupAdd(const QString& groupName, const QString& computerName, const QString& serverName,
                      int updateRate, IvOPCManagerCallback* callback);
void GroupDelete(std::int32_t handle);
void GroupResume(std::int32_t handle);
void GroupSuspend(std::int32_t handle);
void GroupSetUpdateRate(std::int32_t handle, int updateRate);
void CloseAllServerConnections();
int ServerConnectionGetCount();
QString ServerConnectionGetName(int index);
// Without the library or the function: nothing, and ManagerCreated answers
// false.
bool ManagerCreated();
void ManagerDestroyed();
// Never raises; empty without the library or the function.
QString OPCLastError();

}  // namespace qv8::plot
