#include "qv8/widgets/plot/vPlotDataList.h"

#include <sys/mman.h>

#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "qv8/platform/Exception.h"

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

// Flag words eight at a time.
constexpr int kWordsAtOnce = 8;
using TWords = std::uint16_t __attribute__((vector_size(2 * kWordsAtOnce)));

std::uint16_t Either(TWords words) {
    std::uint16_t either = 0;
    for (int i = 0; i < kWordsAtOnce; ++i) either |= words[i];
    return either;
}

TWords WordsAt(const std::uint16_t* words) {
    TWords eight;
    std::memcpy(&eight, words, sizeof eight);
    return eight;
}

// The bits set in any of count flag words.
std::uint16_t EitherOf(const std::uint16_t* words, int count) {
    TWords either{};
    int i = 0;
    for (; i + kWordsAtOnce <= count; i += kWordsAtOnce) either |= WordsAt(words + i);
    std::uint16_t rest = Either(either);
    for (; i < count; ++i) rest |= words[i];
    return rest;
}

}  // namespace

// ---- TvPlotPointBlock ----

namespace {

// A transparent huge page on x86-64 and on arm64 with 4 KiB pages.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t bytes) { return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes; }

// A mapping of length bytes (whole huge pages) starting on a huge-page
// boundary; nullptr where the address space is exhausted. Its huge-page
// advice is the block's to give: the first write into a huge page takes in
// all 2 MiB, so the last, partly written one of a column may hold up to
// 2 MiB it does not use.
void* NewAlignedMapping(std::size_t length) {
    const std::size_t reserved = length + kHugePageBytes;
    void* mapping = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(mapping);
    auto* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kHugePageBytes - 1) &
                                            ~std::uintptr_t{kHugePageBytes - 1});
    if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = reserved - static_cast<std::size_t>(aligned - start) - length;
    if (tail > 0) munmap(aligned + length, tail);
    return aligned;
}

// Advises a mapping of more than kSmallPagedBytes for huge pages (see
// TvPlotPointBlock). The advice covers the whole mapping, as a mapping split
// in two by advice could no longer be grown or moved in one piece; the pages
// written already stay small. Only advice: where the system has no huge
// pages to give, the mapping keeps small ones.
constexpr std::size_t kSmallPagedBytes = std::size_t{32} << 20;

void AdviseHugePagesOnceLarge(void* mapping, std::size_t length) {
    if (length > kSmallPagedBytes) madvise(mapping, length, MADV_HUGEPAGE);
}

// The mappings that blocks gave up, held for the next blocks that need one
// (see TvPlotPointBlock): a new list fills pages the process holds instead
// of faulting in fresh ones. At most kPooledBytes in all, each at most
// kKeptBytes; the oldest go back to the system first.
class TPooledMappings {
public:
    // Never destroyed: a block in a static object may give its mapping up
    // after every function-local static is gone.
    static TPooledMappings& Instance() {
        static auto* pool = new TPooledMappings;
        return *pool;
    }

    // The smallest pooled mapping of at least length bytes, taken out of
    // the pool; nullptr for none.
    void* Take(std::size_t length, std::size_t& mappedBytes) {
        const std::lock_guard lock(FLock);
        auto best = FMappings.end();
        for (auto it = FMappings.begin(); it != FMappings.end(); ++it)
            if (it->Length >= length && (best == FMappings.end() || it->Length < best->Length)) best = it;
        if (best == FMappings.end()) return nullptr;
        void* data = best->Data;
        mappedBytes = best->Length;
        FBytes -= best->Length;
        FMappings.erase(best);
        return data;
    }

