// The yardstick of the start-up benchmark: an empty Qt window of the main
// window's size, started and measured exactly as the editor is.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(1125, 725);
    window.show();
    return application.exec();
}
