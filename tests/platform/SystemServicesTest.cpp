/*
 * Checks the defaults of the system services and their replacement through a scoped override.
 * ThemeServices, SystemServices and Beep answer from the innermost override alive, and when it
 * ends the one before it takes over again.
 */
#include <gtest/gtest.h>

#include "qv8/platform/SystemServices.h"

namespace qv8 {
namespace {

// Its theme and version answers differ from the defaults, so a test can tell which object replied.
class TRecordingServices : public TSystemServices {
public:
    bool ThemesEnabled() const override { return true; }
    TOSVersion OSVersion() const override { return {TPlatformId::VER_PLATFORM_WIN32_NT, 5, 1, 2600}; }
    void Beep() const override { ++FBeeps; }
    // Mutable because Beep is const.
    mutable int FBeeps = 0;
};

TEST(ThemeAndVersionServices, AnswerNoVisualStylesAndWindowsNt61) {
    EXPECT_FALSE(ThemeServices().ThemesEnabled());
    EXPECT_FALSE(ThemeServices().ThemesAvailable());
    const TOSVersion version = SystemServices().OSVersion();
    EXPECT_EQ(version.Platform, TPlatformId::VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(version.Major, 6);
    EXPECT_EQ(version.Minor, 1);
    EXPECT_EQ(version.Build, 7601);
}

TEST(ThemeAndVersionServices, AnOverrideAnswersForItsLifetimeAndTakesTheBeeps) {
    TRecordingServices themed;
    {
        const TSystemServicesOverride use(themed);
        EXPECT_TRUE(ThemeServices().ThemesEnabled());
        EXPECT_EQ(SystemServices().OSVersion().Minor, 1);
        EXPECT_EQ(SystemServices().OSVersion().Major, 5);
        Beep();
        Beep();
        {
            const TSystemServices plain;
            // Overrides nest: leaving this scope brings back themed, not the defaults. Each
            // services object is declared before its override and so outlives it.
            const TSystemServicesOverride nested(plain);
            EXPECT_FALSE(ThemeServices().ThemesEnabled());
        }
        EXPECT_TRUE(ThemeServices().ThemesEnabled());
    }
    EXPECT_EQ(themed.FBeeps, 2);
    EXPECT_FALSE(ThemeServices().ThemesEnabled());
    EXPECT_EQ(SystemServices().OSVersion(), TSystemServices::kOSVersion);
}

}  // namespace
}  // namespace qv8