    // Holds the mapping, or gives it back to the system where it is larger
    // than a pooled one may be.
    void Give(void* data, std::size_t length) {
        if (length > TvPlotPointBlock::kKeptBytes) {
            munmap(data, length);
            return;
        }
        const std::lock_guard lock(FLock);
        while (FBytes + length > TvPlotPointBlock::kPooledBytes) {
            munmap(FMappings.front().Data, FMappings.front().Length);
            FBytes -= FMappings.front().Length;
            FMappings.erase(FMappings.begin());
        }
        FMappings.push_back({data, length});
        FBytes += length;
    }

private:
    struct TPooled {
        void* Data;
        std::size_t Length;
    };
    std::mutex FLock;
    std::vector<TPooled> FMappings;  // the oldest first
    std::size_t FBytes = 0;
};

void GiveUp(void* mapping, std::size_t length) { TPooledMappings::Instance().Give(mapping, length); }

}  // namespace

TvPlotPointBlock::~TvPlotPointBlock() {
    if (Mapped()) GiveUp(FData, FMappedBytes);
    else std::free(FData);
    GiveBackReleased();
}

void TvPlotPointBlock::Resize(std::size_t bytes) {
    if (bytes == 0) {
        Release();
        return;
    }
    if (Mapped()) {
        if (bytes < FBytes && bytes < kMappedBytes) MoveToHeap(bytes);
        else ResizeMapped(bytes);
    } else if (bytes >= kMappedBytes) {
        MoveToMapping(bytes);
    } else {
        ResizeOnHeap(bytes);
    }
    FBytes = bytes;
}

void TvPlotPointBlock::ResizeOnHeap(std::size_t bytes) {
    // A block that still fits stays, unless it would keep more than twice
    // what it needs. Only a block that grows reserves ahead: a first block
    // takes what it is asked for (a ring's size, say), which keeps it below
    // the size from which the heap maps fresh pages for it.
    if (bytes <= FHeapBytes && bytes >= FHeapBytes / 2) return;
    const bool grows = FBytes > 0 && bytes > FHeapBytes;
    const std::size_t length = grows ? std::min(2 * bytes, kMappedBytes) : bytes;
    void* data = std::realloc(FData, length);
    if (!data) throw std::bad_alloc();
    FData = data;
    FHeapBytes = length;
}

TvPlotPointBlock::TMapping TvPlotPointBlock::MappingOf(std::size_t length) {
    if (FReleased && FReleasedBytes >= length) {
        const TMapping kept{FReleased, FReleasedBytes, false};
        FReleased = nullptr;
        FReleasedBytes = 0;
        return kept;
    }
    GiveBackReleased();
    std::size_t pooledBytes = 0;
    if (void* pooled = TPooledMappings::Instance().Take(length, pooledBytes)) return {pooled, pooledBytes, false};
    void* data = NewAlignedMapping(length);
    if (!data) throw std::bad_alloc();
    return {data, length, true};
}

void TvPlotPointBlock::Adopt(const TMapping& mapping, std::size_t bytes) {
    AdviseHugePagesOnceLarge(mapping.Data, mapping.Length);
    FData = mapping.Data;
    FBytes = bytes;
    FHeapBytes = 0;
    FMappedBytes = mapping.Length;
}

void TvPlotPointBlock::MoveToMapping(std::size_t bytes) {
    const TMapping mapping = MappingOf(WholeHugePages(bytes));
    if (FData) std::memcpy(mapping.Data, FData, std::min(FBytes, bytes));
    std::free(FData);
    Adopt(mapping, bytes);
}

void TvPlotPointBlock::ResizeMapped(std::size_t bytes) {
    const std::size_t length = WholeHugePages(bytes);
    if (bytes < FBytes) {
        if (FMappedBytes <= 2 * length) return;
        munmap(static_cast<char*>(FData) + length, FMappedBytes - length);
    } else if (length <= FMappedBytes) {
        return;
    } else if (std::size_t pooledBytes = 0; void* pooled = TPooledMappings::Instance().Take(length, pooledBytes)) {
        // Copying what the column holds into pages the process holds costs
        // less than faulting in the pages it grows by.
        std::memcpy(pooled, FData, FBytes);
        GiveUp(FData, FMappedBytes);
        FData = pooled;
        AdviseHugePagesOnceLarge(FData, pooledBytes);
        FMappedBytes = pooledBytes;
        return;
    } else if (mremap(FData, FMappedBytes, length, 0) == MAP_FAILED) {
        // No room to grow in place: the pages move to an aligned mapping
        // that the move replaces, without being copied.
        void* target = NewAlignedMapping(length);
        if (!target) throw std::bad_alloc();
        void* data = mremap(FData, FMappedBytes, length, MREMAP_MAYMOVE | MREMAP_FIXED, target);
        if (data == MAP_FAILED) {
            munmap(target, length);
            throw std::bad_alloc();
        }
        FData = data;
    }
    AdviseHugePagesOnceLarge(FData, length);
    FMappedBytes = length;
}

