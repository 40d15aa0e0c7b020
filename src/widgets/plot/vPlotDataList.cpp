#include "widgets/plot/vPlotDataList.h"

#include <limits>

#include "platform/Exception.h"

namespace qv8::plot {
namespace {

constexpr int kMaxListBytes = std::numeric_limits<int>::max();

constexpr std::uint16_t kNullBit = 1 << 0;
constexpr std::uint16_t kEmptyBit = 1 << 1;
constexpr std::uint16_t kMarkerVisibleBit = 1 << 2;
constexpr int kMarkerStyleShift = 3;
constexpr std::uint16_t kMarkerStyleMask = 0xF << kMarkerStyleShift;

std::uint16_t WithBit(std::uint16_t flags, std::uint16_t bit, bool on) {
    return static_cast<std::uint16_t>(on ? flags | bit : flags & ~bit);
}

}  // namespace

// ---- TvPlotDataCustomList ----

TvPlotDataCustomList::TvPlotDataCustomList(int dataPointSize)
    : FDataPointSize(dataPointSize), FMaxDataPoints(kMaxListBytes / dataPointSize) {
    FStored.BarVisible = true;
}

TvPlotDataCustomList::~TvPlotDataCustomList() = default;

void TvPlotDataCustomList::ThrowIndexOutOfBounds() { throw Exception(QStringLiteral("Index out of Bounds")); }

bool TvPlotDataCustomList::GetEmpty(int) const { return false; }
bool TvPlotDataCustomList::GetNull(int) const { return false; }
double TvPlotDataCustomList::GetHigh(int) const { return 0; }
double TvPlotDataCustomList::GetLow(int) const { return 0; }
double TvPlotDataCustomList::GetOpen(int) const { return 0; }
double TvPlotDataCustomList::GetClose(int) const { return 0; }
void TvPlotDataCustomList::SetEmpty(int, bool) {}
void TvPlotDataCustomList::SetNull(int, bool) {}
void TvPlotDataCustomList::SetHigh(int, double) {}
void TvPlotDataCustomList::SetLow(int, double) {}
void TvPlotDataCustomList::SetOpen(int, double) {}
void TvPlotDataCustomList::SetClose(int, double) {}

void TvPlotDataCustomList::Grow() {
    int delta = 4;
    if (FCapacity > 64) delta = FCapacity / 4;
    else if (FCapacity > 8) delta = 16;
    // Near the maximum the last step is cut short rather than refused while
    // room remains.
    SetCapacity(FCapacity < FMaxDataPoints ? std::min(FCapacity + delta, FMaxDataPoints) : FCapacity + 1);
}

void TvPlotDataCustomList::SetCapacity(int newCapacity) {
    if (newCapacity > FMaxDataPoints || newCapacity < 0)
        throw Exception(QStringLiteral("Exceed Maximum List Size"));
    if (newCapacity == FCapacity) return;
    // The leading records are kept, so they must be the oldest points.
    Unwrap();
    Reallocate(newCapacity);
    FCapacity = newCapacity;
    if (FCount > newCapacity) FCount = newCapacity;
}

void TvPlotDataCustomList::Unwrap() {
    if (FTail == 0) return;
    RotateRecords(FTail);
    FTail = 0;
}

const char* TvPlotDataCustomList::DeleteSizeMessage() const { return "Delete size out of Range"; }

void TvPlotDataCustomList::DeletePoints(int size) {
    if (size < 0 || size >= FCount) throw Exception(QString::fromLatin1(DeleteSizeMessage()));
    // In logical order: the oldest points go, whether or not a ring has
    // wrapped.
    Unwrap();
    MoveRecords(0, size, FCount - size);
    FCount -= size;
    PointsDeleted(size);
}

void TvPlotDataCustomList::PointsDeleted(int) {}

void TvPlotDataCustomList::Clear() {
    FCount = 0;
    FTail = 0;
    if (!FRingBufferEnabled) SetCapacity(0);
}

void TvPlotDataCustomList::SetRingBufferSize(int value) {
    if (value > FMaxDataPoints) throw Exception(QStringLiteral("Exceed Maximum List Size"));
    if (value <= 0) {
        if (!FRingBufferEnabled) return;
        FRingBufferEnabled = false;
        if (FTail != 0) Clear();
        return;
    }
    FRingBufferEnabled = true;
    if (value == FCapacity) return;
    // A new size keeps the newest points in order (the points of a wrapped
    // ring are put back in order rather than dropped).
    Unwrap();
    if (value < FCount) DeletePoints(FCount - value);
    SetCapacity(value);
}

TvPlotDataCustomList::TPoint TvPlotDataCustomList::GetXYEmptyNull(int index) const {
    Slot(index);
    return {GetX(index), GetY(index), GetEmpty(index), GetNull(index)};
}

void TvPlotDataCustomList::ReadPoints(int first, int count, TPoint* out) const {
    for (int i = 0; i < count; ++i) out[i] = GetXYEmptyNull(first + i);
}

// ---- TvPlotDataNullList ----

TvPlotDataNullList::TvPlotDataNullList() : TvPlotDataCustomList(24) {}

void TvPlotDataNullList::Reallocate(int newCapacity) {
    FX.Reallocate(newCapacity);
    FY.Reallocate(newCapacity);
    if (FFlags.Allocated()) FFlags.Reallocate(newCapacity);
}

void TvPlotDataNullList::MoveRecords(int to, int from, int count) {
    FX.Move(to, from, count);
    FY.Move(to, from, count);
    FFlags.Move(to, from, count);
}

void TvPlotDataNullList::RotateRecords(int middle) {
    FX.Rotate(middle, FCount);
    FY.Rotate(middle, FCount);
    FFlags.Rotate(middle, FCount);
}

void TvPlotDataNullList::SetFlagsAt(int slot, std::uint16_t flags) {
    if (!FFlags.Allocated()) {
        if (flags == 0) return;
        FFlags.AllocateZeroed(FCapacity);
    }
    FFlags[slot] = flags;
}

void TvPlotDataNullList::ReadPoints(int first, int count, TPoint* out) const {
    if (count <= 0) return;
    Slot(first + count - 1);
    // At most two runs of slots: up to the end of the storage, then from its
    // start on a wrapped ring.
    int slot = Slot(first);
    while (count > 0) {
        const int run = std::min(count, FCount - slot);
        if (FFlags.Allocated()) {
            for (int i = 0; i < run; ++i, ++slot) {
                const std::uint16_t flags = FFlags[slot];
                out[i] = {FX[slot], FY[slot], (flags & kEmptyBit) != 0, (flags & kNullBit) != 0};
            }
        } else {
            for (int i = 0; i < run; ++i, ++slot) out[i] = {FX[slot], FY[slot], false, false};
        }
        out += run;
        count -= run;
        slot = 0;
    }
}

bool TvPlotDataNullList::PeekValues(int first, int count, const double*& x, const double*& y) const {
    // Flag words exist once any flag was set: Null or Empty may be among them.
    if (count <= 0 || FFlags.Allocated()) return false;
    Slot(first + count - 1);
    const int slot = Slot(first);
    if (count > FCount - slot) return false;  // wrapped on a ring
    x = &FX[slot];
    y = &FY[slot];
    return true;
}

bool TvPlotDataNullList::GetEmpty(int index) const { return (FlagsAt(Slot(index)) & kEmptyBit) != 0; }
bool TvPlotDataNullList::GetNull(int index) const { return (FlagsAt(Slot(index)) & kNullBit) != 0; }

void TvPlotDataNullList::SetEmpty(int index, bool value) {
    const int slot = Slot(index);
    SetFlagsAt(slot, WithBit(FlagsAt(slot), kEmptyBit, value));
}

void TvPlotDataNullList::SetNull(int index, bool value) {
    const int slot = Slot(index);
    SetFlagsAt(slot, WithBit(FlagsAt(slot), kNullBit, value));
}

bool TvPlotDataNullList::GetMarkerVisible(int index) const {
    return (FlagsAt(Slot(index)) & kMarkerVisibleBit) != 0;
}

TvPlotMarkerStyle TvPlotDataNullList::GetMarkerStyle(int index) const {
    return static_cast<TvPlotMarkerStyle>((FlagsAt(Slot(index)) & kMarkerStyleMask) >> kMarkerStyleShift);
}

void TvPlotDataNullList::SetMarkerVisible(int index, bool value) {
    const int slot = Slot(index);
    SetFlagsAt(slot, WithBit(FlagsAt(slot), kMarkerVisibleBit, value));
}

void TvPlotDataNullList::SetMarkerStyle(int index, TvPlotMarkerStyle value) {
    const int slot = Slot(index);
    SetFlagsAt(slot, static_cast<std::uint16_t>((FlagsAt(slot) & ~kMarkerStyleMask) |
                                                ((value & 0xF) << kMarkerStyleShift)));
}

int TvPlotDataNullList::Add(double x, double y, bool null, bool empty) {
    std::uint16_t flags = 0;
    flags = WithBit(flags, kNullBit, null);
    flags = WithBit(flags, kEmptyBit, empty);
    flags = WithBit(flags, kMarkerVisibleBit, FStored.MarkerVisible);
    flags = static_cast<std::uint16_t>(flags | ((FStored.MarkerStyle & 0xF) << kMarkerStyleShift));
    int index = 0;
    const int slot = NextSlot(index);  // may move the storage
    FX[slot] = x;
    FY[slot] = y;
    if (FFlags.Allocated()) FFlags[slot] = flags;
    else SetFlagsAt(slot, flags);
    return index;
}

// ---- TvPlotDataCompactList ----

TvPlotDataCompactList::TvPlotDataCompactList() : TvPlotDataListOf(8) {}

int TvPlotDataCompactList::Add(double x, double y, bool, bool) {
    return Store({static_cast<float>(x), static_cast<float>(y)});
}

// ---- TvPlotDataCompactIntervalList ----

TvPlotDataCompactIntervalList::TvPlotDataCompactIntervalList() : TvPlotDataListOf(4) {}

void TvPlotDataCompactIntervalList::SetX(int index, double value) {
    if (index != 0 || FCount < 1)
        throw Exception(QStringLiteral(
            "Data Style does not support setting individual X-Value with the exception of the first X-Value"));
    FFirstX = value;
}

void TvPlotDataCompactIntervalList::SetInterval(double value) {
    FInterval = value;
    FIntervalKnown = true;
}

int TvPlotDataCompactIntervalList::Add(double x, double y, bool, bool) {
    if (FCount == 0) {
        FFirstX = x;
    } else if (FCount == 1 && !FIntervalKnown) {
        SetInterval(x - FFirstX);
    }
    const int index = Store(static_cast<float>(y));
    // The oldest point was overwritten: the next one is now the first (a
    // ring of one point included, whose only point is then the new one).
    if (Overwrote() && FIntervalKnown) FFirstX += FInterval;
    return index;
}

void TvPlotDataCompactIntervalList::Clear() {
    TvPlotDataCustomList::Clear();
    FInterval = -1;
    FIntervalKnown = false;
}

void TvPlotDataCompactIntervalList::PointsDeleted(int size) { FFirstX += size * FInterval; }

// ---- TvPlotDataFullList ----

TvPlotDataFullList::TvPlotDataFullList() : TvPlotDataListOf(144) {}

const char* TvPlotDataFullList::DeleteSizeMessage() const { return "Delete Size Out Of Range"; }

int TvPlotDataFullList::Add(double x, double y, bool null, bool empty) {
    TvPlotFullPoint point{x, y, null, empty, 0, 0, 0, 0, FStored};
    point.Attributes.MarkerCharacter = 0;
    return Store(point);
}

std::unique_ptr<TvPlotDataCustomList> CreatePlotDataList(TvPlotDataStyle style) {
    switch (style) {
    case ipdsCompact: return std::make_unique<TvPlotDataCompactList>();
    case ipdsCompactInterval: return std::make_unique<TvPlotDataCompactIntervalList>();
    case ipdsFullFeature: return std::make_unique<TvPlotDataFullList>();
    case ipdsStandard: break;
    }
    return std::make_unique<TvPlotDataNullList>();
}

}  // namespace qv8::plot
