/*
 * Keeps plots in a singly linked list in which each member owns the next, so the head pointer
 * holds the whole chain. AddOrReplace copies the caller's points first, then asks Find for the id
 * and either swaps the points in place or pushes a new member at the head. Append feeds another
 * list through it, while the copy constructor pushes its copies directly.
 */
#include "controls/PlotList.h"

#include <algorithm>

namespace qv8 {

TPlotListMember::TPlotListMember(const TPlotListMember& other)
    : X(other.X), Y(other.Y), Color(other.Color), Style(other.Style), NumPoints(other.NumPoints), Id(other.Id) {}

TPlotList::TPlotList(const TPlotList& other) {
    for (const TPlotListMember* member = other.Head(); member; member = member->Next.get()) {
        auto copy = std::make_unique<TPlotListMember>(*member);
        // Pushing each copy at the head turns A, B, C into C, B, A.
        copy->Next = std::move(FHead);
        FHead = std::move(copy);
    }
}

TPlotList::~TPlotList() { Clear(); }

void TPlotList::Clear() {
    // Unlinked one by one, so a long list does not recurse in destructors.
    while (FHead) FHead = std::move(FHead->Next);
}

TPlotListMember* TPlotList::Find(int id) const {
    for (TPlotListMember* member = FHead.get(); member; member = member->Next.get())
        if (member->Id == id) return member;
    return nullptr;
}

bool TPlotList::AddOrReplace(const double* x, const double* y, int count, int id, std::uint32_t colour,
                             TMyPlotStyle style) {
    // A negative count would put x + count before x; a count of zero still adds the plot or
    // empties it.
    count = std::max(count, 0);
    // Copied before anything is released: the arrays may be the plot's own.
    std::vector<double> newX(x, x + count);
    std::vector<double> newY(y, y + count);
    if (TPlotListMember* member = Find(id)) {
        member->X = std::move(newX);
        member->Y = std::move(newY);
        member->NumPoints = count;
        return true;
    }
    auto member = std::make_unique<TPlotListMember>();
    member->X = std::move(newX);
    member->Y = std::move(newY);
    member->NumPoints = count;
    member->Id = id;
    member->Color = colour;
    member->Style = style;
    member->Next = std::move(FHead);
    FHead = std::move(member);
    return false;
}

bool TPlotList::Remove(int id) {
    // link is the pointer that owns the member, FHead or some Next, so removing the head needs no
    // special case.
    for (std::unique_ptr<TPlotListMember>* link = &FHead; *link; link = &(*link)->Next) {
        if ((*link)->Id == id) {
            *link = std::move((*link)->Next);
            return true;
        }
    }
    return false;
}

void TPlotList::Append(const TPlotList& other) {
    if (&other == this) return;
    for (const TPlotListMember* member = other.Head(); member; member = member->Next.get())
        AddOrReplace(member->X.data(), member->Y.data(), member->NumPoints, member->Id, member->Color, member->Style);
}

}  // namespace qv8
