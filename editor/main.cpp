// corvatex: the skin editor. Works on the catalogue in the current working folder;
// started where there is none (from the desktop menu, in the home folder), it
// looks for one elsewhere. The start-up, in order: the arguments; the settings
// (settings/editor_settings.h), which remember the catalogue used last; the search
// for the catalogue (catalogue_search/catalogue_locator.h); the main window's load
// handler, which reads the catalogue found behind the splash window, or says why
// it does not read and lets the user choose another
// (catalogue_search/catalogue_start.h); the catalogue read is remembered. A skin
// picture named on the command line is loaded once the editor has started.
// --help and --version are answered before anything of the window system is
// touched.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue_search/catalogue_locator.h"
#include "catalogue_search/catalogue_messages.h"
#include "catalogue_search/catalogue_start.h"
#include "editor_resources.h"
#include "files/path_text.h"
#include "frm_main.h"
#include "qt_path/qt_path.h"
#include "settings/editor_settings.h"
#include "settings/qt_settings_kept_as_found.h"
#include "skin_file_dialog.h"
#include "start_arguments.h"

int main(int argc, char** argv) {
    // Paths are spelled as Qt gives them (UTF-8 on Windows, see qt_path/qt_path.h).
    cvx::files::set_path_encoding(cvx::files::PathEncoding::Utf8);
    if (const std::optional<int> exit_code =
            cvx::answer_help_or_version(cvx::files::program_arguments(argc, argv), std::cout, std::cerr))
        return *exit_code;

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

    // Qt has taken its own options out of argv; the rest are ours, as bytes (on
    // Windows from the wide command line, which Qt's options are taken out of too).
    std::error_code ec;
    const std::filesystem::path started_in = std::filesystem::current_path(ec);
    std::vector<std::string> given;
#ifdef _WIN32
    const QStringList qt_arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < qt_arguments.size(); ++i) given.push_back(cvx::path_bytes(qt_arguments[i]));
#else
    given.assign(argv + 1, argv + argc);
#endif
    const cvx::StartArguments arguments = cvx::read_start_arguments(given, started_in);

    const std::filesystem::path program_folder = cvx::fs_path(QApplication::applicationDirPath());
    cvx::choose_editor_settings(program_folder);
    cvx::EditorSettings settings;
    // Made before the main window, so that it goes after every file dialog.
    const cvx::QtSettingsKeptAsFound qt_settings_kept;
    const cvx::CatalogueSearch search = cvx::find_catalogue(cvx::catalogue_places(
        started_in, arguments.catalogue_folder, settings.catalogue_used_last(program_folder), program_folder,
        cvx::portable_settings_folder().has_value()));
    std::cerr << cvx::passed_over_note(search) << std::flush;
    frm_main main_window(cvx::start_catalogue(search, started_in));
    if (!main_window.load()) return 1;

    settings.remember_catalogue(main_window.catalogue().root(), program_folder);
    // A Windows user never sees standard error: the window says it too.
    if (const std::string passed_over = cvx::passed_over_message(search); !passed_over.empty())
        main_window.show_after_start(cvx::path_text(passed_over));
    // Started away from its catalogue (from the desktop menu), the editor's file
    // dialogs would open in a folder the user did not choose for skins: they start
    // in the pictures folder.
    if (!cvx::found_where_started(search)) cvx::set_first_dialog_folder(cvx::pictures_folder());
    if (arguments.picture) main_window.load_start_picture(cvx::path_text(*arguments.picture));
    return QApplication::exec();
}
