#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "qv8/platform/Brush.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/FloatClass.h"
#include "qv8/platform/Pen.h"
#include "qv8/widgets/plot/vPlotTypes.h"
#include <QList>

namespace qv8::plot {


// The twenty drawing attributes a point can carry, as (name, type); the
// lists' stored defaults and the full layout's points hold one of each.
#define QV8_PLOT_POINT_ATTRIBUTES(X)          \
    X(TraceLineColor, TColor)                 \
    X(TraceLineWidth, int)                    \
    X(TraceLineStyle, TvPlotLineStyle)        \
    X(MarkerVisible, bool)                    \
    X(MarkerSize, int)                        \
    X(MarkerStyle, TvPlotMarkerStyle)         \
    X(MarkerPenColor, TColor)                 \
    X(MarkerPenWidth, int)                    \
    X(MarkerPenStyle, TPenStyle)              \
    X(MarkerBrushColor, TColor)               \
    X(MarkerBrushStyle, TBrushStyle)          \
    X(MarkerCharacter, char16_t)              \
    X(BarVisible, bool)                       \
    X(BarReference, double)                   \
    X(BarWidth, double)                       \
    X(BarPenColor, TColor)                    \
    X(BarPenWidth, int)                       \
    X(BarPenStyle, TPenStyle)                 \
    X(BarBrushColor, TColor)                  \
    X(BarBrushStyle, TBrushStyle)

struct TvPlotPointAttributes {
#define QV8_FIELD(name, type) type name{};
    QV8_PLOT_POINT_ATTRIBUTES(QV8_FIELD)
#undef QV8_FIELD
};

// The points of one channel in one contiguous block, growing or as a ring
// buffer of fixed size. Indexes are logical: 0 is the oldest point. Every
// failure raises Exception with a fixed text and leaves the list as it was.
class TvPlotDataCustomList {
public:
    virtual ~TvPlotDataCustomList();
    TvPlotDataCustomList(const TvPlotDataCustomList&) = delete;
    TvPlotDataCustomList& operator=(const TvPlotDataCustomList&) = delete;

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    int RingBufferSize() const { return FRingBufferEnabled ? FCapacity : 0; }
    // 0 switches the ring off (clearing a wrapped ring); a new size keeps
    // the newest points in order, also when the ring has wrapped (where the
    // points were once all dropped), and gives back the storage kept since
    // the list was last cleared. Negative sizes count as 0.
    void SetRingBufferSize(int value);
    long long MemoryUsed() const { return static_cast<long long>(FDataPointSize) * FCapacity; }
    int DataPointSize() const { return FDataPointSize; }
    int MaxDataPoints() const { return FMaxDataPoints; }

    // The stored defaults: StoredTraceLineColor, SetStoredTraceLineColor and
    // so on for every attribute.
#define QV8_STORED(name, type)                                   \
    type Stored##name() const { return FStored.name; }           \
    void SetStored##name(type value) { FStored.name = value; }
    QV8_PLOT_POINT_ATTRIBUTES(QV8_STORED)
#undef QV8_STORED
    const TvPlotPointAttributes& StoredDefaults() const { return FStored; }

    virtual double GetX(int index) const = 0;
    virtual double GetY(int index) const = 0;
    virtual bool GetEmpty(int index) const;
    virtual bool GetNull(int index) const;
    virtual double GetHigh(int index) const;
    virtual double GetLow(int index) const;
    virtual double GetOpen(int index) const;
    virtual double GetClose(int index) const;
    virtual void SetX(int index, double value) = 0;
    // SetX, keeping track of the order of X.
    void ChangeX(int index, double value);
    // Whether X never falls from one point to the next, in logical order;
    // a search by X is sound where it holds.
    virtual bool XSorted() const { return FXDescents == 0; }
    virtual void SetY(int index, double value) = 0;
    virtual void SetEmpty(int index, bool value);
    virtual void SetNull(int index, bool value);
    virtual void SetHigh(int index, double value);
    virtual void SetLow(int index, double value);
    virtual void SetOpen(int index, double value);
    virtual void SetClose(int index, double value);
    // Layouts without per-point attributes answer with the stored defaults
    // and ignore the writes.
#define QV8_ACCESSORS(name, type)                       \
    virtual type Get##name(int) const { return FStored.name; } \
    virtual void Set##name(int, type) {}
    QV8_PLOT_POINT_ATTRIBUTES(QV8_ACCESSORS)
#undef QV8_ACCESSORS

