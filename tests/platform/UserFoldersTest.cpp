/*
 * Checks the paths that special folders resolve to, first with the environment variables set and
 * then with the XDG ones removed, under a temporary home from which most expected paths are built.
 */
#include <gtest/gtest.h>

#include "PlatformServicesTestSupport.h"
#include "qv8/platform/UserFolders.h"

namespace qv8 {
namespace {

TEST(SpecialFolders, FollowTheXdgVariables) {
    TTemporaryHome home;
    // The relative entry is passed over, so the first absolute one, /etc/common-config, is the
    // expected answer, and /etc/xdg after it is not used.
    home.Set("XDG_CONFIG_DIRS", "relative:/etc/common-config:/etc/xdg");
    QDir().mkpath(home.Path("tmp"));
    // Set with a trailing slash, which the expected path does not have.
    home.Set("TMPDIR", home.Path("tmp/"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::UserAppDataRoaming), home.Path("config"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::UserAppDataLocal), home.Path("data"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::UserDocuments), home.Path("Documents"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::CommonAppData), "/etc/common-config");
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::Temp), home.Path("tmp"));
}

TEST(SpecialFolders, FallBackToTheHomeFolderDefaults) {
    TTemporaryHome home;
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::UserAppDataRoaming), home.Path(".config"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::UserAppDataLocal), home.Path(".local/share"));
    EXPECT_EQ(SpecialFolderPath(TSpecialFolder::CommonAppData), "/etc/xdg");
}

}  // namespace
}  // namespace qv8
