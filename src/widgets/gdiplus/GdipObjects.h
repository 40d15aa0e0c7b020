#pragma once

// The whole GDI+ object family: surface, pens and brushes, paths, regions
// and matrices, fonts and string formats, images and image attributes.
#include "widgets/gdiplus/GdipBase.h"
#include "widgets/gdiplus/GdipBrushes.h"
#include "widgets/gdiplus/GdipGeometry.h"
#include "widgets/gdiplus/GdipGraphics.h"
#include "widgets/gdiplus/GdipImage.h"
#include "widgets/gdiplus/GdipImageAttributes.h"
#include "widgets/gdiplus/GdipText.h"
