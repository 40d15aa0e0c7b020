#pragma once

#include <QImage>
#include <QString>

#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"
#include "qv8/platform/ImageList.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

// The splash screen's small HTML text engine: measures, lays out, draws and
// hit-tests markup with fonts, colours, links, pictures, lists, rules,
// shadows and sub- and superscripts on a GDI+ surface. It keeps nothing
// between calls. Tag and attribute names are matched in any case; attribute
// values (font faces, picture sources and paths, link targets) keep the
// case they are written in, as file names on this desktop depend on it.
// Runs of different font sizes on one line share a baseline, which lies at
// the line's bottom less the largest descent (and less a picture's offset),
// so small text is not hung from the top of a tall line.
//
// Text lays out as written: a line feed ends a line (alone, or after a
// carriage return); the end of a list ends its last item's line; a rule
// spans the whole line; strike-out draws its line (the GDI+ fonts carry
// none); the plain text has a line end for every line a tag ends.
//
// A paragraph's closing tag ends its line and clears the background, and
// nothing more: its alignment and indent hold for the lines after it until
// a paragraph tag sets others. The laid-out width is the widest line's own
// width + 2, which callers size and place text boxes by: alignment and
// indent do not widen it, so a right-aligned or indented line may be drawn
// past it. An underlined link's underline goes on under the spaces between
// its words.
//
// Control characters other than the tab and the line ends are left out of
// the markup before anything reads it, as the text routines leave them out
// of what they draw: a text lays out, draws, hit-tests and gives its plain
// text as the same text without them. So they take no room and no ink, a
// tag or an entity with one inside reads as without it, and two spaces one
// stood between collapse as spaces do. A null character is one of them and
// ends neither the text nor a run: a run is measured, drawn and given its
// height whole, where ending it at a null would give it the height of all
// its characters but the width and the ink of those before the null.
namespace qv8::gdiplus {

class TGDIPPictureContainer;

// The desktop's icon of a file or folder for the "SSYS:" and "LSYS:"
// picture sources. It is chosen by the name or its extension and never
// opens the file. A number in place of a name (an index into the desktop's
// own image list elsewhere) has no meaning here: no icon, nothing drawn.
class IShellIconProvider {
public:
    virtual ~IShellIconProvider() = default;
    // A null image when there is no icon.
    virtual QImage Icon(const QString& nameOrPath, bool large) const = 0;
};

// Icons from the desktop theme by the file's type as its name tells it;
// none for a name with a null character, which no file can have.
class TThemeShellIconProvider : public IShellIconProvider {
public:
    QImage Icon(const QString& nameOrPath, bool large) const override;
};

struct THtmlTextOptions {
    TRect Bounds;
    const TCustomImageList* Images = nullptr;
    int PointX = 0;
    int PointY = 0;
    int FocusIndex = -1;  // 0-based
    int HoverIndex = -1;  // 1-based
    int ShadowShift = 0;
    bool HotSpotOnly = false;
    bool MeasureOnly = false;
    bool Printing = false;
    bool IsSelected = false;
    bool BlinkOn = true;
    bool HoverOnlyStyle = false;
    bool Wrap = true;
    double IconScale = 1.0;
    TColor LinkColor = clBlue;
    TColor HoverBackColor = clNone;
    TColor HoverTextColor = clNone;
    TColor ShadowColor = clGray;
    const TGDIPPictureContainer* Pictures = nullptr;
    int LineGap = 0;
    // None: the theme's icons.
    const IShellIconProvider* ShellIcons = nullptr;
};

struct THtmlTextResult {
    QString LinkUnderPoint;
    QString PlainText;
    QString FocusedLink;
    int LaidOutWidth = 0;
    int LaidOutHeight = 0;
    int LinkCount = 0;
    int LinkIndexUnderPoint = -1;
    TRect LinkRect;
};

// Measures (and, unless options.MeasureOnly, draws) html inside
// options.Bounds starting in baseFont; answers whether the point lies on a
// link. Terminates on any input, never lays out a negative size and gives
// the same result for the same arguments.
bool DrawHtmlText(TGPGraphics& graphics, const TFont& baseFont, const QString& html, const THtmlTextOptions& options,
                  THtmlTextResult& result);

// Colour by its lower-case name ("clred", "clbtnface", ...); black for a
// name not known.
TColor ColorFromName(const QString& name);
// "#RRGGBB" as a colour; black unless six hexadecimal digits follow "#".
TColor ColorFromHex(const QString& hex);
// Replaces the first occurrence of what (ignoring case); false when none.
bool ReplaceFirstNoCase(const QString& what, const QString& with, QString& text);

}  // namespace qv8::gdiplus