void TvPlotPointBlock::MoveToHeap(std::size_t bytes) {
    void* data = std::malloc(bytes);
    if (!data) throw std::bad_alloc();
    std::memcpy(data, FData, bytes);
    GiveUp(FData, FMappedBytes);
    FData = data;
    FHeapBytes = bytes;
    FMappedBytes = 0;
}

void TvPlotPointBlock::AllocateZeroed(std::size_t bytes) {
    Release();
    if (bytes >= kMappedBytes) {
        const TMapping mapping = MappingOf(WholeHugePages(bytes));
        if (!mapping.Fresh) std::memset(mapping.Data, 0, bytes);
        Adopt(mapping, bytes);
        return;
    }
    FData = std::calloc(bytes, 1);
    if (!FData) throw std::bad_alloc();
    FHeapBytes = bytes;
    FBytes = bytes;
}

void TvPlotPointBlock::Release() {
    if (Mapped() && FMappedBytes <= kKeptBytes) {
        FReleased = FData;
        FReleasedBytes = FMappedBytes;
    } else if (Mapped()) {
        GiveUp(FData, FMappedBytes);
    } else {
        std::free(FData);
    }
    FData = nullptr;
    FBytes = 0;
    FHeapBytes = 0;
    FMappedBytes = 0;
}

void TvPlotPointBlock::GiveBackReleased() {
    if (FReleased) GiveUp(FReleased, FReleasedBytes);
    FReleased = nullptr;
    FReleasedBytes = 0;
}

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

void TvPlotDataCustomList::Grow() { SetCapacity(GrownCapacity(FCapacity)); }

int TvPlotDataCustomList::GrownCapacity(int capacity) const {
    int delta = 4;
    if (capacity > 64) delta = capacity / 4;
    else if (capacity > 8) delta = 16;
    // Near the maximum the last step is cut short rather than refused while
    // room remains.
    return capacity < FMaxDataPoints ? std::min(capacity + delta, FMaxDataPoints) : capacity + 1;
}

int TvPlotDataCustomList::CapacityFor(int count) const {
    int capacity = FCapacity;
    while (capacity < count) capacity = GrownCapacity(capacity);
    return capacity;
}

int TvPlotDataCustomList::InnerXDescents(const double* x, int count) {
    int descents = 0;
    for (int i = 1; i < count; ++i) descents += !(x[i] >= x[i - 1]);
    return descents;
}

void TvPlotDataCustomList::NoteNewXs(const double* x, int count, int innerDescents) {
    FXDescents += innerDescents + (FCount > count && !(x[0] >= FNewestX));
    FNewestX = x[count - 1];
}

void TvPlotDataCustomList::AddPoints(const double* x, const double* y, int count, std::span<const int> gaps) {
    AddBlock(x, y, count, std::nullopt, gaps);
}

void TvPlotDataCustomList::AddBlock(const double* x, const double* y, int count, std::optional<int> innerXDescents,
                                    std::span<const int> gaps) {
    if (count <= 0) return;
    // A ring overwrites as it goes, and a list that would pass its maximum
    // raises at the point that does: both point by point.
    if (!FRingBufferEnabled && count <= FMaxDataPoints - FCount) {
        SetCapacity(CapacityFor(FCount + count));
        if (AppendBlock(x, y, count, gaps)) {
            NoteNewXs(x, count, innerXDescents ? *innerXDescents : InnerXDescents(x, count));
            return;
        }
    }
    AddEach(x, y, count, gaps);
}

