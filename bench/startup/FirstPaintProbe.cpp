// A Qt generic plugin that the start-up benchmark loads into the program it
// measures (through Qt's own QT_QPA_GENERIC_PLUGINS and QT_PLUGIN_PATH), so
// the editor needs no switch of its own to report its first paint.
//
// Its key carries the class of the window to watch after a colon, for
// example "qv8firstpaint:QMainWindow". Once the first frame of that window
// has been painted, it writes one line to stderr:
//   qv8-first-paint <CLOCK_MONOTONIC ns> <process CPU time ns>
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(const QString& windowClass) : FWindowClass(windowClass.toLatin1()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (FSeen || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window->inherits(FWindowClass.constData())) return false;
        FSeen = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The whole frame (every child) is painted and flushed within the
        // event that brought this first paint; the report waits for it.
        QTimer::singleShot(0, this, [] {
            std::fprintf(stderr, "qv8-first-paint %lld %lld\n", Nanoseconds(CLOCK_MONOTONIC),
                         Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stderr);
        });
        return false;
    }

private:
    QByteArray FWindowClass;
    bool FSeen = false;
};

}  // namespace

class FirstPaintProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintProbe.json")

public:
    QObject* create(const QString& key, const QString& specification) override {
        if (key.compare(QLatin1String("qv8firstpaint"), Qt::CaseInsensitive) != 0) return nullptr;
        return new FirstPaintWatch(specification.isEmpty() ? QStringLiteral("QWidget") : specification);
    }
};

#include "FirstPaintProbe.moc"
