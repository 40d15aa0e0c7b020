/*
 * Stands in for an OPC library by filling a function table with lambdas that work on maps, lists
 * and counters in memory. A TFakeOPCScope owns the library state, hands the table to a
 * TvOPCFunctionTableScope and publishes the state through Instance(), where the lambdas find it by
 * way of Fake(). Apart from the error text query, each table function first goes through Called(),
 * which logs its name and settles the error text for that call. Data flows the other way through
 * Deliver(), which calls the callback registered with the signal. A scope must therefore be alive
 * whenever a table function runs.
 */
#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <vector>

#include "qv8/widgets/plot/opc/vOPCBinding.h"

namespace qv8::plot::testing {

// An OPC library in memory: signals and groups by handle, the values each
// signal holds and the values sent to it, and an error text to leave after
// the next call.
struct TFakeOPCSignal {
    QString Computer, Server, Item, Group;
    int UpdateRate = 0;
    bool Suspended = false;
    std::uint16_t DataType = 0;
    IvOPCItemCallback* Callback = nullptr;
    QVariant Data;
    std::uint16_t Quality = 0xC0;
    TDateTime TimeStamp = 0;
    std::vector<QVariant> Sent;
};

struct TFakeOPCGroup {
    QString Name, Computer, Server;
    int UpdateRate = 0;
    IvOPCManagerCallback* Callback = nullptr;
};

struct TFakeOPCLibrary {
    // Signals and groups draw their handles from the same counter: a signal, a group and a signal
    // added in turn get 1, 2 and 3. Handles aren't reused after a removal.
    std::map<std::int32_t, TFakeOPCSignal> Signals;
    std::map<std::int32_t, TFakeOPCGroup> Groups;
    std::vector<QString> Calls;
    std::int32_t NextHandle = 1;
    // Set this before a call to make that call leave an error; Called() moves it to LastError.
    QString PendingError;
    QString LastError;
    std::vector<QString> Connections;
    // Makes the first ManagerCreated return 1 and later ones 0. ManagerDestroyed doesn't set it
    // back.
    bool FirstManager = true;
    int ManagersDestroyed = 0;

    // Returns a reference to the pointer itself, so that the scope can assign it. It is null
    // outside a scope, and Fake() dereferences it unchecked.
    static TFakeOPCLibrary*& Instance() {
        static TFakeOPCLibrary* instance = nullptr;
        return instance;
    }

    // Delivers new data to a signal as the library's thread would.
    void Deliver(std::int32_t handle, const QVariant& value, std::uint16_t quality = 0xC0) {
        // An unknown handle throws std::out_of_range. Suspended isn't looked at, so a suspended
        // signal gets the data too.
        TFakeOPCSignal& signal = Signals.at(handle);
        signal.Data = value;
        signal.Quality = quality;
        // Runs in the calling thread, after Data and Quality are stored, so a callback that reads
        // them back through the table sees the new values. TimeStamp stays as it was.
        signal.Callback->NewData(value, 0);
    }