void TvPlotDataCustomList::AddEach(const double* x, const double* y, int count, std::span<const int> gaps) {
    auto gap = gaps.begin();
    for (int i = 0; i < count; ++i) {
        if (gap != gaps.end() && *gap == i) {
            ++gap;
            Add(x[i], std::numeric_limits<double>::quiet_NaN(), false, true);
        } else {
            Add(x[i], y[i], false, false);
        }
    }
}

void TvPlotDataCustomList::AddPoints(const QList<double>& x, const QList<double>& y) {
    AddListedPoints(x, y, std::nullopt, {});
}

void TvPlotDataCustomList::AddPoints(const QList<double>& x, const QList<double>& y, int innerXDescents,
                                     std::span<const int> gaps) {
    AddListedPoints(x, y, innerXDescents, gaps);
}

void TvPlotDataCustomList::AddListedPoints(const QList<double>& x, const QList<double>& y,
                                           std::optional<int> innerXDescents, std::span<const int> gaps) {
    const qsizetype count = std::min(x.size(), y.size());
    if (count <= 0) return;
    if (FCount == 0 && !FRingBufferEnabled && count <= FMaxDataPoints) {
        const int capacity = CapacityFor(static_cast<int>(count));
        if (ShareValues(x, y, capacity, gaps)) {
            FCapacity = capacity;
            FCount = static_cast<int>(count);
            const double* xs = x.constData();
            NoteNewXs(xs, FCount, innerXDescents ? *innerXDescents : InnerXDescents(xs, FCount));
            return;
        }
    }
    if (count > std::numeric_limits<int>::max()) throw Exception(QStringLiteral("Exceed Maximum List Size"));
    AddBlock(x.constData(), y.constData(), static_cast<int>(count), innerXDescents, gaps);
}

void TvPlotDataCustomList::SetCapacity(int newCapacity) {
    if (newCapacity > FMaxDataPoints || newCapacity < 0)
        throw Exception(QStringLiteral("Exceed Maximum List Size"));
    if (newCapacity == FCapacity) return;
    // The leading records are kept, so they must be the oldest points.
    Unwrap();
    Reallocate(newCapacity);
    FCapacity = newCapacity;
    if (FCount > newCapacity) {
        FCount = newCapacity;
        CountXDescents();
    }
}

void TvPlotDataCustomList::CountXDescents() {
    FXDescents = 0;
    for (int i = 0; i + 1 < FCount; ++i) FXDescents += Descends(i);
    if (FCount > 0) FNewestX = GetX(FCount - 1);
}

void TvPlotDataCustomList::ChangeX(int index, double value) {
    const auto around = [&] { return (index > 0 && Descends(index - 1)) + (index + 1 < FCount && Descends(index)); };
    const int before = around();
    SetX(index, value);  // raises where the index or the layout does
    FXDescents += around() - before;
    if (index == FCount - 1) FNewestX = GetX(index);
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
    for (int i = 0; FXDescents > 0 && i < size; ++i) FXDescents -= Descends(i);
    Unwrap();
    MoveRecords(0, size, FCount - size);
    FCount -= size;
    PointsDeleted(size);
}

void TvPlotDataCustomList::PointsDeleted(int) {}

void TvPlotDataCustomList::Clear() {
    FCount = 0;
    FTail = 0;
    FXDescents = 0;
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
    if (value != FCapacity) {
        // A new size keeps the newest points in order (the points of a
        // wrapped ring are put back in order rather than dropped).
        Unwrap();
        if (value < FCount) DeletePoints(FCount - value);
        SetCapacity(value);
    }
    // A ring keeps its storage through a clear: nothing would take back
    // what the list let go of before.
    GiveBackReleased();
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
    if (!FFlags.Allocated()) FNoNumberYs = false;
}