    // Returns the new point's logical index.
    virtual int Add(double x, double y, bool null, bool empty) = 0;
    // Adds count plain points (neither null nor empty), as that many calls
    // of Add would, ending at the same Capacity: a growing list takes the
    // capacity its growth steps would reach at once, and the layouts that
    // can copy the values in blocks do. The points at the indexes gaps
    // names (ascending), if any, go in as Add(x, NaN, false, true) puts
    // them: empty, with a Y that is no number, as a channel keeps a point
    // it cannot draw.
    void AddPoints(const double* x, const double* y, int count, std::span<const int> gaps = {});
    // The same with the values in lists of equal length; an empty list
    // without a ring buffer whose layout holds X and Y as doubles reads them
    // where they stand until it is written (see TvPlotPointColumn).
    void AddPoints(const QList<double>& x, const QList<double>& y);
    // The same for a caller that counted, in its own pass over the values,
    // how often an X is below (or unordered with) the one before it within
    // the list, and found the gaps.
    void AddPoints(const QList<double>& x, const QList<double>& y, int innerXDescents,
                   std::span<const int> gaps = {});
    // How often an X is below (or unordered with) the one before it.
    static int InnerXDescents(const double* x, int count);
    // Count 0, and without a ring buffer Capacity 0 too; the storage's
    // pages stay with the list for its next fill (see TvPlotPointBlock).
    virtual void Clear();
    // Raises "Exceed Maximum List Size" above MaxDataPoints or below 0. The
    // points kept are the oldest, in logical order, also on a wrapped ring.
    void SetCapacity(int newCapacity);
    // Removes the size oldest points (in logical order, leaving a wrapped
    // ring unwrapped); 0 <= size < Count.
    void DeletePoints(int size);
    struct TPoint {
        double X = 0;
        double Y = 0;
        bool Empty = false;
        bool Null = false;
    };
    TPoint GetXYEmptyNull(int index) const;
    // The points from the logical index first on, count of them, as
    // GetXYEmptyNull gives them: one call for a block of a long trace.
    // Raises "Index out of Bounds" unless the whole block is held.
    virtual void ReadPoints(int first, int count, TPoint* out) const;
    // The Xs and Ys of the points from the logical index first on, count
    // of them, where the layout holds them as doubles in one run of storage
    // and no point is Null or Empty; false where it does not (ReadPoints
    // reads them from any layout).
    virtual bool PeekValues(int /*first*/, int /*count*/, const double*& /*x*/, const double*& /*y*/) const {
        return false;
    }
    // The Xs and Ys of the points from the logical index first on, count of
    // them, as a trace takes them: the Empty points left out (a trace
    // bridges them), the others in order into x and y, which hold count
    // values each. Gives how many it wrote; -1 where a point is Null or the
    // layout does not hold its points so (ReadPoints reads them from any
    // layout). Only layouts without points' own attributes pack.
    virtual int PackValues(int /*first*/, int /*count*/, double* /*x*/, double* /*y*/) const { return -1; }
    // Whether points carry drawing attributes of their own; when not, every
    // attribute getter answers the stored default.
    virtual bool HasPointAttributes() const { return false; }

protected:
    TvPlotDataCustomList(int dataPointSize);

