// The panel and button library in a program: a group box with a label and a
// button.

#include <QApplication>

#include "PanelsWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    PanelsWindow window;
    window.show();
    return application.exec();
}
