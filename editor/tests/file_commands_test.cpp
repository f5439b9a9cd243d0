// "Load skin", "Save skin" and "Generate random" through their buttons, with the
// file dialog answered through the seam (and once shown for real, for its filter).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "catalogue/part_category.h"
#include "editing/skin_file.h"
#include "editor/frm_import.h"
#include "editor/skin_file_dialog.h"
#include "editor_fixture.h"
#include "skin/picture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

constexpr const char* kBaseLists[] = {"com_face",   "com_jacket", "com_pants",
                                      "com_pocket", "com_shoes",  "com_hands"};

class FileCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }
    void click(const char* button) {
        QTest::mouseClick(main_->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A skin picture with a pattern in every region, written as `format`.
    QImage write_skin(const QString& name, const char* format, QSize size = {256, 256}) {
        QImage skin(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) skin.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
        EXPECT_TRUE(skin.save(path(name), format));
        return skin;
    }
    std::vector<std::string> list_texts() {
        std::vector<std::string> out;
        for (PartCategory c : cvx::kAllCategories) out.push_back(main_->lists().current_text(c));
        return out;
    }
};

TEST_F(FileCommandsTest, LoadShowsThePictureAndEntersTheLoadedSkinState) {
    frm_main& w = start();
    const QImage skin = write_skin(QStringLiteral("Skin.BMP"), "BMP");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("Skin.BMP")));
    click("but_load");

    ASSERT_EQ(cvx::DialogSeam::file_requests().size(), 1u);
    const auto& request = cvx::DialogSeam::file_requests().front();
    EXPECT_EQ(request.accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(request.name_filters, QStringList{"Graphic files (*.bmp; *.rle; *.gif; *.jpg; *.jpeg)"});
    EXPECT_EQ(request.name_patterns, (QStringList{"*.bmp", "*.rle", "*.gif", "*.jpg", "*.jpeg"}));
    EXPECT_TRUE(request.initial_file_name.isEmpty());

    EXPECT_EQ(w.canvas().image(), skin);
    EXPECT_EQ(preview_pixels(), skin);
    for (const char* name : kBaseLists) EXPECT_EQ(combo(name)->currentText(), "<loaded skin>") << name;
    EXPECT_EQ(combo("com_face_ac")->currentText(), "<nothing>");
    EXPECT_FALSE(combo("com_face_ac")->isEnabled());
    EXPECT_FALSE(combo("com_jacket_ac")->isEnabled());
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

TEST_F(FileCommandsTest, CancelledOrFailedLoadChangesNothingSilently) {
    frm_main& w = start();
    QFile junk(path(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("these are no pixels\n");
    junk.close();
    const QImage before = w.canvas().image();
    const auto texts_before = list_texts();

    cvx::DialogSeam::set_next_cancel();
    click("but_load");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("notes.bmp")));
    click("but_load");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("missing.bmp")));
    click("but_load");

    EXPECT_EQ(cvx::DialogSeam::file_requests().size(), 3u);
    EXPECT_EQ(w.canvas().image(), before);
    EXPECT_EQ(list_texts(), texts_before);
    EXPECT_TRUE(combo("com_face_ac")->isEnabled() && combo("com_jacket_ac")->isEnabled());
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// A skin named on the command line ("Open with" from a file manager) loads as the
// same file chosen in the "Load skin" dialog would, and a file that is no picture
// changes nothing there either.
TEST_F(FileCommandsTest, ASkinNamedOnTheCommandLineLoadsAsLoadSkinWould) {
    write_skin(QStringLiteral("skin.gif"), "BMP");  // the content decides, not the name
    write_skin(QStringLiteral("skin.jpg"), "JPG");
    QFile junk(path(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("these are no pixels\n");
    junk.close();

    for (const char* name : {"skin.gif", "skin.jpg", "notes.bmp", "missing.bmp"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        frm_main& by_dialog = start();
        cvx::DialogSeam::set_next_file_name(file);
        click("but_load");
        const QImage expected_canvas = by_dialog.canvas().image();
        const auto expected_texts = list_texts();
        const bool expected_enabled = combo("com_face_ac")->isEnabled();

        frm_main& by_argument = start();
        by_argument.load_skin_file(file);
        EXPECT_EQ(by_argument.canvas().image(), expected_canvas);
        EXPECT_EQ(list_texts(), expected_texts);
        EXPECT_EQ(combo("com_face_ac")->isEnabled(), expected_enabled);
        EXPECT_EQ(combo("com_jacket_ac")->isEnabled(), expected_enabled);
        // The dialog offers it next only when it loaded.
        const bool loaded = by_argument.canvas().image() != cvx::default_skin();
        EXPECT_EQ(by_argument.last_file_name(), loaded ? file : QString());
        EXPECT_TRUE(cvx::DialogSeam::messages().empty());
    }
    // The pictures did load: the canvas is not the default skin.
    frm_main& w = start();
    w.load_skin_file(path(QStringLiteral("skin.gif")));
    EXPECT_NE(w.canvas().image(), cvx::default_skin());
}

// A picture named on the command line that cannot be read is named in a message
// with the reason, once the main window shows; it changes nothing. One that reads
// says nothing.
TEST_F(FileCommandsTest, AStartPictureThatCannotBeReadIsNamedWithTheReason) {
    write_skin(QStringLiteral("skin.bmp"), "BMP");
    QFile junk(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("these are no pixels\n");
    junk.close();
    QDir().mkpath(path(QStringLiteral("a folder")));
    struct Case {
        const char* name;
        const char* reason;  // empty: it loads
    };
    const Case cases[] = {
        {"nosuch.bmp", "file not found"},
        {"notes.txt", "not a BMP"},
        {"a folder", "is a folder"},
        {"skin.bmp", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvx::DialogSeam::reset();
        const QString file = path(QString::fromLatin1(c.name));
        const bool loads = *c.reason == '\0';
        if (!loads) cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
        frm_main& w = start(/*end_splash=*/false);
        w.load_start_picture(file);
        EXPECT_TRUE(cvx::DialogSeam::messages().empty()) << "not before the main window shows";
        w.end_splash();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (loads) {
            EXPECT_TRUE(cvx::DialogSeam::messages().empty());
            EXPECT_NE(w.canvas().image(), cvx::default_skin());
            continue;
        }
        ASSERT_EQ(cvx::DialogSeam::messages().size(), 1u);
        const cvx::DialogSeam::Message& m = cvx::DialogSeam::messages().front();
        EXPECT_EQ(m.caption, "Corvatex");
        EXPECT_TRUE(m.text.contains(file)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromLatin1(c.reason))) << m.text.toStdString();
        EXPECT_EQ(w.canvas().image(), cvx::default_skin());
        EXPECT_EQ(combo("com_face")->currentText(), "normal");
        EXPECT_EQ(w.history().undo_count(), 0u);
    }
}

TEST_F(FileCommandsTest, SaveWritesTheCanvasUnderExactlyTheGivenName) {
    frm_main& w = start();
    pick_with_mouse(combo("com_jacket"), 2);
    for (const char* name : {"plain", "skin.gif", "out.bmp"}) {
        SCOPED_TRACE(name);
        cvx::DialogSeam::set_next_file_name(path(QString::fromLatin1(name)));
        click("but_save");
        const auto& request = cvx::DialogSeam::file_requests().back();
        EXPECT_EQ(request.accept_mode, QFileDialog::AcceptSave);
        EXPECT_EQ(request.name_filters, QStringList{"Graphic file (*.bmp)"});
        EXPECT_EQ(request.name_patterns, QStringList{"*.bmp"});
        QFile saved(path(QString::fromLatin1(name)));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.startsWith("BM"));
        EXPECT_EQ(bytes.size(), 54 + 256 * 256 * 3) << "uncompressed 24-bit";
        const cvx::Result<QImage> back = cvx::load_picture(saved.fileName().toStdString());
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value(), w.canvas().image());
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("plain.bmp")))) << "no extension is added";

    // A cancel writes nothing; an existing file is replaced without a question.
    const QImage before = w.canvas().image();
    cvx::DialogSeam::set_next_cancel();
    click("but_save");
    EXPECT_EQ(w.canvas().image(), before);
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// A skin that cannot be written is never taken for saved: one message names the
// file and the reason, and nothing else changes. (A cancel stays silent, above.)
TEST_F(FileCommandsTest, ASaveThatCannotWriteItsFileSaysSoAndChangesNothing) {
    frm_main& w = start();
    pick_with_mouse(combo("com_jacket"), 2);
    write_skin(QStringLiteral("first.bmp"), "BMP");
    QDir().mkpath(path(QStringLiteral("a folder")));
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"a folder that does not exist", path(QStringLiteral("no such folder/skin.bmp"))},
        // A name typed behind the pre-filled one.
        {"a file taken for a folder",
         path(QStringLiteral("first.bmp")) + "/" + path(QStringLiteral("second.bmp"))},
        {"the name of a folder", path(QStringLiteral("a folder"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvx::DialogSeam::reset();
        const QImage canvas_before = w.canvas().image();
        const auto texts_before = list_texts();
        cvx::DialogSeam::set_next_file_name(c.path);
        cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
        click("but_save");

        ASSERT_EQ(cvx::DialogSeam::messages().size(), 1u);
        const cvx::DialogSeam::Message& m = cvx::DialogSeam::messages().front();
        EXPECT_EQ(m.caption, "Corvatex");
        EXPECT_EQ(m.icon, QMessageBox::Information);
        // The file as the user gave it, and the reason the write failed.
        const cvx::Status failure = cvx::save_skin(cvx::SkinCanvas(), c.path.toStdString());
        ASSERT_FALSE(failure.ok());
        EXPECT_FALSE(failure.reason().empty());
        EXPECT_TRUE(m.text.contains(c.path)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromStdString(failure.reason()))) << m.text.toStdString();

        EXPECT_EQ(w.canvas().image(), canvas_before);
        EXPECT_EQ(list_texts(), texts_before);
        EXPECT_TRUE(combo("com_face_ac")->isEnabled() && combo("com_jacket_ac")->isEnabled());
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << "nothing was written";
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a folder"))).isDir());
}

TEST_F(FileCommandsTest, TheDialogOffersTheFileNameChosenLastForEitherCommand) {
    start();
    write_skin(QStringLiteral("first.bmp"), "BMP");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("first.bmp")));
    click("but_load");
    cvx::DialogSeam::set_next_cancel();
    click("but_save");
    EXPECT_EQ(cvx::DialogSeam::file_requests().back().initial_file_name, path(QStringLiteral("first.bmp")));

    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("second")));
    click("but_save");
    cvx::DialogSeam::set_next_cancel();
    click("but_load");
    EXPECT_EQ(cvx::DialogSeam::file_requests().back().initial_file_name, path(QStringLiteral("second")));
    EXPECT_EQ(main_->file_dialog()->selectedFiles().value(0), path(QStringLiteral("second")));
}