    // The storage slot of a logical index; raises "Index out of Bounds".
    int Slot(int index) const {
        if (index < 0 || index >= FCount) ThrowIndexOutOfBounds();
        const int slot = index + FTail;
        return slot > FCount - 1 ? slot - FCount : slot;
    }
    [[noreturn]] static void ThrowIndexOutOfBounds();
    // Where the next point goes, growing the storage or overwriting the
    // oldest point of a full ring, and the logical index the point takes.
    struct TNewSlot {
        int Slot;
        int Index;
    };
    TNewSlot NextSlot() {
        if (Full()) {
            if (OverwritesWhenFull()) return OverwriteOldestSlot();
            Grow();
        }
        return AppendSlot();
    }
    bool Full() const { return FCount == FCapacity; }
    // A full ring takes a new point in place of its oldest.
    bool OverwritesWhenFull() const { return FRingBufferEnabled && FCount > 0; }
    TNewSlot OverwriteOldestSlot() {
        // Sorted points need no look at the one that leaves.
        if (FCount >= 2 && FXDescents > 0) FXDescents -= Descends(0);
        if (++FTail >= FCount) FTail = 0;
        FOverwrote = true;
        return {FTail == 0 ? FCount - 1 : FTail - 1, FCount - 1};
    }
    // The slot after the last point, where there is room for it.
    TNewSlot AppendSlot() {
        FOverwrote = false;
        const int slot = FCount++;
        return {slot, slot};
    }
    // The last NextSlot overwrote the oldest point of a full ring.
    bool Overwrote() const { return FOverwrote; }
    // Takes the X that the point just added holds into the order of X.
    void NoteNewestX(double x) {
        FXDescents += FCount > 1 && !(x >= FNewestX);
        FNewestX = x;
    }

    virtual void Reallocate(int newCapacity) = 0;
    // Gives back the storage kept since the list was last emptied.
    virtual void GiveBackReleased() = 0;
    // Appends count plain points within the capacity, those at the gaps as
    // empty points with a NaN Y; false for a layout that adds them one by one.
    virtual bool AppendBlock(const double*, const double*, int, std::span<const int>) { return false; }
    // Makes the lists the values of an empty list of the capacity given,
    // those at the gaps as AppendBlock takes them; false for a layout that
    // cannot read them as they stand.
    virtual bool ShareValues(const QList<double>&, const QList<double>&, int, std::span<const int>) { return false; }
    // Moves records within the storage (memmove semantics).
    virtual void MoveRecords(int to, int from, int count) = 0;
    virtual void RotateRecords(int middle) = 0;
    virtual const char* DeleteSizeMessage() const;
    virtual void PointsDeleted(int size);
    // Puts the oldest point back into slot 0.
    void Unwrap();