void TvPlotDataNullList::GiveBackReleased() {
    FX.GiveBackReleased();
    FY.GiveBackReleased();
    FFlags.GiveBackReleased();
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
                const double y = (flags & kNoNumberYBit) != 0 ? std::numeric_limits<double>::quiet_NaN() : FY[slot];
                out[i] = {FX[slot], y, (flags & kEmptyBit) != 0, (flags & kNullBit) != 0};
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
    if (count <= 0) return false;
    Slot(first + count - 1);
    const int slot = Slot(first);
    if (count > FCount - slot) return false;  // wrapped on a ring
    // Flag words exist once any flag was set: Null or Empty may be among
    // the block's (a few gaps in a long list leave most blocks without).
    if (FFlags.Allocated() && (EitherOf(FFlags.Data() + slot, count) & (kNullBit | kEmptyBit | kNoNumberYBit)) != 0)
        return false;
    x = &FX[slot];
    y = &FY[slot];
    return true;
}

int TvPlotDataNullList::PackValues(int first, int count, double* x, double* y) const {
    if (count <= 0) return 0;
    Slot(first + count - 1);
    const std::uint16_t* words = FFlags.Data();
    const double* xs = FX.Data();
    const double* ys = FY.Data();
    const double noNumber = std::numeric_limits<double>::quiet_NaN();
    int packed = 0;
    std::uint16_t either = 0;
    // Each point written, and the next one written over an Empty one: no
    // branch on the flags.
    const auto packEach = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::uint16_t word = words[i];
            x[packed] = xs[i];
            y[packed] = (word & kNoNumberYBit) != 0 ? noNumber : ys[i];
            packed += (word & kEmptyBit) == 0;
        }
    };
    const auto copyEight = [&](int from) {
        std::memcpy(x + packed, xs + from, kWordsAtOnce * sizeof(double));
        std::memcpy(y + packed, ys + from, kWordsAtOnce * sizeof(double));
        packed += kWordsAtOnce;
    };
    // At most two runs of slots, as in ReadPoints; eight points that need
    // no look at each are copied as they stand.
    for (int slot = Slot(first); count > 0; slot = 0) {
        const int run = std::min(count, FCount - slot);
        int i = slot;
        if (words) {
            for (; i + kWordsAtOnce <= slot + run; i += kWordsAtOnce) {
                const std::uint16_t eight = Either(WordsAt(words + i));
                either |= eight;
                if ((eight & (kEmptyBit | kNoNumberYBit)) == 0) copyEight(i);
                else packEach(i, i + kWordsAtOnce);
            }
            either |= EitherOf(words + i, slot + run - i);
            packEach(i, slot + run);
        } else {
            std::copy_n(xs + i, run, x + packed);
            std::copy_n(ys + i, run, y + packed);
            packed += run;
        }
        count -= run;
    }
    return (either & kNullBit) != 0 ? -1 : packed;
}

