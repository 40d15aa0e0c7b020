// The panel combo box beside a plain QComboBox, both driven by the same
// random sequences of a program's calls and a user's keys, wheel, clicks
// and typing: after every step the two stand alike, once the QComboBox is
// brought where the panel box's own rules (TPanelBoxRules, the one list of
// them) put it. A sequence that sets them apart is cut down to the fewest
// steps that still do, and printed as code with the command that replays
// it; one that crashes or hangs names itself as it goes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ComboCalls.h"
#include "ComboSide.h"
#include "PanelBoxRules.h"
#include "SequenceCrashNote.h"

namespace qv8 {
namespace {

void Append(const THeard& heard, THeard& to) { to.insert(to.end(), heard.begin(), heard.end()); }

// The first step after which the two boxes stand apart.
struct TDifference {
    std::size_t Step = 0;
    // The calls made, up to those of that step, and how many are its own.
    std::vector<std::string> Calls;
    std::size_t StepCalls = 0;
    TComboState Expected;
    TComboState Actual;
};

// Runs steps of a sequence on a fresh QComboBox and a fresh panel box.
class TSideBySideRun {
public:
    explicit TSideBySideRun(const TSequence& sequence)
        : FSequence(sequence),
          FPlain(false, sequence.Style),
          FPanel(true, sequence.Style),
          FRules(sequence.Style == TBoxStyle::csOwnerDrawFixed || sequence.Style == TBoxStyle::csOwnerDrawVariable) {}
    // A sequence may have given the application another widget style.
    ~TSideBySideRun() { QApplication::setStyle(FStyleBefore); }
    TSideBySideRun(const TSideBySideRun&) = delete;
    TSideBySideRun& operator=(const TSideBySideRun&) = delete;

    std::optional<TDifference> Run(const std::vector<TStep>& steps) {
        TSequenceCrashNote::StartRun();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const bool whole = steps.size() == FSequence.Steps.size();
            TSequenceCrashNote::Step(static_cast<int>(i + 1), whole ? "the sequence" : "a shorter sequence");
            const std::size_t callsBefore = FCalls.size();
            const auto [expected, actual] = Take(steps[i]);
            if (expected == actual) continue;
            return TDifference{i, FCalls, FCalls.size() - callsBefore, expected, actual};
        }
        return std::nullopt;
    }

private:
    struct TStates {
        TComboState Expected;
        TComboState Actual;
    };

    // The step's calls go to the QComboBox, then to the panel box: a user's
    // step keeps the focus in its box until its last call takes it away.
    TStates Take(const TStep& step) {
        const std::vector<TComboCall> calls = CallsOf(step, FSequence, FPlain);
        THeard expectedHeard;
        // Where the QComboBox stood before each call, where it repeated no
        // selection in it.
        std::vector<std::optional<TPanelBoxRules::TBefore>> qtRepeatedNoSelection;
        for (const TComboCall& call : calls) {
            FCalls.push_back(call.Describe());
            TSequenceCrashNote::Call(FCalls.back());
            const TCallEffect effect = call.Effect();
            FRules.Note(FPlain.Box());
            FPlain.Heard().clear();
            call.ApplyTo(FPlain);
            TComboSide::Settle();
            const bool repeated =
                TPanelBoxRules::KeepOnlySelectionChanges(FRules.Before(), FPlain.Box(), FPlain.Heard());
            qtRepeatedNoSelection.push_back(repeated ? std::optional(FRules.Before()) : std::nullopt);
            FRules.Apply(FPlain.Box(), effect, FPlain.Heard(), call.Text);
            TPanelBoxRules::TakeOutUncompared(effect, FPlain.Heard());
            Append(FPlain.Heard(), expectedHeard);
        }
        THeard heard;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            FPanel.Heard().clear();
            calls[i].ApplyTo(FPanel);
            TComboSide::Settle();
            if (const auto& before = qtRepeatedNoSelection[i])
                TPanelBoxRules::KeepOnlySelectionChanges(*before, FPanel.Box(), FPanel.Heard());
            TPanelBoxRules::TakeOutUncompared(calls[i].Effect(), FPanel.Heard());
            Append(FPanel.Heard(), heard);
        }
        TStates states{FPlain.State(), FPanel.State()};
        states.Expected.Heard = std::move(expectedHeard);
        states.Actual.Heard = std::move(heard);
        return states;
    }

    const TSequence& FSequence;
    TComboSide FPlain;
    TComboSide FPanel;
    TPanelBoxRules FRules;
    std::vector<std::string> FCalls;
    const QString FStyleBefore = QApplication::style()->name();
};

std::optional<TDifference> RunSideBySide(const TSequence& sequence, const std::vector<TStep>& steps) {
    return TSideBySideRun(sequence).Run(steps);
}

// Drops steps while the boxes still end apart, in halves first and then
// one at a time, each try replayed on fresh boxes; the steps after the
// difference go at once.
class TSequenceShrinker {
public:
    explicit TSequenceShrinker(const TSequence& sequence) : FSequence(sequence) {}