// A file that did not load is never the name the dialog offers, however it was
// chosen: the name of the last file that loaded (or was saved) stays.
TEST_F(FileCommandsTest, AFailedLoadIsNeverTheNameTheDialogOffers) {
    frm_main& w = start();
    write_skin(QStringLiteral("skin.bmp"), "BMP");
    QFile junk(path(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("these are no pixels\n");
    junk.close();
    enum class By { Dialog, Drop, Name };
    struct Step {
        const char* load;
        By by;
        const char* offered;  // the name offered next ("" for none)
    };
    const Step steps[] = {
        {"notes.bmp", By::Dialog, ""},        {"missing.bmp", By::Dialog, ""},
        {"skin.bmp", By::Dialog, "skin.bmp"}, {"notes.bmp", By::Dialog, "skin.bmp"},
        {"notes.bmp", By::Drop, "skin.bmp"},  {"missing.bmp", By::Name, "skin.bmp"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.load) + " by " + std::to_string(static_cast<int>(step.by)));
        const QString file = path(QString::fromLatin1(step.load));
        switch (step.by) {
            case By::Dialog:
                cvx::DialogSeam::set_next_file_name(file);
                click("but_load");
                break;
            case By::Drop:
                drop_urls(&w, {300, 100}, {QUrl::fromLocalFile(file)});
                break;
            case By::Name:
                (void)w.load_skin_file(file);
                break;
        }
        const QString offered = *step.offered ? path(QString::fromLatin1(step.offered)) : QString();
        cvx::DialogSeam::set_next_cancel();
        click("but_save");
        EXPECT_EQ(cvx::DialogSeam::file_requests().back().initial_file_name, offered);
        EXPECT_FALSE(w.file_dialog()->selectedFiles().contains(path(QStringLiteral("notes.bmp"))))
            << w.file_dialog()->selectedFiles().join(", ").toStdString();
    }
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// The same through Qt's dialog itself, which keeps the file chosen in it: after a
// file that did not load, the save dialog offers no name of it.
TEST_F(FileCommandsTest, TheDialogDropsTheNameOfAFileThatDidNotLoad) {
    frm_main& w = start();
    QFile junk(path(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("these are no pixels\n");
    junk.close();
    QFileDialog* dialog = w.file_dialog();
    dialog->setDirectory(dir_.path());
    // The user picks notes.bmp in the open dialog and presses "Open".
    QTimer::singleShot(0, dialog, [dialog, this] {
        dialog->selectFile(path(QStringLiteral("notes.bmp")));
        static_cast<QDialog*>(dialog)->accept();  // "Open", as the user presses it
    });
    click("but_load");
    ASSERT_EQ(cvx::DialogSeam::file_requests().size(), 1u);
    EXPECT_EQ(w.canvas().image(), cvx::default_skin());

    cvx::DialogSeam::set_next_cancel();
    click("but_save");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->selectedFiles().contains(path(QStringLiteral("notes.bmp"))))
        << dialog->selectedFiles().join(", ").toStdString();
}

// "Save skin" over an existing file that the editor cannot read as a picture asks
// first, and writes only on Yes; a picture, or a new name, is written without a
// question.
TEST_F(FileCommandsTest, SavingOverAFileThatIsNoPictureAsksFirst) {
    frm_main& w = start();
    pick_with_mouse(combo("com_jacket"), 2);
    const QImage skin = w.canvas().image();
    struct Case {
        const char* name;
        QByteArray content;  // empty with `exists` false: no file there
        bool exists;
        const char* reason;  // in the question; nullptr: no question
        QMessageBox::StandardButton answer;
    };
    write_skin(QStringLiteral("picture.bmp"), "BMP");
    write_skin(QStringLiteral("picture.gif"), "JPG");  // the content decides
    const QByteArray text = "my notes, not a skin\n";
    const Case cases[] = {
        {"notes.txt", text, true, "not a BMP", QMessageBox::No},
        {"notes.bmp", text, true, "not a BMP", QMessageBox::No},
        {"empty.bmp", "", true, "empty file", QMessageBox::No},
        {"notes.bmp", text, true, "not a BMP", QMessageBox::Yes},
        {"picture.bmp", {}, true, nullptr, QMessageBox::NoButton},
        {"picture.gif", {}, true, nullptr, QMessageBox::NoButton},
        {"new.bmp", {}, false, nullptr, QMessageBox::NoButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.answer == QMessageBox::Yes ? ", Yes" : ""));
        cvx::DialogSeam::reset();
        const QString file = path(QString::fromLatin1(c.name));
        if (c.exists && c.reason) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        QFile before_file(file);
        const QByteArray before =
            before_file.open(QIODevice::ReadOnly) ? before_file.readAll() : QByteArray();
        const QString offered_before = w.last_file_name();
        const auto history_before = w.history().undo_count();

        if (c.reason) cvx::DialogSeam::set_next_answer(c.answer);
        cvx::DialogSeam::set_next_file_name(file);
        click("but_save");

        const bool written = !c.reason || c.answer == QMessageBox::Yes;
        if (c.reason) {
            ASSERT_EQ(cvx::DialogSeam::messages().size(), 1u);
            const cvx::DialogSeam::Message& m = cvx::DialogSeam::messages().front();
            EXPECT_EQ(m.caption, "Corvatex");
            EXPECT_EQ(m.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(m.default_button, QMessageBox::No);
            EXPECT_TRUE(m.text.contains(file)) << m.text.toStdString();
            EXPECT_TRUE(m.text.contains(QString::fromLatin1(c.reason))) << m.text.toStdString();
            EXPECT_TRUE(m.text.endsWith("Replace it with the skin?")) << m.text.toStdString();
        } else {
            EXPECT_TRUE(cvx::DialogSeam::messages().empty());
        }
        if (written) {
            const cvx::Result<QImage> back = cvx::load_picture(file.toStdString());
            ASSERT_TRUE(back.ok()) << back.message();
            EXPECT_EQ(back.value(), skin);
            EXPECT_EQ(w.last_file_name(), file);
        } else {
            QFile after(file);
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), before) << "the file is untouched";
            EXPECT_EQ(w.last_file_name(), offered_before) << "a declined name is not offered";
        }
        EXPECT_EQ(w.canvas().image(), skin);
        EXPECT_EQ(w.history().undo_count(), history_before);
    }
}

// The editor's dialogs open in its catalogue's folder (or where the name they
// offer lies), the import dialog's at every opening; not in the working folder,
// which is that folder only when the editor was started there.
TEST_F(FileCommandsTest, StartedInItsCatalogueTheDialogsOpenThere) {
    frm_main& w = start();
    const QString here = QDir(dir_.path()).absolutePath();
    ASSERT_NE(QDir::currentPath(), here);
    cvx::DialogSeam::set_next_cancel();
    click("but_load");
    EXPECT_EQ(cvx::DialogSeam::file_requests().back().folder.toStdString(), here.toStdString());
    cvx::DialogSeam::set_next_cancel();
    click("but_import");
    auto* import = qobject_cast<frm_import*>(w.open_window());
    ASSERT_NE(import, nullptr);
    import->load_source_skin();
    EXPECT_EQ(cvx::DialogSeam::file_requests().back().folder.toStdString(), here.toStdString());
    import->close_import_dialog();
}

// Started away from its catalogue (from the desktop menu), the editor never opens a
// dialog in the catalogue it works in: the first opens in the user's pictures
// folder, later ones where a file was chosen last (in any dialog) or loaded by a
// drop, offering the last skin's name only where it lies there.
TEST_F(FileCommandsTest, AwayFromItsCatalogueTheDialogsStartInThePicturesFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A home folder of its own, given back however the test ends.
    struct HomeFolder {
        QByteArray old = qgetenv("HOME");
        explicit HomeFolder(const QString& folder) { qputenv("HOME", QFile::encodeName(folder)); }
        ~HomeFolder() { qputenv("HOME", old); }
    } home_folder(home.path());
    const auto at = [&](const char* relative) { return home.filePath(QString::fromLatin1(relative)); };
    for (const char* folder : {"Pictures", "skins", "other"}) ASSERT_TRUE(QDir().mkpath(at(folder)));
    EXPECT_EQ(cvx::pictures_folder(), at("Pictures"));
    ASSERT_TRUE(QDir(at("Pictures")).removeRecursively());
    EXPECT_EQ(cvx::pictures_folder(), QDir::homePath()) << "no pictures folder: the home folder";
    ASSERT_TRUE(QDir().mkpath(at("Pictures")));

    write_skin(QStringLiteral("a.bmp"), "BMP");
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("a.bmp")), at("skins/a.bmp")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("a.bmp")), at("other/b.bmp")));
    QFile junk(at("other/junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no pixels");
    junk.close();

    cvx::set_first_dialog_folder(cvx::pictures_folder());
    frm_main& w = start();
    enum class Do { Load, Save, Import, Drop };
    struct Step {
        Do what;
        const char* chosen;   // nullptr: the dialog is cancelled
        const char* folder;   // where the dialog opened ("" for no dialog)
        const char* offered;  // the name it offered ("" for none)
    };
    const Step steps[] = {
        {Do::Load, nullptr, "Pictures", ""},
        {Do::Save, "skins/new.bmp", "Pictures", ""},
        {Do::Load, nullptr, "skins", "skins/new.bmp"},
        {Do::Import, "other/b.bmp", "skins", ""},
        {Do::Save, nullptr, "other", ""},
        {Do::Drop, "skins/a.bmp", "", ""},
        {Do::Save, nullptr, "skins", "skins/a.bmp"},
        {Do::Load, "other/junk.bmp", "skins", "skins/a.bmp"},
        {Do::Save, nullptr, "other", ""},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        if (step.chosen && step.what != Do::Drop)
            cvx::DialogSeam::set_next_file_name(at(step.chosen));
        else if (step.what != Do::Drop)
            cvx::DialogSeam::set_next_cancel();
        const std::size_t requests = cvx::DialogSeam::file_requests().size();
        switch (step.what) {
            case Do::Load:
                click("but_load");
                break;
            case Do::Save:
                click("but_save");
                break;
            case Do::Import: {
                click("but_import");
                auto* import = qobject_cast<frm_import*>(w.open_window());
                ASSERT_NE(import, nullptr);
                import->load_source_skin();
                import->close_import_dialog();
                QApplication::processEvents();
                break;
            }
            case Do::Drop:
                EXPECT_EQ(drop_urls(&w, {300, 100}, {QUrl::fromLocalFile(at(step.chosen))}), Qt::CopyAction);
                break;
        }
        if (step.what == Do::Drop) continue;
        ASSERT_EQ(cvx::DialogSeam::file_requests().size(), requests + 1);
        const auto& request = cvx::DialogSeam::file_requests().back();
        EXPECT_EQ(request.folder, at(step.folder));
        EXPECT_EQ(request.initial_file_name, *step.offered ? at(step.offered) : QString());
        EXPECT_NE(request.folder, QDir(dir_.path()).absolutePath()) << "never the catalogue";
    }
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

TEST_F(FileCommandsTest, SavingAfterALoadWritesTheLoadedPicture) {
    frm_main& w = start();
    // Larger than the canvas, with a palette: the top-left 256 x 256 pixels stay.
    QImage big(300, 280, QImage::Format_Indexed8);
    big.setColorCount(4);
    big.setColor(0, qRgb(10, 20, 30));
    big.setColor(1, qRgb(200, 10, 10));
    big.setColor(2, qRgb(10, 200, 10));
    big.setColor(3, qRgb(250, 250, 250));
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 300; ++x) big.setPixel(x, y, static_cast<uint>((x / 16 + y / 16) % 4));
    ASSERT_TRUE(big.save(path(QStringLiteral("big.bmp")), "BMP"));
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("big.bmp")));
    click("but_load");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("copy.bmp")));
    click("but_save");
    const cvx::Result<QImage> back = cvx::load_picture(path(QStringLiteral("copy.bmp")).toStdString());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), big.copy(0, 0, 256, 256).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(back.value(), w.canvas().image());
}

