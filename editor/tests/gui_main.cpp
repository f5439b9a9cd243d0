// Test main for the editor's GUI tests: one QApplication for all cases, on the
// offscreen platform unless the environment names another. What Qt stores for the
// user (the file dialogs' settings) goes into a temporary settings folder, not into
// the settings of the user who runs the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "test_support/temp_dir.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const cvx::test::TempDir settings;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.path().string()));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
