// corvatex: the skin editor. Works on the catalogue in the current working folder.
#include <QApplication>
#include <QFont>
#include <QIcon>

#include "editor_resources.h"
#include "frm_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvatex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvatex"));
    cvx::init_editor_resources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/corvatex/corvatex.png")));

    // The windows have fixed layouts in pixels, drawn for a small, narrow dialog
    // font: keep the platform's font family, at 8 points, semi-condensed where the
    // family has such a face.
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    font.setStretch(QFont::SemiCondensed);
    QApplication::setFont(font);

    frm_main main_window;
    if (!main_window.load()) return 1;
    return QApplication::exec();
}