TEST_F(FileCommandsTest, LoadedStateEndsWhenEveryBaseListIsPickedAgain) {
    frm_main& w = start();
    const QImage skin = write_skin(QStringLiteral("s.bmp"), "BMP");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("s.bmp")));
    click("but_load");
    // Five base lists picked anew: the accessory lists stay disabled.
    for (int i = 0; i < 5; ++i) {
        pick_with_mouse(combo(kBaseLists[i]), 0);
        EXPECT_FALSE(combo("com_face_ac")->isEnabled()) << kBaseLists[i];
        EXPECT_FALSE(combo("com_jacket_ac")->isEnabled()) << kBaseLists[i];
    }
    press_arrow(combo("com_hands"), Qt::Key_Down);
    EXPECT_TRUE(combo("com_face_ac")->isEnabled());
    EXPECT_TRUE(combo("com_jacket_ac")->isEnabled());
    // Uncovered pixels keep the loaded skin.
    EXPECT_EQ(w.canvas().pixel(192, 150), skin.pixel(192, 150));
    EXPECT_EQ(w.canvas().pixel(240, 240), skin.pixel(240, 240));
}

TEST_F(FileCommandsTest, GenerateRandomPicksEntriesAndComposesThem) {
    frm_main& w = start();
    write_skin(QStringLiteral("s.bmp"), "BMP");
    cvx::DialogSeam::set_next_file_name(path(QStringLiteral("s.bmp")));
    click("but_load");
    const QImage loaded = w.canvas().image();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QImage before = w.canvas().image();
        click("but_random");
        std::map<PartCategory, std::string> texts;
        for (PartCategory c : cvx::kAllCategories) {
            const std::string text = w.lists().current_text(c);
            const auto entries = w.lists().entries(c);
            EXPECT_NE(std::find(entries.begin(), entries.end(), text), entries.end()) << text;
            texts[c] = text;
        }
        EXPECT_EQ(
            w.canvas().image(),
            compose_with_core(texts, {cvx::kAllCategories.begin(), cvx::kAllCategories.end()}, &before));
        EXPECT_TRUE(combo("com_face_ac")->isEnabled() && combo("com_jacket_ac")->isEnabled());
        EXPECT_EQ(w.canvas().pixel(192, 150), loaded.pixel(192, 150)) << "uncovered pixels stay";
    }
    EXPECT_TRUE(cvx::DialogSeam::messages().empty());
}