void TvPlotDataNullList::SetY(int index, double value) {
    const int slot = Slot(index);
    FY[slot] = value;
    if (FNoNumberYs) FFlags[slot] &= static_cast<std::uint16_t>(~kNoNumberYBit);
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

inline std::uint16_t TvPlotDataNullList::NewPointFlags(bool null, bool empty) const {
    std::uint16_t flags = 0;
    flags = WithBit(flags, kNullBit, null);
    flags = WithBit(flags, kEmptyBit, empty);
    flags = WithBit(flags, kMarkerVisibleBit, FStored.MarkerVisible);
    return static_cast<std::uint16_t>(flags | ((FStored.MarkerStyle & 0xF) << kMarkerStyleShift));
}

bool TvPlotDataNullList::AppendBlock(const double* x, const double* y, int count, std::span<const int> gaps) {
    const std::uint16_t flags = NewPointFlags(false, false);
    // Freshly zeroed flag words are the plain points' already.
    const bool zeroed = !FFlags.Allocated() && flags == 0;
    if ((flags != 0 || !gaps.empty()) && !FFlags.Allocated()) FFlags.AllocateZeroed(FCapacity);
    std::copy_n(x, count, FX.Data() + FCount);
    std::copy_n(y, count, FY.Data() + FCount);
    if (FFlags.Allocated() && !zeroed) std::fill_n(FFlags.Data() + FCount, count, flags);
    if (!gaps.empty()) {
        double* ys = FY.Data() + FCount;
        std::uint16_t* words = FFlags.Data() + FCount;
        const std::uint16_t empty = NewPointFlags(false, true);
        for (const int gap : gaps) {
            ys[gap] = std::numeric_limits<double>::quiet_NaN();
            words[gap] = empty;
        }
    }
    FCount += count;
    return true;
}

bool TvPlotDataNullList::ShareValues(const QList<double>& x, const QList<double>& y, int capacity,
                                     std::span<const int> gaps) {
    // Flag words would have to be written for every point.
    if (FFlags.Allocated() || NewPointFlags(false, false) != 0) return false;
    FX.Share(x, capacity);
    FY.Share(y, capacity);
    if (gaps.empty()) return true;
    // A gap's Y reads as the NaN an empty point holds, whatever the
    // caller's Y there is (an infinity, a number beside a NaN X): its flag
    // word says so, and the caller's Ys are shared all the same, not even
    // read at the gaps.
    FFlags.AllocateZeroed(capacity);
    const auto gap = static_cast<std::uint16_t>(NewPointFlags(false, true) | kNoNumberYBit);
    std::uint16_t* words = FFlags.Data();
    for (const int index : gaps) words[index] = gap;
    FNoNumberYs = true;
    return true;
}

int TvPlotDataNullList::Add(double x, double y, bool null, bool empty) {
    // A plain point on a list without flag words, with room or a ring to
    // overwrite, takes two stores; growing and flags go the whole way.
    if (FFlags.Allocated() || NewPointFlags(null, empty) != 0) return AddGrowingOrWithFlags(x, y, null, empty);
    TNewSlot next{};
    if (!Full()) next = AppendSlot();
    else if (OverwritesWhenFull()) next = OverwriteOldestSlot();
    else return AddGrowingOrWithFlags(x, y, null, empty);
    FX[next.Slot] = x;
    FY[next.Slot] = y;
    NoteNewestX(x);
    return next.Index;
}

int TvPlotDataNullList::AddGrowingOrWithFlags(double x, double y, bool null, bool empty) {
    const TNewSlot next = NextSlot();  // may move the storage
    FX[next.Slot] = x;
    FY[next.Slot] = y;
    NoteNewestX(x);
    // Without flag words every word reads 0, as a plain point's does.
    if (FFlags.Allocated()) FFlags[next.Slot] = NewPointFlags(null, empty);
    else if (const std::uint16_t flags = NewPointFlags(null, empty); flags != 0) SetFlagsAt(next.Slot, flags);
    return next.Index;
}

// ---- TvPlotDataCompactList ----

TvPlotDataCompactList::TvPlotDataCompactList() : TvPlotDataListOf(8) {}

int TvPlotDataCompactList::Add(double x, double y, bool, bool) {
    const TvPlotCompactPoint point{static_cast<float>(x), static_cast<float>(y)};
    return Store(point, point.X);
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
    // A point without a finite X (an empty one) teaches nothing of the run.
    if (!std::isfinite(x)) {
        if (FCount == 0) FFirstX = 0;
    } else if (FCount == 0) {
        FFirstX = x;
    } else if (FCount == 1 && !FIntervalKnown) {
        SetInterval(x - FFirstX);
    }
    const TNewSlot next = NextSlot();  // may move the storage
    FRecords[next.Slot] = static_cast<float>(y);
    // The oldest point was overwritten: the next one is now the first (a
    // ring of one point included, whose only point is then the new one).
    if (Overwrote() && FIntervalKnown) FFirstX += FInterval;
    NoteNewestX(GetX(next.Index));
    return next.Index;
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
    return Store(point, x);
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
