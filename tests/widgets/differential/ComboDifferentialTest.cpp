// The panel combo box beside a plain QComboBox, both driven by the same
// random sequences of a program's calls: after every step the two stand
// alike, once the QComboBox is brought where the panel box's own rules
// (TPanelBoxRules, the one list of them) put it. A sequence that sets them
// apart is cut down to the fewest steps that still do, and printed as code.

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

namespace qv8 {
namespace {

// The signals that tell of the selection and the text, without the list's
// highlight: the highlight follows the selection wherever the box's rules
// leave it.
void KeepSelectionSignals(const THeard& heard, THeard& kept) {
    for (const std::string& signal : heard) {
        if (signal.rfind("highlighted", 0) != 0) kept.push_back(signal);
    }
}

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
        : FSequence(sequence), FPlain(false, sequence.Editable), FPanel(true, sequence.Editable) {}
    // A sequence may have given the application another widget style.
    ~TSideBySideRun() { QApplication::setStyle(FStyleBefore); }
    TSideBySideRun(const TSideBySideRun&) = delete;
    TSideBySideRun& operator=(const TSideBySideRun&) = delete;

    std::optional<TDifference> Run(const std::vector<TStep>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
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

    TStates Take(const TStep& step) {
        THeard expectedHeard;
        THeard heard;
        for (const TComboCall& call : CallsOf(step, FSequence, FPlain)) {
            FCalls.push_back(call.Describe());
            FRules.Note(FPlain.Box());
            FPlain.Heard().clear();
            call.ApplyTo(FPlain);
            FRules.Apply(FPlain.Box(), call.Effect(), FPlain.Heard());
            FRules.KeepOnlySelectionChanges(FPlain.Box(), FPlain.Heard());
            KeepSelectionSignals(FPlain.Heard(), expectedHeard);
            FPanel.Heard().clear();
            call.ApplyTo(FPanel);
            FRules.KeepOnlySelectionChanges(FPanel.Box(), FPanel.Heard());
            KeepSelectionSignals(FPanel.Heard(), heard);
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

std::string DescribeDifference(const TSequence& sequence, const TDifference& difference) {
    std::string described = "seed " + std::to_string(sequence.Seed) + " (sequences that start with " +
                            ModelClassName(sequence.List) + "), the box " +
                            (sequence.Editable ? "editable (csDropDown; QComboBox::setEditable(true))"
                                               : "list-only (csDropDownList; QComboBox::setEditable(false))") +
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

struct TDifferentialCase {
    const char* Name;
    TListKind List;
    std::uint32_t FirstSeed;
};

void PrintTo(const TDifferentialCase& tested, std::ostream* out) { *out << tested.Name; }

// Sixty sequences that start with each list a program gives the box, each
// of 20 to 40 steps, starting editable or list-only by the seed; a longer
// run by hand sets QV8_COMBO_SEQUENCES to another count.
int SequencesPerList() {
    constexpr int kSequencesPerList = 60;
    bool given = false;
    const int count = qEnvironmentVariableIntValue("QV8_COMBO_SEQUENCES", &given);
    return given && count > 0 ? count : kSequencesPerList;
}

class PanelComboBoxBesideQComboBox : public testing::TestWithParam<TDifferentialCase> {};

// The first sequence that sets the boxes apart is shown shrunk; the seeds
// of the others that do are listed.
TEST_P(PanelComboBoxBesideQComboBox, EndsAsTheQComboBoxAndItsRulesAfterEveryStep) {
    const TQuietOffscreenPlatform quiet;
    std::optional<std::string> firstDifference;
    std::vector<std::uint32_t> otherSeeds;
    const int sequences = SequencesPerList();
    for (int i = 0; i < sequences; ++i) {
        const TSequence sequence =
            RandomSequence(GetParam().FirstSeed + static_cast<std::uint32_t>(i), GetParam().List);
        const std::optional<TDifference> difference = RunSideBySide(sequence, sequence.Steps);
        if (!difference) continue;
        if (firstDifference) {
            otherSeeds.push_back(sequence.Seed);
            continue;
        }
        const std::vector<TStep> shortest = TSequenceShrinker(sequence).Shrink(sequence.Steps, *difference);
        const std::optional<TDifference> shown = RunSideBySide(sequence, shortest);
        firstDifference = DescribeDifference(sequence, shown ? *shown : *difference);
    }
    if (!firstDifference) return;
    std::string others;
    for (const std::uint32_t seed : otherSeeds) others += ' ' + std::to_string(seed);
    ADD_FAILURE() << *firstDifference << "other sequences that set the boxes apart (" << otherSeeds.size() << " of "
                  << sequences << "), by seed:" << (others.empty() ? " none" : others);
}

const TDifferentialCase kDifferentialCases[] = {
    {"TheBoxsOwnList", TListKind::BoxOwn, 1000},
    {"AStringListModel", TListKind::Strings, 2000},
    {"AStandardItemModel", TListKind::Standard, 3000},
    {"ASortingProxyOfAStringList", TListKind::SortedStrings, 4000},
    {"ASortingProxyOfAStandardModel", TListKind::SortedStandard, 5000},
};

INSTANTIATE_TEST_SUITE_P(, PanelComboBoxBesideQComboBox, testing::ValuesIn(kDifferentialCases),
                         [](const testing::TestParamInfo<TDifferentialCase>& tested) {
                             return std::string(tested.param.Name);
                         });

}  // namespace
}  // namespace qv8
