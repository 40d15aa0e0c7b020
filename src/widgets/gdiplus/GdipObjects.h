#pragma once

// The whole GDI+ object family: surface, pens and brushes, paths, regions
// and matrices, fonts and string formats, images and image attributes.
#include "qv8/widgets/gdiplus/GdipBase.h"
#include "qv8/widgets/gdiplus/GdipBrushes.h"
#include "qv8/widgets/gdiplus/GdipGeometry.h"
#include "qv8/widgets/gdiplus/GdipGraphics.h"
#include "qv8/widgets/gdiplus/GdipImage.h"
#include "qv8/widgets/gdiplus/GdipImageAttributes.h"
#include "qv8/widgets/gdiplus/GdipText.h"