// The real dialog: it shows the filter text as written and lists the files its
// patterns match, ignoring case.
TEST_F(FileCommandsTest, TheFileDialogMatchesThePatternsIgnoringCase) {
    frm_main& w = start();
    for (const char* name : {"SKIN.BMP", "a.gif", "b.Jpeg", "c.rle", "d.jpg", "notes.txt", "e.png"}) {
        QFile f(path(QStringLiteral("files/") + QString::fromLatin1(name)));
        QDir().mkpath(path(QStringLiteral("files")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        QFileDialog::AcceptMode mode;
        QStringList shown;
    };
    const Case cases[] = {
        {QFileDialog::AcceptOpen, {"SKIN.BMP", "a.gif", "b.Jpeg", "c.rle", "d.jpg"}},
        {QFileDialog::AcceptSave, {"SKIN.BMP"}},
    };
    for (const Case& c : cases) {
        cvx::prepare_skin_file_dialog(*w.file_dialog(), c.mode, w.last_file_name());
        QFileDialog* dialog = w.file_dialog();
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        dialog->setDirectory(path(QStringLiteral("files")));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // The model lists the folder in a thread of its own: wait for it.
        const auto list = [&] {
            const QModelIndex folder = model->index(path(QStringLiteral("files")));
            QStringList names;
            for (int row = 0; row < model->rowCount(folder); ++row)
                names << model->index(row, 0, folder).data().toString();
            names.sort();
            return names;
        };
        // The dialog lists the folder in the background; the check below says what
        // it showed when the wait ran out.
        const bool listed_in_time = QTest::qWaitFor([&] { return list() == c.shown; }, 5000);
        EXPECT_TRUE(listed_in_time) << "listed: " << list().join(u' ').toStdString();
        EXPECT_EQ(dialog->nameFilters().size(), 1);
        // Picking the one entry of the file-type box again keeps the patterns.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 1);
        EXPECT_EQ(types->itemText(0), dialog->nameFilters().value(0));
        const QStringList patterns = model->nameFilters();
        emit types->activated(0);
        emit types->textActivated(types->itemText(0));
        EXPECT_EQ(model->nameFilters(), patterns);
        // The model filters again after a short delay: a file the patterns let
        // through by mistake would show within it, so wait for any change at all.
        const bool changed = QTest::qWaitFor([&] { return list() != c.shown; }, 500);
        EXPECT_FALSE(changed) << "listed after picking the type again: " << list().join(u' ').toStdString();
        dialog->reject();
    }
}

}  // namespace
}  // namespace cvx::test
