// The GDI+ control library in a program: a track bar driving a progress bar.

#include <QApplication>

#include "GdiplusWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    GdiplusWindow window;
    window.show();
    return application.exec();
}
