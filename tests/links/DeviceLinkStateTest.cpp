/*
 * Exercises the small decision objects behind a device link by calling them directly, with no
 * thread, timer or transport. The loops stand in for the clock: one call to Tick is one period, so
 * limits show up as tick counts. The watchdog, the unlock wait and the read error report keep
 * state between calls, and their tests reuse one object to prove that Reset, Submit or a good read
 * starts it afresh. The identity, lock and password checks keep no state and are compared with
 * fixed byte strings.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "links/DeviceIdentity.h"
#include "links/HidReadErrorReport.h"
#include "links/LinkWatchdog.h"

namespace qv8 {
namespace {

Bytes LinkStateText(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(LinkWatchdog, DropsASilentLinkOnTheTickAfterTheLimit) {
    for (int limit : {LinkWatchdog::kNormalLimit, LinkWatchdog::kLongLimit}) {
        LinkWatchdog watchdog;
        watchdog.SetLimit(limit);
        int dropTick = 0;
        // The loop ends at the first drop, and dropTick stays 0 if none comes within 20 ticks, so
        // a limit of 20 or more would fail here.
        for (int tick = 1; tick <= 20 && dropTick == 0; ++tick) {
            if (watchdog.Tick(true, true)) dropTick = tick;
        }
        EXPECT_EQ(dropTick, limit + 1) << "limit " << limit;
    }
}

TEST(LinkWatchdog, RepliesRestartTheCountAndOnlyLinkedSerialOrUsbIsWatched) {
    LinkWatchdog watchdog;
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(watchdog.Tick(true, true));
    // Five silent ticks have passed and the sixth would drop the link; after Reset five more pass
    // before the drop.
    watchdog.Reset();
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(watchdog.Tick(true, true));
    EXPECT_TRUE(watchdog.Tick(true, true));

    LinkWatchdog network;  // no serial or USB transport: not counted
    for (int tick = 0; tick < 30; ++tick) EXPECT_FALSE(network.Tick(false, true));
    EXPECT_EQ(network.Count(), 0);

    LinkWatchdog unlinked;  // counts, but drops nothing that is not linked
    for (int tick = 0; tick < 30; ++tick) EXPECT_FALSE(unlinked.Tick(true, false));
}

TEST(DeviceIdentity, ModelAndVersionDecideAndNameTheRelease) {
    struct Case {
        const char* text;
        IdentityCheck check;
        // Compared for rejected replies only; the 7 in the accepted rows is never checked.
        std::uint8_t release;
        std::string_view key;
    };
    // Only the start of the text counts, so anything after the version is ignored. A bare "QV-8"
    // has the right model and fails on the version, while "QV-" already fails on the model.
    const Case cases[] = {
        {"QV-8 V010", IdentityCheck::Accepted, 7, ""},
        {"QV-8 V010 extra", IdentityCheck::Accepted, 7, ""},
        {"QV-7 V010", IdentityCheck::WrongType, 7, "SID_INFO_ERROR_UNIT"},
        {"QV-8 V011", IdentityCheck::WrongVersion, 255, "SID_INFO_ERROR_VERSION"},
        {"QV-8", IdentityCheck::WrongVersion, 255, "SID_INFO_ERROR_VERSION"},
        {"QV-", IdentityCheck::WrongType, 7, "SID_INFO_ERROR_UNIT"},
        {"", IdentityCheck::WrongType, 7, "SID_INFO_ERROR_UNIT"},
    };
    for (const Case& c : cases) {
        const IdentityCheck check = CheckIdentity(LinkStateText(c.text));
        EXPECT_EQ(check, c.check) << c.text;
        EXPECT_EQ(IdentityErrorKey(check), c.key) << c.text;
        if (check != IdentityCheck::Accepted) {
            // The address passed in is 7: a wrong type gives it back, a wrong version gives 255
            // instead.
            EXPECT_EQ(ReleaseAddress(check, 7), c.release) << c.text;
        }
    }
}

TEST(DeviceIdentity, LockFlagIsByteFiveAndAShortReplyIsUnlocked) {
    EXPECT_TRUE(IsDeviceLocked(Bytes{0, 0, 0, 0, 0, 1}));
    // A flag of 0x80 locks just as 1 does, and bytes after it do not matter.
    EXPECT_TRUE(IsDeviceLocked(Bytes{0, 0, 0, 0, 0, 0x80, 9}));
    EXPECT_FALSE(IsDeviceLocked(Bytes{1, 1, 1, 1, 1, 0}));
    // Five bytes end at index 4, so there is no flag to read, and the ones before it must not be
    // taken for it.
    EXPECT_FALSE(IsDeviceLocked(Bytes{1, 1, 1, 1, 1}));
    EXPECT_FALSE(IsDeviceLocked(Bytes{}));
}

TEST(DeviceIdentity, PasswordsAreFourBytesPaddedWithZero) {
    EXPECT_EQ(PasswordBytes("8061"), (Password{'8', '0', '6', '1'}));
    EXPECT_EQ(PasswordBytes("12"), (Password{'1', '2', 0, 0}));
    EXPECT_EQ(PasswordBytes(""), (Password{0, 0, 0, 0}));
    EXPECT_EQ(PasswordBytes("123456"), (Password{'1', '2', '3', '4'}));
    // The four bytes are counted after conversion: three UTF-8 bytes become the two GBK bytes D6
    // D0, which leaves two zeros of padding.
    EXPECT_EQ(PasswordBytes("\xe4\xb8\xad"), (Password{0xD6, 0xD0, 0, 0}));  // one GBK character
    // Lock and unlock carry the same bytes for the same short text.
    const Password typed = PasswordBytes("AB");
    EXPECT_EQ(CM_MCS_SET_LOCK(1, typed).Payload(), (Bytes{'A', 'B', 0, 0}));
    EXPECT_EQ(CM_MCS_PASS_SUBMIT(1, 0, typed).Payload(), (Bytes{0, 'A', 'B', 0, 0}));
}

TEST(UnlockVerdictWait, VerdictsAndTheTimeOut) {
    using Step = UnlockVerdictWait::Step;
    UnlockVerdictWait wait;
    wait.Submit();
    wait.SetResult(UnlockVerdictWait::kRefused);
    EXPECT_EQ(wait.Tick(), Step::PasswordError);

    // Submit must clear the refusal left from the round before, or the old verdict would answer
    // the new password.
    wait.Submit();
    EXPECT_EQ(wait.Result(), UnlockVerdictWait::kPending);
    EXPECT_EQ(wait.Tick(), Step::KeepWaiting);
    wait.SetResult(UnlockVerdictWait::kAccepted);
    EXPECT_EQ(wait.Tick(), Step::Accepted);

    wait.Submit();
    int ticks = 0;
    Step step = Step::KeepWaiting;
    // The bound of 100 turns a wait that never times out into a failure instead of a hang.
    while (step == Step::KeepWaiting && ticks < 100) {
        step = wait.Tick();
        ++ticks;
    }
    EXPECT_EQ(step, Step::TimedOut);
    // Thirty ticks keep waiting and the 31st times out, counted from the latest Submit and not
    // from the ticks of earlier rounds.
    EXPECT_EQ(ticks, 31);

    wait.Submit();
    wait.SetResult(7);
    EXPECT_EQ(wait.Tick(), Step::Stay);
}

TEST(HidReadErrorReport, OneMessagePerEpisodeOfFailedReads) {
    HidReadErrorReport report;
    const auto first = report.OnReadError(EIO);
    // Must stop the test when empty, because the next lines dereference the optional.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rfind("READ ERROR: ", 0), 0u);
    EXPECT_GT(first->size(), std::string("READ ERROR: ").size()) << "the system's text follows";
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(report.OnReadError(EIO));
    report.OnReadSucceeded();
    // The good read closed the first episode, so this error is reported again and opens a second
    // one.
    EXPECT_TRUE(report.OnReadError(ENODEV));
    EXPECT_TRUE(report.InEpisode());
}

}  // namespace
}  // namespace qv8