    std::vector<TStep> Shrink(std::vector<TStep> steps, const TDifference& difference) const {
        steps.resize(difference.Step + 1);
        for (std::size_t chunk = steps.size() / 2; chunk > 0; chunk /= 2) {
            std::size_t start = 0;
            while (start < steps.size()) {
                if (!TryDropping(steps, start, chunk)) start += chunk;
            }
        }
        return steps;
    }

private:
    bool TryDropping(std::vector<TStep>& steps, std::size_t start, std::size_t count) const {
        std::vector<TStep> fewer(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
        const std::size_t end = std::min(steps.size(), start + count);
        fewer.insert(fewer.end(), steps.begin() + static_cast<std::ptrdiff_t>(end), steps.end());
        if (fewer.empty()) return false;
        const std::optional<TDifference> difference = RunSideBySide(FSequence, fewer);
        if (!difference) return false;
        fewer.resize(difference->Step + 1);
        steps = std::move(fewer);
        return true;
    }

    const TSequence& FSequence;
};

std::string DescribeBox(const TSequence& sequence) {
    return std::string(IsEditableStyle(sequence.Style) ? "editable (" : "list-only (") + StyleName(sequence.Style) +
           "; QComboBox::setEditable(" + (IsEditableStyle(sequence.Style) ? "true" : "false") +
           "), DropDownCount 3 (QComboBox::setMaxVisibleItems(3)), in a window of its own, shown and active";
}

std::string DescribeDifference(const TSequence& sequence, const TDifference& difference) {
    std::string described = "seed " + std::to_string(sequence.Seed) + " (sequences that start with " +
                            ModelClassName(sequence.List) + "), the box " + DescribeBox(sequence) +
                            ":\nthe shortest sequence of its " + std::to_string(sequence.Steps.size()) +
                            " steps that sets the boxes apart, " + std::to_string(difference.Step + 1) +
                            " steps (ownModel is box.model(); expected is where a QComboBox given the same calls "
                            "ends under the panel box's rules):\n";
    for (const std::string& call : difference.Calls) described += "    " + call + '\n';
    described += "after the last " + std::to_string(difference.StepCalls) + " call(s):\n";
    described += "    expected:  " + difference.Expected.Describe() + '\n';
    described += "    panel box: " + difference.Actual.Describe() + '\n';
    return described;
}

// The offscreen platform says, at every list opened, that it neither raises
// windows nor grabs the keyboard: a thousand lines that would bury a
// failure's report.
class TQuietOffscreenPlatform {
public:
    TQuietOffscreenPlatform() { FPrevious = qInstallMessageHandler(&Filter); }
    ~TQuietOffscreenPlatform() { qInstallMessageHandler(FPrevious); }
    TQuietOffscreenPlatform(const TQuietOffscreenPlatform&) = delete;
    TQuietOffscreenPlatform& operator=(const TQuietOffscreenPlatform&) = delete;

private:
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support"))) return;
        if (FPrevious != nullptr)
            FPrevious(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    static inline QtMessageHandler FPrevious = nullptr;
};

// A case: the list a box starts with, in a box style; each case has a
// range of seeds of its own, so that a seed names one sequence.
struct TDifferentialCase {
    std::string Name;
    TListKind List;
    TBoxStyle Style;
    std::uint32_t FirstSeed;
};

void PrintTo(const TDifferentialCase& tested, std::ostream* out) { *out << tested.Name; }

// Fifteen sequences a case, each of 20 to 40 steps; a longer run by hand
// sets QV8_COMBO_SEQUENCES to another count.
std::optional<int> SequencesAsked() {
    bool given = false;
    const int count = qEnvironmentVariableIntValue("QV8_COMBO_SEQUENCES", &given);
    return given && count > 0 ? std::optional(count) : std::nullopt;
}

int SequencesPerCase() {
    constexpr int kSequencesPerCase = 15;
    return SequencesAsked().value_or(kSequencesPerCase);
}

// A case at its own count runs under CTest, which stops it after its
// time-out without a word: its alarm comes first, with this much to spare.
std::optional<unsigned> CaseSecondsAllowed() {
    constexpr unsigned kSecondsToSpare = 20;
    if (SequencesAsked()) return std::nullopt;
    return QV8_TEST_TIMEOUT_SECONDS - kSecondsToSpare;
}

// QV8_COMBO_SEED=<case>:<seed> runs that one sequence alone.
struct TReplay {
    std::string Case;
    std::uint32_t Seed = 0;
};

std::optional<TReplay> AskedReplay() {
    const QString asked = qEnvironmentVariable("QV8_COMBO_SEED");
    const qsizetype colon = asked.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    bool number = false;
    const std::uint32_t seed = asked.mid(colon + 1).toUInt(&number);
    if (!number) return std::nullopt;
    return TReplay{asked.left(colon).toStdString(), seed};
}

const char* const kSuiteName = "PanelComboBoxBesideQComboBox";
const char* const kTestName = "EndsAsTheQComboBoxAndItsRulesAfterEveryStep";

std::string ReplayCommand(const std::string& caseName, std::uint32_t seed) {
    return "QV8_COMBO_SEED=" + caseName + ':' + std::to_string(seed) + " QT_QPA_PLATFORM=offscreen " +
           QCoreApplication::applicationFilePath().toStdString() + " --gtest_filter='" + kSuiteName + '.' +
           kTestName + '/' + caseName + "'";
}

class PanelComboBoxBesideQComboBox : public testing::TestWithParam<TDifferentialCase> {
protected:
    // Named before it runs, for a crash or a hang to print.
    void NoteSequence(std::uint32_t seed) const {
        const std::string& name = GetParam().Name;
        TSequenceCrashNote::Begin(name + " seed " + std::to_string(seed), ReplayCommand(name, seed));
    }

