// The editor and corvatex-cli write a skin through the same writer: the same
// pixels give a file with the same bytes, whichever program saved it.

#include <QFile>
#include <QPushButton>
#include <QTest>

#include "editor_fixture.h"
#include "test_support/child_process.h"

namespace cvx::test {
namespace {

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class SkinBytesTest : public EditorTest {
protected:
    void click(const char* button) {
        QTest::mouseClick(main_->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(SkinBytesTest, SaveSkinAndCorvatexCliWriteTheSameBytes) {
    write_catalogue(default_catalogue());
    write_picture(QStringLiteral("loaded.bmp"), 7);
    start();
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("loaded.bmp")));
    click("but_load");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("by editor.bmp")));
    click("but_save");

    // The same skin from the command line: the loaded picture, nothing painted over it.
    cvx::test::ChildOptions options;
    options.working_folder = dir_.path().toStdString();
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const cvx::test::RunResult run =
        cvx::test::ChildProcess::run_program(
            {CVX_CLI_PROGRAM, "compose", "--base", "loaded.bmp", "-o", "by cli.bmp"}, options)
            .wait();
    ASSERT_EQ(run.exit_code, 0);

    const QByteArray by_editor = file_bytes(path(QStringLiteral("by editor.bmp")));
    ASSERT_FALSE(by_editor.isEmpty());
    EXPECT_EQ(by_editor, file_bytes(path(QStringLiteral("by cli.bmp"))));
}

}  // namespace
}  // namespace cvx::test
