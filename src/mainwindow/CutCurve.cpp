#include "mainwindow/CutCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "controls/Plot.h"

namespace qv8::CutCurve {

namespace {

constexpr int kFlatCode = 10;
constexpr double kFlatHz = 1000.0;
constexpr double kUnusedQ = 0.05;
constexpr double kLowestHz = 1.0;
constexpr double kHighestHz = 0.45 * kSampleRate;

// One order of Butterworth or Bessel: an optional first-order section and up
// to four second-order ones (zero where absent), in section order.
struct SectionTable {
    float firstOrder;                       // c0, 0 when the order has none
    std::array<float, 4> damping;           // second-order c0, 0 when absent
    std::array<float, 4> besselSecond;      // second-order c1 of the Bessel pairs
};

struct Codes {
    int first;   // first-order section
    int butter;  // Butterworth second order
    int bessel;  // Bessel second order
};

Codes CodesOf(int kind) { return kind == kLowCut ? Codes{14, 15, 16} : Codes{11, 12, 13}; }

// Slope values 2 to 9 that are Butterworth or Bessel (1, 5 and 10 are not).
bool IsBessel(int slope) { return slope == 2 || slope == 4 || slope == 7 || slope == 9; }

SectionTable TableOf(int slope) {
    switch (slope) {
        case 2: return {1.0F, {0, 0, 0, 0}, {0, 0, 0, 0}};
        case 3: return {0, {1.4142F, 0, 0, 0}, {0, 0, 0, 0}};
        case 4: return {0, {1.3617F, 0, 0, 0}, {0.618F, 0, 0, 0}};
        case 6: return {1.0F, {1.0F, 0, 0, 0}, {0, 0, 0, 0}};
        case 7: return {0.756F, {0.9996F, 0, 0, 0}, {0.4772F, 0, 0, 0}};
        case 8: return {0, {0.7654F, 1.8478F, 0, 0}, {0, 0, 0, 0}};
        case 9: return {0, {1.3397F, 0.7743F, 0, 0}, {0.4889F, 0.389F, 0, 0}};
        default: return {0, {0, 0, 0, 0}, {0, 0, 0, 0}};
    }
}

void SetFlat(PlotFilter& f) { f.SetSection(0, kFlatHz, kUnusedQ, kFlatCode, 0, 0); }

void CopySettings(PlotFilter& total, const PlotFilter& like, double hz) {
    total.SetSection(0, hz, kUnusedQ, like.Type, like.C0, like.C1);
}

// total's response becomes the point-by-point sum of the five sections.
void SumSections(Plot& plot, PlotFilter& total, int firstSection) {
    total.Response.fill(0.0);
    double* sum = total.Response.MutableData();
    for (int s = 0; s < 5; ++s) {
        const double* response = plot.Filter(firstSection + s)->Response.data();
        for (int i = 0; i < kResponsePoints; ++i) sum[i] += response[i];
    }
}

void ButterworthOrBessel(Plot& plot, PlotFilter& total, int kind, int slope, double hz, int firstSection) {
    const Codes codes = CodesOf(kind);
    const SectionTable table = TableOf(slope);
    const bool bessel = IsBessel(slope);
    PlotFilter* last = nullptr;
    PlotFilter& s0 = *plot.Filter(firstSection);
    if (table.firstOrder != 0) {
        s0.SetSection(0, hz, kUnusedQ, codes.first, table.firstOrder, 0);
        last = &s0;
    } else {
        SetFlat(s0);
    }
    for (int k = 0; k < 4; ++k) {
        PlotFilter& section = *plot.Filter(firstSection + 1 + k);
        if (table.damping[static_cast<std::size_t>(k)] == 0) {
            SetFlat(section);
            continue;
        }
        section.SetSection(0, hz, kUnusedQ, bessel ? codes.bessel : codes.butter, table.damping[static_cast<std::size_t>(k)],
                           bessel ? table.besselSecond[static_cast<std::size_t>(k)] : 0.0F);
        last = &section;
    }
    if (last != nullptr) CopySettings(total, *last, hz);
    SumSections(plot, total, firstSection);
}

void LinkwitzRiley(Plot& plot, PlotFilter& total, int kind, int slope, double hz, int firstSection) {
    const Codes codes = CodesOf(kind);
    for (int k = 0; k < 2; ++k) {
        PlotFilter& section = *plot.Filter(firstSection + k);
        if (slope == 5) section.SetSection(0, hz, kUnusedQ, codes.first, 1.0F, 0);
        else section.SetSection(0, hz, kUnusedQ, codes.butter, 1.4142F, 0);
    }
    SetFlat(*plot.Filter(firstSection + 2));
    SetFlat(*plot.Filter(firstSection + 3));
    // The fifth section is left alone: every other slope writes it flat and
    // it starts flat, so it adds nothing here.
    CopySettings(total, *plot.Filter(firstSection + 1), hz);
    SumSections(plot, total, firstSection);
}

}  // namespace

void Compute(Plot& plot, int kind, int slope, double hz, int base) {
    // A corner outside the grid (0, a number that is none, or past the
    // Nyquist frequency) would give a curve of infinities; it is held in.
    if (!std::isfinite(hz) || hz <= 0) hz = kFlatHz;
    hz = std::clamp(hz, kLowestHz, kHighestHz);
    const int totalSlot = kind == kLowCut ? base : base + 1;
    const int firstSection = base + 3;
    PlotFilter* total = plot.Filter(totalSlot);
    if (total == nullptr || plot.Filter(firstSection + 4) == nullptr) return;
    if (slope == 1) {
        total->SetSection(0, hz, kUnusedQ, CodesOf(kind).first, 1.0F, 0);
    } else if (slope == 5 || slope == 10) {
        LinkwitzRiley(plot, *total, kind, slope, hz, firstSection);
    } else if (slope >= 2 && slope <= 9) {
        ButterworthOrBessel(plot, *total, kind, slope, hz, firstSection);
    } else {
        // Bypassed, or a slope no slope box item names: flat, keeping the
        // corner so that the handle sits at it.
        total->SetSection(0, hz, kUnusedQ, kFlatCode, 0, 0);
    }
    plot.DrawHandle(totalSlot, 0.0F, kind == kLowCut ? 3 : 2);
}

}  // namespace qv8::CutCurve