    int FCount = 0;
    int FCapacity = 0;
    int FTail = 0;
    bool FRingBufferEnabled = false;
    int FDataPointSize;
    int FMaxDataPoints;
    TvPlotPointAttributes FStored;

private:
    void Grow();
    int GrownCapacity(int capacity) const;
    // The capacity adding count points one by one would reach.
    int CapacityFor(int count) const;
    // The lists' points, their inner X descents counted here where not given.
    void AddListedPoints(const QList<double>& x, const QList<double>& y, std::optional<int> innerXDescents,
                         std::span<const int> gaps);
    // The points in one block where the layout takes them so, else each.
    void AddBlock(const double* x, const double* y, int count, std::optional<int> innerXDescents,
                  std::span<const int> gaps);
    // As that many calls of Add, the gaps as empty points.
    void AddEach(const double* x, const double* y, int count, std::span<const int> gaps);
    // Takes the Xs of count points just appended into the order of X.
    void NoteNewXs(const double* x, int count, int innerDescents);
    // Whether X falls (or is NaN) from the point at index to the next.
    bool Descends(int index) const { return !(GetX(index + 1) >= GetX(index)); }
    void CountXDescents();
    bool FOverwrote = false;
    // The order of X: the number of neighbouring points (in logical order)
    // where X falls or either X is NaN, none when the Xs are sorted. Every
    // point counts, null and empty ones with the X they hold (a null point
    // added at X 0 after larger Xs makes the list unsorted). Adding compares
    // the new point's X with the newest X, kept in FNewestX; a full ring
    // dropping its oldest point, deleting the oldest points and changing one
    // X take back what their neighbours counted, so a list sorts again once
    // the points out of order have left the ring. Clearing starts from none,
    // and cutting the newest points off counts anew.
    int FXDescents = 0;
    double FNewestX = 0;
};

// The raw bytes behind a column of point values.
//
// Small blocks live on the heap and grow by realloc, reserving twice what
// they need when a block holding bytes must move: a list grows by a quarter
// at a time, and copying at every step copied five times a column's size on
// its way up; reserving ahead copies about twice. The reserve is address
// space the column has not written, which the system does not hold for it
// until it does.
//
// From kMappedBytes on, a block is an anonymous mapping of its own, in whole
// 2 MiB huge pages on a huge-page boundary, that grows with mremap: the
// kernel moves the pages instead of copying them. Its first 32 MiB are in
// small pages, faulted in as the column writes them, so that a column holds
// no more than its written part rounded up to 4 KiB; advised for huge pages
// there, it held its written part rounded up to 2 MiB, up to a fifth more
// than it needs at a million points. Beyond 32 MiB the mapping is advised
// for huge pages: the one huge page the column is writing into adds at most
// a sixteenth to what it holds, and a column of a hundred megabytes takes
// tens of faults where small pages take tens of thousands.
//
// A block emptied (its list cleared) keeps its mapping, up to kKeptBytes,
// for its own next fill: a list cleared and filled again finds its pages in
// place, with neither copies nor faults, whatever other lists did in the
// meantime. The kept mapping is given up when the block is destroyed, when
// a fill needs more than it holds, and when the list no longer empties
// (GiveBackReleased: a ring keeps its storage through a clear); a larger
// mapping goes back to the system at once, as the heap hands its largest
// blocks back. Until then its pages stay held: lending them to the system
// meanwhile (MADV_FREE) made a million points cleared and added again a
// fifth slower, as every page written again had to be taken back. A refilled
// block may hold more than it needs, but only memory the list held already.
// A shrinking block gives back what lies beyond twice its need, and returns
// to the heap below kMappedBytes. Any failure raises std::bad_alloc and
// keeps the block as it was.
//
// A mapping given up goes to a pool of the process, up to kPooledBytes in
// all (the oldest go back to the system first), where the next block that
// maps or grows takes the smallest that fits: as the heap hands a freed
// block to the next request, a new plot fills the pages its predecessor
// held. Faulting a fresh page in costs far more than writing one the process
// holds, on a virtual machine some ten microseconds, so that a million
// points faulted in took thirty times what writing them took; a block that
// grows therefore copies its bytes into a pooled mapping rather than grow
// in place by fresh pages.
class TvPlotPointBlock {
public:
    // Above this, a column held on the heap with its reserve would count
    // for more than its points: 8k points of one value.
    static constexpr std::size_t kMappedBytes = std::size_t{64} << 10;
    // The largest mapping an emptied block keeps: a column of 4M points.
    static constexpr std::size_t kKeptBytes = std::size_t{32} << 20;
    // What the process's pool of given-up mappings holds at most.
    static constexpr std::size_t kPooledBytes = std::size_t{64} << 20;

    TvPlotPointBlock() = default;
    TvPlotPointBlock(const TvPlotPointBlock&) = delete;
    TvPlotPointBlock& operator=(const TvPlotPointBlock&) = delete;
    ~TvPlotPointBlock();

    void* Data() const { return FData; }
    // Whether the block is a mapping of its own rather than heap memory.
    bool Mapped() const { return FMappedBytes != 0; }
    // Keeps the leading min(old, new) bytes; 0 empties the block.
    void Resize(std::size_t bytes);
    // A block of zeros, where there was none.
    void AllocateZeroed(std::size_t bytes);
    // Gives the mapping kept since the block was emptied back to the system.
    void GiveBackReleased();

private:
    // A mapping of at least length bytes: the kept one where it is large
    // enough, else a new one, which reads as zeros.
    struct TMapping {
        void* Data;
        std::size_t Length;
        bool Fresh;
    };
    TMapping MappingOf(std::size_t length);
    // Empties the block, keeping a mapping of up to kKeptBytes.
    void Release();
    void ResizeOnHeap(std::size_t bytes);
    void MoveToMapping(std::size_t bytes);
    void ResizeMapped(std::size_t bytes);
    void MoveToHeap(std::size_t bytes);
    void Adopt(const TMapping& mapping, std::size_t bytes);

