#pragma once

#include "qv8/widgets/gdiplus/GdipTypes.h"

// The GDI+ object layer on Qt. Each class stands for one kind of GDI+
// object and keeps the status convention: an operation answers its Status
// and a failure is kept in the object (an Ok never clears an earlier
// failure); GetLastStatus answers the kept status and resets it. Nothing
// raises. Drawing keeps GDI+'s geometry where Qt's differs: antialiased
// drawing puts pixel centres on integer coordinates (the surface shifts by
// half a pixel), arcs run clockwise with y down from the x axis, dash
// patterns are GDI+'s (dot 1,1; dash 3,1; dash-dot 3,1,1,1; dash-dot-dot
// 3,1,1,1,1,1), hatches are 8 x 8 patterns anchored at the surface origin,
// fonts are sized in pixels at 96 dots per inch.
namespace qv8::gdiplus {

class TGdiplusBase {
public:
    TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;
    virtual ~TGdiplusBase() = default;

protected:
    // Keeps a failure; answers status.
    Status Record(Status status) {
        if (status != Ok) lastResult = status;
        return status;
    }
    Status lastResult = Ok;
};

}  // namespace qv8::gdiplus
