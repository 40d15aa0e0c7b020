// The plot library in a program: a window with an XY plot of two channels.
// The Properties button of the plot's toolbar opens the property editor.

#include <QApplication>

#include "PlotWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PlotWindow window;
    window.show();
    return application.exec();
}
