// The editor's settings: the catalogue used last per installation, the zoom
// window's values, the keys and stored forms that earlier settings files hold,
// and a portable copy's settings beside the program.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/editor_settings.h"
#include "settings/qt_settings_kept_as_found.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cvx::test::read_file;
using cvx::test::write_file;

TEST(CatalogueUsedLast, RemembersTheFoldersBytes) {
    cvx::test::TempDir dir;
    const fs::path file = dir / "corvatex.conf";
    const fs::path program = "/opt/corvatex/bin";
    {
        const cvx::EditorSettings settings(file);
        EXPECT_FALSE(settings.catalogue_used_last(program));
    }
    for (const std::string folder :
         {"/home/u/skins/catalogue", "/home/u/my skins/caf\xe9", "/tmp/a,b=c;[d]"}) {
        {
            cvx::EditorSettings settings(file);
            settings.remember_catalogue(folder, program);
        }
        const cvx::EditorSettings settings(file);
        EXPECT_EQ(settings.catalogue_used_last(program), std::optional(fs::path(folder)));
    }
}

// Each installation remembers its own catalogue: what a program elsewhere used
// last is taken as unset, and an entry from before programs noted who used it
// (no used_last_by) is taken by any.
TEST(CatalogueUsedLast, IsRememberedPerInstallation) {
    cvx::test::TempDir dir;
    const fs::path file = dir / "corvatex.conf";
    {
        cvx::EditorSettings settings(file);
        settings.remember_catalogue("/media/usb/Corvatex/catalogue", "/media/usb/Corvatex");
    }
    {
        const cvx::EditorSettings settings(file);
        EXPECT_EQ(settings.catalogue_used_last("/media/usb/Corvatex"),
                  std::optional(fs::path("/media/usb/Corvatex/catalogue")));
        EXPECT_EQ(settings.catalogue_used_last("/media/usb/Corvatex/./"),
                  std::optional(fs::path("/media/usb/Corvatex/catalogue")));
        EXPECT_EQ(settings.catalogue_used_last("/usr/bin"), std::nullopt);
    }
    {
        QSettings earlier(QString::fromStdString(file.string()), QSettings::IniFormat);
        earlier.remove(QStringLiteral("catalogue/used_last_by"));
    }
    const cvx::EditorSettings settings(file);
    EXPECT_EQ(settings.catalogue_used_last("/usr/bin"),
              std::optional(fs::path("/media/usb/Corvatex/catalogue")));
}

// The keys and the forms of the values stay as earlier versions wrote them: a
// settings file written then reads, and what is written now reads the same way,
// byte for byte.
TEST(EditorSettings, KeepsTheKeysAndFormsOfEarlierSettingsFiles) {
    cvx::test::TempDir dir;
    const std::string earlier =
        "[catalogue]\n"
        "used_last=@ByteArray(/home/u/skins/catalogue)\n"
        "used_last_by=@ByteArray(/opt/corvatex/bin)\n"
        "\n"
        "[zoom]\n"
        "factor=4\n"
        "outlines=true\n";
    write_file(dir / "earlier.conf", earlier);
    {
        const cvx::EditorSettings settings(dir / "earlier.conf");
        EXPECT_EQ(settings.catalogue_used_last("/opt/corvatex/bin"),
                  std::optional(fs::path("/home/u/skins/catalogue")));
        EXPECT_EQ(settings.zoom_factor(), 4);
        EXPECT_TRUE(settings.zoom_outlines());
    }
    {
        cvx::EditorSettings settings(dir / "now.conf");
        // Nothing kept yet: the zoom window's first factor and no outlines.
        EXPECT_EQ(settings.zoom_factor(), 2);
        EXPECT_FALSE(settings.zoom_outlines());
        settings.set_zoom_factor(4);
        settings.set_zoom_outlines(true);
        settings.remember_catalogue("/home/u/skins/catalogue", "/opt/corvatex/bin");
    }
    EXPECT_EQ(read_file(dir / "now.conf"), earlier);
}

// A program with portable.txt beside it keeps its settings in corvatex.ini there,
// and leaves Qt's own settings (the file dialogs') as it found them; without the
// marker the settings are the user's.
TEST(EditorSettings, APortableCopyKeepsEverySettingBesideTheProgram) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The user's settings store of this test is a folder of its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    const fs::path program = fs::path(dir.path().toStdString()) / "Corvatex";
    fs::create_directories(program);
    cvx::choose_editor_settings(program);
    EXPECT_FALSE(cvx::portable_settings_folder());
    EXPECT_NE(cvx::EditorSettings().location().toStdString(), (program / "corvatex.ini").string());

    write_file(program / "portable.txt", "portable\r\n");
    EXPECT_TRUE(cvx::is_portable_copy(program));
    cvx::choose_editor_settings(program);
    EXPECT_EQ(cvx::portable_settings_folder(), std::optional(program));
    {
        cvx::EditorSettings settings;
        EXPECT_EQ(settings.location().toStdString(), (program / "corvatex.ini").string());
        settings.set_zoom_factor(4);
    }
    EXPECT_TRUE(fs::is_regular_file(program / "corvatex.ini"));
    EXPECT_NE(read_file(program / "corvatex.ini").find("factor=4"), std::string::npos);

    // What Qt's file dialogs write during a portable run is gone at its end: the
    // file when there was none, the values as they were when there was one.
    const fs::path qt_own =
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().toStdString();
    ASSERT_EQ(qt_own.string().rfind(dir.path().toStdString(), 0), 0u) << "the test's own settings folder";
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "there was a file" : "there was none");
        fs::remove(qt_own);
        if (existed) {
            QSettings before(QSettings::UserScope, QStringLiteral("QtProject"));
            before.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("kept"));
        }
        {
            cvx::QtSettingsKeptAsFound kept;
            QSettings during(QSettings::UserScope, QStringLiteral("QtProject"));
            during.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("portable"));
            during.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///usb"));
            during.sync();
        }
        EXPECT_EQ(fs::exists(qt_own), existed);
        const QSettings after(QSettings::UserScope, QStringLiteral("QtProject"));
        EXPECT_EQ(after.allKeys(),
                  existed ? QStringList{QStringLiteral("FileDialog/history")} : QStringList{});
        if (existed) {
            EXPECT_EQ(after.value(QStringLiteral("FileDialog/history")).toString(), "kept");
        }
    }

    // Back to the user's settings for the tests that follow.
    fs::remove(program / "portable.txt");
    cvx::choose_editor_settings(program);
    EXPECT_FALSE(cvx::portable_settings_folder());
}

}  // namespace
