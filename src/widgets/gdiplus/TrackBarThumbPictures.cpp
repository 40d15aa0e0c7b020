/*
 * Fills a thumb's pictures from bitmaps compiled into the program, building each resource name
 * from orientation and look, as in ":/gdiplus/thumb_vertical_hot.bmp". The resources are
 * registered before the first picture is opened, because a static library's resources are not
 * registered by themselves.
 */
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

#include <QFile>

// The pictures are compiled into the static library; registering them must
// happen outside any namespace.
static void RegisterThumbResources() {
    // The initialiser of a function-local static runs once, so later calls register nothing.
    static const bool registered = [] {
        Q_INIT_RESOURCE(gdiplus_thumbs);
        return true;
    }();
    (void)registered;
}

namespace qv8::gdiplus {

namespace {

void LoadInto(TGDIPPicture& picture, TTrackBarOrientation orientation, const char* look) {
    const QString name = QStringLiteral(":/gdiplus/thumb_%1_%2.bmp")
                             .arg(orientation == TTrackBarOrientation::trVertical ? "vertical" : "horizontal",
                                  QLatin1String(look));
    QFile file(name);
    // A picture that cannot be opened is left as it was.
    if (!file.open(QIODevice::ReadOnly)) return;
    picture.LoadFromBytes(file.readAll());
}

}  // namespace

void LoadStockThumbPictures(TTrackBarThumb& thumb, TTrackBarOrientation orientation, bool withDisabled) {
    RegisterThumbResources();
    LoadInto(thumb.Picture(), orientation, "normal");
    LoadInto(thumb.PictureHot(), orientation, "hot");
    LoadInto(thumb.PictureDown(), orientation, "down");
    if (withDisabled) LoadInto(thumb.PictureDisabled(), orientation, "disabled");
}

}  // namespace qv8::gdiplus