    void* FData = nullptr;
    std::size_t FBytes = 0;
    // The heap block's length, reserve included; 0 for mapped blocks.
    std::size_t FHeapBytes = 0;
    // The mapping's length in whole huge pages; 0 for heap blocks.
    std::size_t FMappedBytes = 0;
    // The mapping kept since the block was emptied; never while it is mapped.
    void* FReleased = nullptr;
    std::size_t FReleasedBytes = 0;
};

// One value of every point slot, in a block of Capacity values that grows
// and moves with the list.
//
// A column may instead read values a caller handed over in a list of its
// own (Share): a million points added in one call are then neither copied
// nor given pages, as the list's buffer is shared, not duplicated. The first
// write of any kind copies the values into the column's own block of the
// capacity it was given (Detach), so the caller's list never changes and
// the column's capacity is the one its list counts either way.
template <typename T>
class TvPlotPointColumn {
public:
    bool Allocated() const { return FValues != nullptr; }
    bool Mapped() const { return FBlock.Mapped(); }
    T* Data() {
        if (FShared) [[unlikely]]
            Detach();
        return static_cast<T*>(FBlock.Data());
    }
    const T* Data() const { return FValues; }
    T& operator[](int slot) { return Data()[slot]; }
    const T& operator[](int slot) const { return FValues[slot]; }
    void Reallocate(int capacity) {
        if (FShared && capacity == 0) Unshare();
        else if (FShared) Detach(capacity);
        else FBlock.Resize(Bytes(capacity));
        FValues = static_cast<const T*>(FBlock.Data());
    }
    void AllocateZeroed(int capacity) {
        Unshare();
        FBlock.AllocateZeroed(Bytes(capacity));
        FValues = static_cast<const T*>(FBlock.Data());
    }
    void GiveBackReleased() { FBlock.GiveBackReleased(); }
    void Move(int to, int from, int count) {
        if (Allocated() && count > 0) std::memmove(Data() + to, Data() + from, sizeof(T) * static_cast<std::size_t>(count));
    }
    void Rotate(int middle, int count) {
        if (Allocated()) std::rotate(Data(), Data() + middle, Data() + count);
    }
    // Reads the values from the caller's list, of at most capacity values,
    // until the first write; the block's own storage is released (and kept
    // for that write, see TvPlotPointBlock).
    void Share(const QList<T>& values, int capacity) {
        FBlock.Resize(0);
        FSharedValues = values;
        FSharedCapacity = capacity;
        FShared = true;
        FValues = FSharedValues.constData();
    }

private:
    static std::size_t Bytes(int capacity) { return sizeof(T) * static_cast<std::size_t>(capacity); }
    void Detach() { Detach(FSharedCapacity); }
    // The shared values that fit into a block of capacity values of its own.
    void Detach(int capacity) {
        FBlock.Resize(Bytes(capacity));
        const qsizetype kept = std::min<qsizetype>(FSharedValues.size(), capacity);
        if (kept > 0) std::memcpy(FBlock.Data(), FSharedValues.constData(), sizeof(T) * static_cast<std::size_t>(kept));
        Unshare();
        FValues = static_cast<const T*>(FBlock.Data());
    }
    void Unshare() {
        FSharedValues = QList<T>();
        FShared = false;
        FValues = nullptr;
    }

    TvPlotPointBlock FBlock;
    // What reads see: the block's values, or the shared ones.
    const T* FValues = nullptr;
    bool FShared = false;
    QList<T> FSharedValues;
    int FSharedCapacity = 0;
};

// The storage of one record type.
template <typename TRecord>
class TvPlotDataListOf : public TvPlotDataCustomList {
protected:
    using TvPlotDataCustomList::TvPlotDataCustomList;

    void Reallocate(int newCapacity) override { FRecords.Reallocate(newCapacity); }
    void GiveBackReleased() override { FRecords.GiveBackReleased(); }
    void MoveRecords(int to, int from, int count) override { FRecords.Move(to, from, count); }
    void RotateRecords(int middle) override { FRecords.Rotate(middle, FCount); }
    TRecord& At(int index) { return FRecords[Slot(index)]; }
    const TRecord& At(int index) const { return FRecords[Slot(index)]; }
    // Hands each record of the block, in logical order, to convert with its
    // logical index.
    template <typename Convert>
    void ReadRecords(int first, int count, TPoint* out, Convert convert) const {
        if (count <= 0) return;
        Slot(first + count - 1);
        int slot = Slot(first);
        for (int i = 0; i < count; ++i) {
            out[i] = convert(FRecords[slot], first + i);
            if (++slot == FCount) slot = 0;
        }
    }
    // Stores the record as the newest point, whose X (as stored) is x.
    int Store(const TRecord& record, double x) {
        const TNewSlot next = NextSlot();  // may move the storage
        FRecords[next.Slot] = record;
        NoteNewestX(x);
        return next.Index;
    }