    // The difference a sequence shows, shrunk and described; nothing where
    // the boxes stay alike.
    std::optional<std::string> RunSequence(std::uint32_t seed) const {
        const TSequence sequence = RandomSequence(seed, GetParam().List, GetParam().Style);
        NoteSequence(seed);
        std::optional<std::string> described;
        if (const std::optional<TDifference> difference = RunSideBySide(sequence, sequence.Steps)) {
            const std::vector<TStep> shortest = TSequenceShrinker(sequence).Shrink(sequence.Steps, *difference);
            const std::optional<TDifference> shown = RunSideBySide(sequence, shortest);
            described = DescribeDifference(sequence, shown ? *shown : *difference) +
                        "replay: " + ReplayCommand(GetParam().Name, seed) + '\n';
        }
        TSequenceCrashNote::End();
        return described;
    }
};

// The first sequence that sets the boxes apart is shown shrunk; the seeds
// of the others that do are listed.
TEST_P(PanelComboBoxBesideQComboBox, EndsAsTheQComboBoxAndItsRulesAfterEveryStep) {
    const TQuietOffscreenPlatform quiet;
    TSequenceCrashNote::BeginCase(CaseSecondsAllowed());
    if (const std::optional<TReplay> replay = AskedReplay()) {
        if (replay->Case != GetParam().Name) GTEST_SKIP() << "QV8_COMBO_SEED replays another case";
        if (const std::optional<std::string> difference = RunSequence(replay->Seed)) ADD_FAILURE() << *difference;
        return;
    }
    std::optional<std::string> firstDifference;
    std::vector<std::uint32_t> otherSeeds;
    const int sequences = SequencesPerCase();
    for (int i = 0; i < sequences; ++i) {
        const std::uint32_t seed = GetParam().FirstSeed + static_cast<std::uint32_t>(i);
        if (firstDifference) {
            const TSequence sequence = RandomSequence(seed, GetParam().List, GetParam().Style);
            NoteSequence(seed);
            if (RunSideBySide(sequence, sequence.Steps)) otherSeeds.push_back(seed);
            TSequenceCrashNote::End();
            continue;
        }
        firstDifference = RunSequence(seed);
    }
    if (!firstDifference) return;
    std::string others;
    for (const std::uint32_t seed : otherSeeds) others += ' ' + std::to_string(seed);
    ADD_FAILURE() << *firstDifference << "other sequences that set the boxes apart (" << otherSeeds.size() << " of "
                  << sequences << "), by seed:" << (others.empty() ? " none" : others);
}

struct TListCase {
    const char* Name;
    TListKind List;
};

constexpr TListCase kListCases[] = {
    {"TheBoxsOwnList", TListKind::BoxOwn},
    {"AStringListModel", TListKind::Strings},
    {"AStandardItemModel", TListKind::Standard},
    {"ASortingProxyOfAStringList", TListKind::SortedStrings},
    {"ASortingProxyOfAStandardModel", TListKind::SortedStandard},
};

constexpr TBoxStyle kBoxStyles[] = {TBoxStyle::csDropDown, TBoxStyle::csDropDownList, TBoxStyle::csOwnerDrawFixed,
                                    TBoxStyle::csOwnerDrawVariable};

// Each list in each box style, with a million seeds of its own.
std::vector<TDifferentialCase> DifferentialCases() {
    std::vector<TDifferentialCase> cases;
    std::uint32_t firstSeed = 1'000'000;
    for (const TListCase& list : kListCases) {
        for (const TBoxStyle style : kBoxStyles) {
            cases.push_back({std::string(list.Name) + "_" + StyleName(style), list.List, style, firstSeed});
            firstSeed += 1'000'000;
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, PanelComboBoxBesideQComboBox, testing::ValuesIn(DifferentialCases()),
                         [](const testing::TestParamInfo<TDifferentialCase>& tested) { return tested.param.Name; });

}  // namespace
}  // namespace qv8
