/*
 * Looks for the OPC library once, binds its exports into a function table and wraps them in C++
 * functions. Most wrappers go through Call, which checks the library and the function, runs it,
 * then throws if the library left an error text. ManagerCreated, ManagerDestroyed and OPCLastError
 * skip that check and quietly do nothing when the library or function is absent. They all share
 * the one binding behind OPCBinding, so a table installed there takes effect for every later call.
 */
#include "qv8/widgets/plot/opc/vOPCBinding.h"

#include "qv8/platform/Exception.h"
#include "qv8/platform/sys/ModuleLoader.h"

namespace qv8::plot {
namespace {

// Browsing, group query and connection functions the library also exports;
// nothing calls them, so they are looked up only to mirror the library's
// export list and need not exist.
constexpr const char* kUnusedExports[] = {
    "SignalGetGroupHandle", "EditorSessionStart", "EditorSessionStop", "EditorComputerBranchOpen",
    "EditorComputerBranchClose", "EditorComputerBranchGetItemCount", "EditorComputerBranchGetItemData",
    "EditorServerSetup", "EditorServerGetCount", "EditorServerGetData", "EditorItemSetup",
    "EditorItemGetBrowseType", "EditorItemSetPath", "EditorItemGetBranchItems", "EditorItemGetQualifiedName",
    "GroupGetCount", "GroupGetHandleByName", "GroupGetName", "GroupGetComputerName", "GroupGetOPCServerName",
    "GroupGetUpdateRate", "GroupGetHandle", "ServerConnectionGetGroupCount", "ServerConnectionGetGroupName",
    "ServerConnectionReconnect", "ServerConnectionDisconnect", "ManagerAddItem",
};

const TvOPCFunctionTable& Table() { return OPCBinding().Functions(); }

void CheckLoaded() {
    if (OPCBinding().Missing()) throw Exception(QStringLiteral("Varnex OPC DLL Not Found."));
}

template <typename Function>
Function* Checked(Function* function, const char* name) {
    // Tested before the pointer: without a library every table entry is null, and the error would
    // name a function instead of the library.
    CheckLoaded();
    if (!function)
        throw Exception(QStringLiteral("Function \"%1\" not found in \"%2\".")
                            .arg(QString::fromLatin1(name), QString::fromLatin1(TvOPCBinding::kLibraryName)));
    return function;
}

// Gets the text through OPCLastError, which does not use Call. If it did, reading the error would
// trigger another error check, without end.
void RaiseLastError() {
    const QString text = OPCLastError();
    if (!text.isEmpty()) throw Exception(text);
}

// Calls a checked function and raises the library's error text after it.
template <typename Function, typename... Args>
auto Call(Function* function, const char* name, Args&&... args) {
    Function* checked = Checked(function, name);
    // A void result cannot be held in a variable, so it needs its own branch. The other branch
    // keeps the result while the error text is read; if that raises, the caller never sees the
    // result.
    if constexpr (std::is_void_v<decltype(checked(std::forward<Args>(args)...))>) {
        checked(std::forward<Args>(args)...);
        RaiseLastError();
    } else {
        auto result = checked(std::forward<Args>(args)...);
        RaiseLastError();
        return result;
    }
}

// Points into the string's own buffer without copying, so it holds only while the string lives
// unchanged. The wrappers pass their own parameters, which outlast the call.
TvWideIn Wide(const QString& text) { return reinterpret_cast<TvWideIn>(text.utf16()); }

}  // namespace

void TvOPCBinding::Load() {
    if (FLoaded) return;
    if (!LoadModule(FModule, kLibraryName)) return;
    // Loaded means only that the module opened. An entry that stays null is reported by Checked at
    // the call that needs it. When the module does not open, the flag stays false and a later Load
    // tries again.
    FLoaded = true;
    bool allFound = true;
// One name serves as both export string and table field, so the two cannot differ:
// QV8_BIND_OPC(GroupAdd) looks up "GroupAdd" and fills FFunctions.GroupAdd.
#define QV8_BIND_OPC(name) BindModuleSymbol(FModule, #name, FFunctions.name, allFound)
    QV8_BIND_OPC(SignalAdd);
    QV8_BIND_OPC(SignalRemove);
    QV8_BIND_OPC(SignalSuspend);
    QV8_BIND_OPC(SignalResume);
    QV8_BIND_OPC(SignalGetActive);
    QV8_BIND_OPC(SignalGetUpdateSuspended);
    QV8_BIND_OPC(SignalSendData);
    QV8_BIND_OPC(SignalGetDataNow);
    QV8_BIND_OPC(SignalGetData);
    QV8_BIND_OPC(SignalGetTimeStamp);
    QV8_BIND_OPC(SignalGetQuality);
    QV8_BIND_OPC(GroupAdd);
    QV8_BIND_OPC(GroupDelete);
    QV8_BIND_OPC(GroupResume);
    QV8_BIND_OPC(GroupSuspend);
    QV8_BIND_OPC(GroupSetUpdateRate);
    QV8_BIND_OPC(CloseAllServerConnections);
    QV8_BIND_OPC(ServerConnectionGetCount);
    QV8_BIND_OPC(ServerConnectionGetName);
    QV8_BIND_OPC(ManagerCreated);
    QV8_BIND_OPC(ManagerDestroyed);
    QV8_BIND_OPC(GetLastCallErrorString);
#undef QV8_BIND_OPC
    for (const char* name : kUnusedExports) GetModuleSymbol(FModule, name);
}

void TvOPCBinding::Unload() {
    UnloadModule(FModule);
    FLoaded = false;
    // Emptied together with the module, since pointers into a released library must not stay
    // callable.
    FFunctions = {};
}

void TvOPCBinding::InstallFunctionTable(const TvOPCFunctionTable& table) {
    // Goes first because it releases a loaded module and also clears the table and the flag, which
    // are then set anew.
    Unload();
    FFunctions = table;
    FLoaded = true;
}

TvOPCBinding& OPCBinding() {
    // Looked for once, when the library is first used.
    static TvOPCBinding binding = [] {
        // Runs on the first call of OPCBinding only. After an Unload the binding stays without
        // library until Load or InstallFunctionTable is called on it. The class has no destructor
        // of its own, so returning this local does not release the module.
        TvOPCBinding loaded;
        loaded.Load();
        return loaded;
    }();
    return binding;
}

bool OPCLibraryMissing() { return OPCBinding().Missing(); }

std::int32_t SignalAdd(const QString& computerName, const QString& serverName, const QString& itemName,
                       const QString& groupName, int updateRate, bool suspended, std::uint16_t dataType,
                       IvOPCItemCallback* callback) {
    // Stays 0 if the library writes no handle; TvOPCItem takes 0 to mean that it has no signal.
    std::int32_t handle = 0;
    Call(Table().SignalAdd, "SignalAdd", &handle, Wide(computerName), Wide(serverName), Wide(itemName),
         Wide(groupName), updateRate, static_cast<std::uint8_t>(suspended ? 1 : 0), dataType, callback);
    return handle;
}

void SignalRemove(std::int32_t handle) { Call(Table().SignalRemove, "SignalRemove", handle); }
void SignalSuspend(std::int32_t handle) { Call(Table().SignalSuspend, "SignalSuspend", handle); }
void SignalResume(std::int32_t handle) { Call(Table().SignalResume, "SignalResume", handle); }

bool SignalGetActive(std::int32_t handle) {
    std::uint8_t active = 0;
    Call(Table().SignalGetActive, "SignalGetActive", handle, &active);
    // The library answers in one byte, and anything but 0 counts as true.
    return active != 0;
}

bool SignalGetUpdateSuspended(std::int32_t handle) {
    std::uint8_t suspended = 0;
    Call(Table().SignalGetUpdateSuspended, "SignalGetUpdateSuspended", handle, &suspended);
    return suspended != 0;
}

void SignalSendData(std::int32_t handle, const QVariant& value) {
    // The library takes a pointer to a non-const variant, so it gets a copy and the caller's value
    // cannot change.
    QVariant copy = value;
    Call(Table().SignalSendData, "SignalSendData", handle, &copy);
}

void SignalGetDataNow(std::int32_t handle) { Call(Table().SignalGetDataNow, "SignalGetDataNow", handle); }

QVariant SignalGetData(std::int32_t handle) {
    QVariant value;
    Call(Table().SignalGetData, "SignalGetData", handle, &value);
    return value;
}

TDateTime SignalGetTimeStamp(std::int32_t handle) {
    TDateTime timeStamp = 0;
    Call(Table().SignalGetTimeStamp, "SignalGetTimeStamp", handle, &timeStamp);
    return timeStamp;
}

std::uint16_t SignalGetQuality(std::int32_t handle) {
    std::uint16_t quality = 0;
    Call(Table().SignalGetQuality, "SignalGetQuality", handle, &quality);
    return quality;
}

std::int32_t GroupAdd(const QString& groupName, const QString& computerName, const QString& serverName,
                      int updateRate, IvOPCManagerCallback* callback) {
    std::int32_t handle = 0;
    Call(Table().GroupAdd, "GroupAdd", &handle, Wide(groupName), Wide(computerName), Wide(serverName), updateRate,
         callback);
    return handle;
}

void GroupDelete(std::int32_t handle) { Call(Table().GroupDelete, "GroupDelete", handle); }
void GroupResume(std::int32_t handle) { Call(Table().GroupResume, "GroupResume", handle); }
void GroupSuspend(std::int32_t handle) { Call(Table().GroupSuspend, "GroupSuspend", handle); }

void GroupSetUpdateRate(std::int32_t handle, int updateRate) {
    Call(Table().GroupSetUpdateRate, "GroupSetUpdateRate", handle, updateRate);
}

void CloseAllServerConnections() { Call(Table().CloseAllServerConnections, "CloseAllServerConnections"); }

int ServerConnectionGetCount() { return Call(Table().ServerConnectionGetCount, "ServerConnectionGetCount"); }

QString ServerConnectionGetName(int index) {
    QString name;
    Call(Table().ServerConnectionGetName, "ServerConnectionGetName", &name, index);
    return name;
}

bool ManagerCreated() {
    // Tested here instead of through Call, so that an absent library gives a plain false and not
    // an exception. An error text left by the function itself is still raised.
    if (OPCBinding().Missing() || !Table().ManagerCreated) return false;
    const std::int32_t first = Table().ManagerCreated();
    RaiseLastError();
    return first != 0;
}

void ManagerDestroyed() {
    if (OPCBinding().Missing() || !Table().ManagerDestroyed) return;
    Table().ManagerDestroyed();
    RaiseLastError();
}

QString OPCLastError() {
    // RaiseLastError relies on the empty answer: no text means no error.
    if (OPCBinding().Missing() || !Table().GetLastCallErrorString) return QString();
    QString text;
    Table().GetLastCallErrorString(&text);
    return text;
}

}  // namespace qv8::plot