    static TvOPCFunctionTable Table();
};

inline TFakeOPCLibrary& Fake() { return *TFakeOPCLibrary::Instance(); }

inline void Called(const char* name) {
    Fake().Calls.push_back(QString::fromLatin1(name));
    // An error lasts for one call: with "x" pending, the next call leaves "x" and the one after it
    // leaves an empty text.
    Fake().LastError = Fake().PendingError;
    Fake().PendingError.clear();
}

inline QString FromWide(TvWideIn text) { return QString::fromUtf16(text); }

// The lambdas capture nothing and look up the library when called, so the table can be built
// before one is installed, as the default argument of TFakeOPCScope does.
inline TvOPCFunctionTable TFakeOPCLibrary::Table() {
    TvOPCFunctionTable table;
    table.SignalAdd = [](std::int32_t* handle, TvWideIn computer, TvWideIn server, TvWideIn item, TvWideIn group,
                         std::int32_t rate, std::uint8_t suspended, std::uint16_t type, IvOPCItemCallback* callback) {
        Called("SignalAdd");
        *handle = Fake().NextHandle++;
        TFakeOPCSignal& signal = Fake().Signals[*handle];
        signal.Computer = FromWide(computer);
        signal.Server = FromWide(server);
        signal.Item = FromWide(item);
        signal.Group = FromWide(group);
        signal.UpdateRate = rate;
        signal.Suspended = suspended != 0;
        signal.DataType = type;
        signal.Callback = callback;
    };
    table.SignalRemove = [](std::int32_t handle) {
        Called("SignalRemove");
        Fake().Signals.erase(handle);
    };
    table.SignalSuspend = [](std::int32_t handle) {
        Called("SignalSuspend");
        Fake().Signals.at(handle).Suspended = true;
    };
    table.SignalResume = [](std::int32_t handle) {
        Called("SignalResume");
        Fake().Signals.at(handle).Suspended = false;
    };
    // Counts instead of using at(), so an unknown or removed handle answers 0 where the other
    // signal queries throw.
    table.SignalGetActive = [](std::int32_t handle, std::uint8_t* active) {
        Called("SignalGetActive");
        *active = Fake().Signals.count(handle) ? 1 : 0;
    };
    table.SignalGetUpdateSuspended = [](std::int32_t handle, std::uint8_t* suspended) {
        Called("SignalGetUpdateSuspended");
        *suspended = Fake().Signals.at(handle).Suspended ? 1 : 0;
    };
    table.SignalSendData = [](std::int32_t handle, QVariant* value) {
        Called("SignalSendData");
        // Only recorded: Data keeps its value, so SignalGetData doesn't return what was sent.
        Fake().Signals.at(handle).Sent.push_back(*value);
    };
    table.SignalGetDataNow = [](std::int32_t) { Called("SignalGetDataNow"); };
    table.SignalGetData = [](std::int32_t handle, QVariant* value) {
        Called("SignalGetData");
        *value = Fake().Signals.at(handle).Data;
    };
    table.SignalGetTimeStamp = [](std::int32_t handle, TDateTime* stamp) {
        Called("SignalGetTimeStamp");
        *stamp = Fake().Signals.at(handle).TimeStamp;
    };
    table.SignalGetQuality = [](std::int32_t handle, std::uint16_t* quality) {
        Called("SignalGetQuality");
        *quality = Fake().Signals.at(handle).Quality;
    };
    table.GroupAdd = [](std::int32_t* handle, TvWideIn name, TvWideIn computer, TvWideIn server, std::int32_t rate,
                        IvOPCManagerCallback* callback) {
        Called("GroupAdd");
        *handle = Fake().NextHandle++;
        // Filled by position, so the order here must follow the fields of TFakeOPCGroup.
        Fake().Groups[*handle] = {FromWide(name), FromWide(computer), FromWide(server), rate, callback};
    };
    table.GroupDelete = [](std::int32_t handle) {
        Called("GroupDelete");
        Fake().Groups.erase(handle);
    };
    table.GroupResume = [](std::int32_t) { Called("GroupResume"); };
    table.GroupSuspend = [](std::int32_t) { Called("GroupSuspend"); };
    table.GroupSetUpdateRate = [](std::int32_t handle, std::int32_t rate) {
        Called("GroupSetUpdateRate");
        Fake().Groups.at(handle).UpdateRate = rate;
    };
    table.CloseAllServerConnections = [] { Called("CloseAllServerConnections"); };
    table.ServerConnectionGetCount = [] {
        Called("ServerConnectionGetCount");
        return static_cast<std::int32_t>(Fake().Connections.size());
    };
    table.ServerConnectionGetName = [](QString* name, std::int32_t index) {
        Called("ServerConnectionGetName");
        *name = Fake().Connections.at(static_cast<std::size_t>(index));
    };
    table.ManagerCreated = [] {
        Called("ManagerCreated");
        const bool first = Fake().FirstManager;
        Fake().FirstManager = false;
        return static_cast<std::int32_t>(first ? 1 : 0);
    };
    table.ManagerDestroyed = [] {
        Called("ManagerDestroyed");
        ++Fake().ManagersDestroyed;
    };
    // Bypasses Called(), since logging this query there would replace the very error it is asked
    // for.
    table.GetLastCallErrorString = [](QString* text) { *text = Fake().LastError; };
    return table;
}

// Installs a fresh fake library for the lifetime of the scope.
class TFakeOPCScope {
public:
    explicit TFakeOPCScope(TvOPCFunctionTable table = TFakeOPCLibrary::Table()) : FScope(table) {
        // Stores the address of a member, so the scope must stay in place. Scopes can't be nested:
        // the inner one's end sets the pointer to null and doesn't bring back the outer library.
        TFakeOPCLibrary::Instance() = &FLibrary;
    }
    ~TFakeOPCScope() { TFakeOPCLibrary::Instance() = nullptr; }
    TFakeOPCLibrary& Library() { return FLibrary; }

private:
    TFakeOPCLibrary FLibrary;
    TvOPCFunctionTableScope FScope;
};

}  // namespace qv8::plot::testing
