// exit_time_probe SCENARIO [MS]: starts the editor as qv8-editor does, takes
// it to the exit window's OK in one of the ways a user reaches the exit and
// prints on standard error "MARK <step> <wall-clock ns>" for the steps, so
// that scripts/exit-time.sh can tell how long the process lives once its
// window is gone. Scenarios:
//   idle MS       OK MS after the start (before or during the search)
//   connected MS  OK MS after the link is up (or 8 s after the start)
//   edit MS       MS after the link is up, a band frequency step on the
//                 microphone page, then OK at once (or EXIT_AFTER_EDIT_MS later)
//   demo MS       MS after the start the scan window's demo button, OK 300 ms later
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>

#include "app/EditorStartup.h"
#include "dialogs/MessageWindows.h"
#include "dialogs/TfmNetwork.h"
#include "mainwindow/TfmMain.h"
#include "mainwindow/ValueControls.h"
#include "qv8/widgets/panels/PbBmpBtn.h"

namespace {

using namespace std::chrono;

void Mark(const char* step) {
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "MARK %s %lld\n", step, static_cast<long long>(ns));
}

class ExitDriver : public QObject {
public:
    ExitDriver(qv8::TfmMain& main, QString scenario, milliseconds wait)
        : FMain(main), FScenario(std::move(scenario)), FWait(wait) {
        main.installEventFilter(this);
        connect(&FPoll, &QTimer::timeout, this, [this] { Poll(); });
        FPoll.start(5);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) Mark("hidden");
        return false;
    }

private:
    bool Linked() const { return FMain.IsConnected() || steady_clock::now() - FStart > 8s; }

    void Poll() {
        const bool afterLink = FScenario == QStringLiteral("connected") || FScenario == QStringLiteral("edit");
        if (afterLink && !FLinkedAt) {
            if (!Linked()) return;
            FLinkedAt = steady_clock::now();
            Mark("connected");
        }
        if (steady_clock::now() - FLinkedAt.value_or(FStart) < FWait) return;
        FPoll.stop();
        if (FScenario == QStringLiteral("edit")) return EditThenExit();
        if (FScenario == QStringLiteral("demo")) return DemoThenExit();
        Exit();
    }

    void EditThenExit() {
        for (const char* name : {"bmbMenuInA", "bmbEq9InA"})
            QTest::mouseClick(FMain.ControlAs<qv8::TPbBmpButton>(QString::fromLatin1(name)), Qt::LeftButton);
        auto* slider = FMain.ControlAs<qv8::TrackBar>(QStringLiteral("isEqFreqInA"));
        slider->SetPosition(slider->Position() + 1);
        Mark("edit");
        const int after = qEnvironmentVariableIntValue("EXIT_AFTER_EDIT_MS");
        if (after <= 0) return Exit();
        QTimer::singleShot(after, this, [this] { Exit(); });
    }

    void DemoThenExit() {
        auto* scan = FMain.findChild<qv8::TfmNetwork*>();
        QTest::mouseClick(scan->findChild<qv8::TPbBmpButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
        Mark("demo");
        QTimer::singleShot(300, this, [this] { Exit(); });
    }

    void Exit() {
        Mark("close");
        FMain.close();
        auto* exitWindow = FMain.findChild<qv8::TfmExit*>();
        QTest::mouseClick(exitWindow->findChild<qv8::TPbBmpButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }

    qv8::TfmMain& FMain;
    const QString FScenario;
    const milliseconds FWait;
    const steady_clock::time_point FStart = steady_clock::now();
    std::optional<steady_clock::time_point> FLinkedAt;
    QTimer FPoll;
};

}  // namespace

int main(int argc, char** argv) {
    qv8::EditorApplication application(argc, argv);
    const QString scenario = QString::fromLatin1(argc > 1 ? argv[1] : "idle");
    const milliseconds wait(argc > 2 ? QByteArray(argv[2]).toInt() : 0);
    {
        qv8::EditorStartup startup(application);
        if (!startup.Start()) return 0;
        ExitDriver driver(*startup.MainWindow(), scenario, wait);
        startup.Run();
        Mark("exec-returned");
    }
    Mark("windows-destroyed");
    return 0;
}
