#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <unistd.h>

#include "protocol/Scales.h"

#if defined(__SANITIZE_ADDRESS__)
#define QV8_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV8_LEAK_CHECKED 1
#endif
#endif
#ifdef QV8_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace qv8 {
namespace {

struct HzCase {
    double hz;
    int index;
};
struct DbCase {
    double db;
    int index;
};
struct QCase {
    double q;
    int position;
};

constexpr HzCase kHzCases[] = {{1000.0, 170}, {20000.0, 300}, {20.0, 1}, {1414.2, 185}};
// 0.3 dB is 0.29999... as a double; its exact product with 10 lies below 3.
constexpr DbCase kDbCases[] = {{0.05, 120}, {-1.25, 108}, {3.0, 150}, {0.3, 122}};
constexpr QCase kQCases[] = {{2.0, 28}, {10.0, 56}, {1.0, 16}, {0.4, 0}, {128.0, 100}, {0.71, 10}};

void ExpectDocumentedConversions() {
    for (const auto& c : kHzCases) EXPECT_EQ(HzToFreqIndex(c.hz), c.index) << c.hz << " Hz";
    for (const auto& c : kDbCases) EXPECT_EQ(DbToGainIndex(c.db), c.index) << c.db << " dB";
    for (const auto& c : kQCases) EXPECT_EQ(QToQPosition(c.q), c.position) << "Q " << c.q;
    EXPECT_DOUBLE_EQ(QPositionToQ(16), 1.01);
}

void ExpectFrequencyAndQRoundTrips() {
    for (int i = 0; i <= kFreqIndexMax; ++i) EXPECT_EQ(HzToFreqIndex(FreqIndexToHz(i)), i) << "frequency index " << i;
    for (int p = 0; p <= kQPositionMax; ++p) EXPECT_EQ(QToQPosition(QPositionToQ(p)), p) << "Q position " << p;
}

TEST(Scales, DocumentedConversionsHold) { ExpectDocumentedConversions(); }

TEST(Scales, EveryFrequencyIndexAndQPositionRoundTrips) { ExpectFrequencyAndQRoundTrips(); }

TEST(FrequencyScale, OneThirtiethOctaveStepsAroundOneKilohertz) {
    EXPECT_DOUBLE_EQ(FreqIndexToHz(170), 1000.0);
    EXPECT_NEAR(FreqIndexToHz(140), 500.0, 1e-9);
    EXPECT_NEAR(FreqIndexToHz(200), 2000.0, 1e-9);
    EXPECT_NEAR(FreqIndexToHz(0), 19.69, 0.005);
    EXPECT_NEAR(FreqIndexToHz(300), 20159.0, 0.5);
}

TEST(FrequencyScale, OnlyAFractionAboveOneHalfRoundsUp) {
    // Hz for an exact fractional index f: the index is f truncated, plus one
    // only when the fraction is above 0.5; exactly 0.5 stays down.
    const auto hzAt = [](double index) { return 1000.0 * std::pow(kFreqRatio, index - kFreqIndex1kHz); };
    EXPECT_EQ(HzToFreqIndex(hzAt(170.49)), 170);
    EXPECT_EQ(HzToFreqIndex(hzAt(170.51)), 171);
    EXPECT_EQ(HzToFreqIndex(hzAt(170.5)), 170);
    EXPECT_EQ(HzToFreqIndex(hzAt(200.5)), 200);
    EXPECT_EQ(HzToFreqIndex(hzAt(169.6)), 170);
}

TEST(FrequencyScale, IsNotClampedToTheEditorsRange) {
    EXPECT_LT(HzToFreqIndex(10.0), 0);
    EXPECT_GT(HzToFreqIndex(40000.0), kFreqIndexMax);
}

TEST(GainScale, IndexToDbInTenthsAroundIndex120) {
    EXPECT_EQ(GainIndexToDb(120), 0.0L);
    EXPECT_NEAR(static_cast<double>(GainIndexToDb(0)), -12.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(GainIndexToDb(240)), 12.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(GainIndexToDb(135)), 1.5, 1e-12);
}

TEST(GainScale, DbToIndexTruncatesTowardZero) {
    EXPECT_EQ(DbToGainIndex(0.19), 121);
    EXPECT_EQ(DbToGainIndex(-0.19), 119);
    EXPECT_EQ(DbToGainIndex(-0.05), 120);
    EXPECT_EQ(DbToGainIndex(12.0), 240);
    EXPECT_EQ(DbToGainIndex(-12.0), 0);
}

// Every index survives index -> dB -> index, while typed values just short of
// a step (0.3 dB is stored as 0.29999...) still truncate down.
TEST(GainScale, EveryIndexRoundTrips) {
    for (int i = 0; i <= kGainIndexMax; ++i) {
        EXPECT_EQ(DbToGainIndex(GainIndexToDb(i)), i) << "gain index " << i;
    }
    EXPECT_EQ(DbToGainIndex(0.3), 122);
    EXPECT_EQ(DbToGainIndex(GainIndexToDb(123)), 123);
}

TEST(QScale, FormulaAndDisplayTableDifferAtPosition16) {
    EXPECT_DOUBLE_EQ(QPositionToQ(0), 0.4);
    EXPECT_DOUBLE_EQ(QPositionToQ(100), 128.0);
    EXPECT_DOUBLE_EQ(QPositionToQ(16), 1.01);
}

TEST(QScale, PositionToQUsesOnlyTheLowByte) {
    EXPECT_DOUBLE_EQ(QPositionToQ(256 + 16), QPositionToQ(16));
    EXPECT_DOUBLE_EQ(QPositionToQ(-256 + 50), QPositionToQ(50));
}

TEST(QScale, QToPositionRoundsToTheNearestStep) {
    // v = ln(128/Q)/ln(1.0596) just below 71.5 gives 71 (position 29), just above 72 (position 28).
    const double qAtHalf = 128.0 / std::pow(1.0596, 71.5);
    EXPECT_EQ(QToQPosition(qAtHalf * (1 + 1e-12)), 29);
    EXPECT_EQ(QToQPosition(qAtHalf * (1 - 1e-12)), 28);
}

// Arguments a caller should never pass must still give a defined answer.
TEST(Scales, DegenerateArgumentsGiveDefinedResults) {
    EXPECT_LT(HzToFreqIndex(0.0), 0);
    EXPECT_EQ(HzToFreqIndex(-1.0), 0);
    EXPECT_GT(HzToFreqIndex(1e308), kFreqIndexMax);
    EXPECT_LT(QToQPosition(0.0), 0);
    EXPECT_LT(QToQPosition(1e-320), 0);
    EXPECT_GT(DbToGainIndex(1e300), kGainIndexMax);
    EXPECT_LT(DbToGainIndex(-1e300), 0);
}

// Runs a test under a locale whose decimal separator is a comma. If no such
// locale is installed it generates de_DE.UTF-8 into a private folder; if that
// is impossible too the test is skipped with the reason.
class ScalesInDecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Activate()) GenerateAndActivate();
        if (FName.empty()) {
            GTEST_SKIP() << "no decimal-comma locale (de_DE.UTF-8) installed, and localedef could not generate one";
        }
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        if (!FGenerated.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(FGenerated, ignored);
        }
    }

private:
    // glibc's newlocale keeps the LOCPATH search list it builds, which the
    // leak checker would blame on this test.
    static std::locale LoadLocale(const char* name) {
#ifdef QV8_LEAK_CHECKED
        __lsan_disable();
#endif
        std::locale locale(name);
#ifdef QV8_LEAK_CHECKED
        __lsan_enable();
#endif
        return locale;
    }

    bool Activate() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) == nullptr) continue;
            std::locale::global(LoadLocale(name));
            FName = name;
            return true;
        }
        return false;
    }

    void GenerateAndActivate() {
        FGenerated = std::filesystem::temp_directory_path() / ("qv8-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(FGenerated);
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (FGenerated / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        setenv("LOCPATH", FGenerated.c_str(), 1);
        Activate();
    }

    std::string FName;
    std::filesystem::path FGenerated;
};

TEST_F(ScalesInDecimalCommaLocale, ConversionsGiveTheSameResults) {
    ExpectDocumentedConversions();
    ExpectFrequencyAndQRoundTrips();
}

}  // namespace
}  // namespace qv8