    TvPlotPointColumn<TRecord> FRecords;
};

// X, Y and a flag word: Null, Empty, marker visibility and marker style.
// The values are kept apart, and the flag words only once a point has a
// flag set: a million ordinary points take 16 MB, not 24. MemoryUsed
// still counts the layout's 24 bytes a point.
//
// A list handed over in one call with gaps shares the caller's Ys (see
// TvPlotPointColumn), though a gap's Y reads as a NaN, whatever the caller
// holds there (an infinity, a number beside a NaN X): the gap's flag word
// says that its Y reads as that NaN, so that the caller's Ys need not be
// copied for a few values. Writing the point's Y, or a new point into its
// slot, ends that.
class TvPlotDataNullList final : public TvPlotDataCustomList {
public:
    TvPlotDataNullList();
    double GetX(int index) const override { return FX[Slot(index)]; }
    double GetY(int index) const override { return YAt(Slot(index)); }
    bool GetEmpty(int index) const override;
    bool GetNull(int index) const override;
    void SetX(int index, double value) override { FX[Slot(index)] = value; }
    void SetY(int index, double value) override;
    void SetEmpty(int index, bool value) override;
    void SetNull(int index, bool value) override;
    bool GetMarkerVisible(int index) const override;
    TvPlotMarkerStyle GetMarkerStyle(int index) const override;
    void SetMarkerVisible(int index, bool value) override;
    void SetMarkerStyle(int index, TvPlotMarkerStyle value) override;
    int Add(double x, double y, bool null, bool empty) override;
    void ReadPoints(int first, int count, TPoint* out) const override;
    bool PeekValues(int first, int count, const double*& x, const double*& y) const override;
    int PackValues(int first, int count, double* x, double* y) const override;

protected:
    void Reallocate(int newCapacity) override;
    void GiveBackReleased() override;
    bool AppendBlock(const double* x, const double* y, int count, std::span<const int> gaps) override;
    bool ShareValues(const QList<double>& x, const QList<double>& y, int capacity, std::span<const int> gaps) override;
    void MoveRecords(int to, int from, int count) override;
    void RotateRecords(int middle) override;

private:
    std::uint16_t NewPointFlags(bool null, bool empty) const;
    int AddGrowingOrWithFlags(double x, double y, bool null, bool empty);
    std::uint16_t FlagsAt(int slot) const { return FFlags.Allocated() ? FFlags[slot] : 0; }
    void SetFlagsAt(int slot, std::uint16_t flags);
    // A bit of the list's own in a flag word, beside the point's flags: the
    // slot's Y reads as a NaN, whatever FY holds there.
    static constexpr std::uint16_t kNoNumberYBit = 1 << 7;
    double YAt(int slot) const {
        if (FNoNumberYs && (FFlags[slot] & kNoNumberYBit) != 0) [[unlikely]]
            return std::numeric_limits<double>::quiet_NaN();
        return FY[slot];
    }

