/*
 * Checks the thin wrappers around the OPC library in two states: with no library loaded, and with
 * a fake one installed for the life of a scope object. Without it, most wrappers raise a fixed
 * message. With it, arguments must arrive unchanged in the fake's records, and an error text left
 * by the library must come out as an exception message. ErrorOf turns a raised message into a
 * string, which is empty when nothing was raised.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ErrorOf.h"
#include "FakeOPCLibrary.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;

// Every wrapper that checks for the library, called with harmless values.
const std::vector<std::pair<const char*, std::function<void()>>>& CheckedWrappers() {
    // The list is kept by hand, so a new checked wrapper is tested only once it has an entry here.
    // The lambdas drop the results and give the calls one common type.
    static const std::vector<std::pair<const char*, std::function<void()>>> wrappers{
        {"SignalAdd", [] { SignalAdd("Local", "S", "I", "G", 500, false, 0, nullptr); }},
        {"SignalRemove", [] { SignalRemove(1); }},
        {"SignalSuspend", [] { SignalSuspend(1); }},
        {"SignalResume", [] { SignalResume(1); }},
        {"SignalGetActive", [] { SignalGetActive(1); }},
        {"SignalGetUpdateSuspended", [] { SignalGetUpdateSuspended(1); }},
        {"SignalSendData", [] { SignalSendData(1, 3); }},
        {"SignalGetDataNow", [] { SignalGetDataNow(1); }},
        {"SignalGetData", [] { SignalGetData(1); }},
        {"SignalGetTimeStamp", [] { SignalGetTimeStamp(1); }},
        {"SignalGetQuality", [] { SignalGetQuality(1); }},
        {"GroupAdd", [] { GroupAdd("G", "Local", "S", 500, nullptr); }},
        {"GroupDelete", [] { GroupDelete(1); }},
        {"GroupResume", [] { GroupResume(1); }},
        {"GroupSuspend", [] { GroupSuspend(1); }},
        {"GroupSetUpdateRate", [] { GroupSetUpdateRate(1, 100); }},
        {"CloseAllServerConnections", [] { CloseAllServerConnections(); }},
        {"ServerConnectionGetCount", [] { ServerConnectionGetCount(); }},
        {"ServerConnectionGetName", [] { ServerConnectionGetName(0); }},
    };
    return wrappers;
}

TEST(vOPCBindingTest, WithoutTheLibraryEveryWrapperRaisesButThree) {
    // The test makes sense only while no library is loaded, so it stops here otherwise.
    ASSERT_TRUE(OPCLibraryMissing());  // no Linux build of the library exists
    for (const auto& [name, call] : CheckedWrappers()) EXPECT_EQ(ErrorOf(call), "Varnex OPC DLL Not Found.") << name;
    // These three must work without the library: the first answers false, the second does nothing
    // and the third returns an empty text.
    EXPECT_FALSE(ManagerCreated());
    EXPECT_EQ(ErrorOf([] { ManagerDestroyed(); }), "");
    EXPECT_EQ(OPCLastError(), "");
}

TEST(vOPCBindingTest, AMissingFunctionIsNamed) {
    TvOPCFunctionTable table = testing::TFakeOPCLibrary::Table();
    // Clearing two entries gives a library that is present but incomplete. The check for the
    // library passes, and the failure shows up at the single function.
    table.GroupSetUpdateRate = nullptr;
    table.ManagerCreated = nullptr;
    // The changed table is in force from here to the end of the test, so it has to be complete
    // before this line.
    const testing::TFakeOPCScope scope(table);
    EXPECT_FALSE(OPCLibraryMissing());
    EXPECT_EQ(ErrorOf([] { GroupSetUpdateRate(1, 100); }),
              "Function \"GroupSetUpdateRate\" not found in \"vIZO2.dll\".");
    // A missing ManagerCreated is answered with false and raises nothing, unlike the wrapper
    // above.
    EXPECT_FALSE(ManagerCreated());
}

TEST(vOPCBindingTest, ArgumentsAndResultsPassThrough) {
    testing::TFakeOPCScope scope;
    // The values differ from those used elsewhere in this file, so a swapped or dropped argument
    // shows in the fake's record, which is found by the returned handle.
    const std::int32_t handle = SignalAdd("Local", "Server.1", "Tag.A", "Group", 250, true, 8, nullptr);
    const testing::TFakeOPCSignal& signal = scope.Library().Signals.at(handle);
    EXPECT_EQ(signal.Server, "Server.1");
    EXPECT_EQ(signal.Item, "Tag.A");
    EXPECT_EQ(signal.UpdateRate, 250);
    EXPECT_TRUE(signal.Suspended);
    EXPECT_EQ(signal.DataType, 8);
    EXPECT_TRUE(SignalGetActive(handle));
    SignalSendData(handle, 1.5);
    EXPECT_EQ(scope.Library().Signals.at(handle).Sent, std::vector<QVariant>{1.5});
    scope.Library().Connections = {"A", "B"};
    EXPECT_EQ(ServerConnectionGetCount(), 2);
    // The index counts from 0, so 1 is the second connection.
    EXPECT_EQ(ServerConnectionGetName(1), "B");
}

TEST(vOPCBindingTest, TheLibrarysErrorTextBecomesTheMessage) {
    testing::TFakeOPCScope scope;
    // The text is reported once: the first call raises it and the next one passes.
    scope.Library().PendingError = "Server busy";
    EXPECT_EQ(ErrorOf([] { CloseAllServerConnections(); }), "Server busy");
    EXPECT_EQ(ErrorOf([] { CloseAllServerConnections(); }), "");
    scope.Library().PendingError = "Refused";
    // ManagerCreated does not raise for a missing library, but an error the library itself reports
    // still comes through.
    EXPECT_EQ(ErrorOf([] { ManagerCreated(); }), "Refused");
}

}  // namespace
}  // namespace qv8::plot
