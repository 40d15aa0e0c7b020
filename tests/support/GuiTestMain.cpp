#include <gtest/gtest.h>

#include <QApplication>

// Runs GUI tests inside an application object, on the offscreen platform
// unless the environment asks for another.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