    TvPlotPointColumn<double> FX;
    TvPlotPointColumn<double> FY;
    TvPlotPointColumn<std::uint16_t> FFlags;  // none while every word is 0
    // Some flag word may hold kNoNumberYBit; never without flag words.
    bool FNoNumberYs = false;
};

struct TvPlotCompactPoint {
    float X;
    float Y;
};

// X and Y as 32-bit floats; no Null, and no Empty flag: a point whose value
// is no finite number is empty (the channel keeps such a point with a NaN Y).
// Date values (days since 1899) keep only about a minute of precision as
// floats.
class TvPlotDataCompactList final : public TvPlotDataListOf<TvPlotCompactPoint> {
public:
    TvPlotDataCompactList();
    double GetX(int index) const override { return At(index).X; }
    double GetY(int index) const override { return At(index).Y; }
    bool GetEmpty(int index) const override { return IsEmpty(At(index)); }
    void SetX(int index, double value) override { At(index).X = static_cast<float>(value); }
    void SetY(int index, double value) override { At(index).Y = static_cast<float>(value); }
    int Add(double x, double y, bool null, bool empty) override;
    void ReadPoints(int first, int count, TPoint* out) const override {
        ReadRecords(first, count, out, [](const TvPlotCompactPoint& point, int) {
            return TPoint{point.X, point.Y, IsEmpty(point), false};
        });
    }

private:
    static bool IsEmpty(const TvPlotCompactPoint& point) { return !IsFiniteNumber(point.X) || !IsFiniteNumber(point.Y); }
};

// Y alone as a 32-bit float; X is the first X plus the index times an
// interval learned from the first two points (finite ones). As in the
// compact list, a Y that is no finite number is an empty point.
class TvPlotDataCompactIntervalList final : public TvPlotDataListOf<float> {
public:
    TvPlotDataCompactIntervalList();
    // Not checked: any index gives a computed X.
    double GetX(int index) const override { return index * FInterval + FFirstX; }
    double GetY(int index) const override { return At(index); }
    bool GetEmpty(int index) const override { return !IsFiniteNumber(At(index)); }
    // Only the first X can be set: "Data Style does not support setting
    // individual X-Value with the exception of the first X-Value".
    void SetX(int index, double value) override;
    void SetY(int index, double value) override { At(index) = static_cast<float>(value); }
    int Add(double x, double y, bool null, bool empty) override;
    void Clear() override;
    void ReadPoints(int first, int count, TPoint* out) const override {
        ReadRecords(first, count, out,
                    [this](float y, int index) { return TPoint{GetX(index), y, !IsFiniteNumber(y), false}; });
    }

    // Its Xs run by one interval: sorted unless it is negative.
    bool XSorted() const override { return FCount < 2 || FInterval >= 0; }
    // -1 until learned.
    double Interval() const { return FInterval; }
    void SetInterval(double value);
    bool IntervalKnown() const { return FIntervalKnown; }
    double FirstX() const { return FFirstX; }

protected:
    void PointsDeleted(int size) override;

private:
    double FInterval = -1;
    double FFirstX = 0;
    // Kept apart from the value, so that a real interval of -1 is not
    // learned again from the next points.
    bool FIntervalKnown = false;
};

struct TvPlotFullPoint {
    double X;
    double Y;
    bool Null;
    bool Empty;
    double High;
    double Low;
    double Open;
    double Close;
    TvPlotPointAttributes Attributes;
};

// Every value and attribute per point.
class TvPlotDataFullList final : public TvPlotDataListOf<TvPlotFullPoint> {
public:
    TvPlotDataFullList();
    double GetX(int index) const override { return At(index).X; }
    double GetY(int index) const override { return At(index).Y; }
    bool GetEmpty(int index) const override { return At(index).Empty; }
    bool GetNull(int index) const override { return At(index).Null; }
    double GetHigh(int index) const override { return At(index).High; }
    double GetLow(int index) const override { return At(index).Low; }
    double GetOpen(int index) const override { return At(index).Open; }
    double GetClose(int index) const override { return At(index).Close; }
    void SetX(int index, double value) override { At(index).X = value; }
    void SetY(int index, double value) override { At(index).Y = value; }
    void SetEmpty(int index, bool value) override { At(index).Empty = value; }
    void SetNull(int index, bool value) override { At(index).Null = value; }
    void SetHigh(int index, double value) override { At(index).High = value; }
    void SetLow(int index, double value) override { At(index).Low = value; }
    void SetOpen(int index, double value) override { At(index).Open = value; }
    void SetClose(int index, double value) override { At(index).Close = value; }
#define QV8_FULL_ACCESSORS(name, type)                                                   \
    type Get##name(int index) const override { return At(index).Attributes.name; }       \
    void Set##name(int index, type value) override { At(index).Attributes.name = value; }
    QV8_PLOT_POINT_ATTRIBUTES(QV8_FULL_ACCESSORS)
#undef QV8_FULL_ACCESSORS
    int Add(double x, double y, bool null, bool empty) override;
    void ReadPoints(int first, int count, TPoint* out) const override {
        ReadRecords(first, count, out, [](const TvPlotFullPoint& point, int) {
            return TPoint{point.X, point.Y, point.Empty, point.Null};
        });
    }
    bool HasPointAttributes() const override { return true; }

protected:
    const char* DeleteSizeMessage() const override;
};

// A new list of the layout the style names.
std::unique_ptr<TvPlotDataCustomList> CreatePlotDataList(TvPlotDataStyle style);

}  // namespace qv8::plot
