// Start-up: the splash window first, the lists filled behind it, the main window
// after the splash timer (short-circuited here; the product waits 3000 ms), and a
// catalogue whose list file cannot be read stopping the program before the main
// window ever shows.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "editor/frm_Splash.h"
#include "editor/picture_box.h"
#include "editor_fixture.h"
#include "qt_path/qt_path.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

// Follows the start of the editor from load() either to the main window showing or to load()
// returning false. The first two tests use start() with the splash left running, so that they can
// shorten its timer or close it themselves. The other two build frm_main by hand and call load()
// directly, with the answers to message boxes and folder dialogs queued in DialogSeam beforehand.
// DialogSeam is state shared by the whole program, so each case resets it first, and each case has
// a main window of its own in main_, destroyed before the next.
class StartupTest : public EditorTest {};

TEST_F(StartupTest, SplashFirstThenTheMainWindowWithFilledListsAndTheDefaultSkin) {
    write_catalogue(default_catalogue());
    frm_main& w = start(/*end_splash=*/false);
    // A QPointer, because the splash is destroyed during the test and the check at the end asks
    // whether it is gone.
    QPointer<frm_Splash> splash = w.splash();
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(w.isVisible());
    QTimer* timer = splash->tim_count();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    // The interval leaves time for the checks that follow, which all need the splash still up.
    EXPECT_EQ(timer->interval(), 3000);

    // Behind the splash: the preview sized to the canvas, the lists filled, the
    // initial texts kept, nothing composed.
    EXPECT_EQ(w.findChild<cvx::PictureBox*>(QStringLiteral("pic_full"))->size(), QSize(258, 258));
    const std::vector<std::string> faces = {"Angry", "bored", "normal"};
    EXPECT_EQ(w.lists().entries(PartCategory::Face), faces);
    // The comparison is sensitive to order: "<nothing>" heads the accessory list, and belt before
    // badge shows that the entries are not sorted by name.
    const std::vector<std::string> jacket_ac = {"<nothing>", "belt", "badge"};
    EXPECT_EQ(w.lists().entries(PartCategory::JacketAc), jacket_ac);
    const std::pair<const char*, const char*> initial[] = {
        {"com_face", "normal"},       {"com_jacket", "black"},       {"com_pants", "dark green"},
        {"com_pocket", "dark green"}, {"com_shoes", "dark blue"},    {"com_hands", "normal"},
        {"com_face_ac", "<nothing>"}, {"com_jacket_ac", "<nothing>"}};
    for (const auto& [name, text] : initial) {
        auto* box = w.findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_EQ(box->currentText(), text) << name;
        EXPECT_TRUE(box->isEnabled()) << name;
    }
    EXPECT_EQ(w.canvas().image(), cvx::default_skin());

    // Clicks and keys on the splash change nothing.
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_Return);
    EXPECT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(w.isVisible());

    // Short-circuit the timer: it fires once, the splash goes, the main window shows.
    timer->setInterval(10);
    // qWaitFor runs the event loop, without which the timer could not fire. Its limit of 2000 ms
    // lies below the original interval.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 2000));
    // The splash is deleted through the event queue, so the deferred deletion is delivered before
    // the guard is asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(w.splash(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), combo("com_face"));
}

TEST_F(StartupTest, ACloseRequestOnTheSplashEndsTheSplashPhaseAtOnce) {
    write_catalogue(default_catalogue());
    frm_main& w = start(/*end_splash=*/false);
    QPointer<frm_Splash> splash = w.splash();
    ASSERT_FALSE(splash.isNull());
    // Guarded like the splash, since the timer is expected to be destroyed together with it.
    QPointer<QTimer> timer = splash->tim_count();
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_TRUE(splash->close());
    // Checked before any event is processed: the main window has to show within close() itself,
    // not on a later timer tick.
    EXPECT_TRUE(w.isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    // The timer is gone with it: nothing can fire later.
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(w.isVisible() && w.takes_input());
}

// One way to spoil a sound catalogue. damage gets the catalogue's root after it was written; the
// two strings are fragments that the message must contain, not its full text.
struct BrokenCatalogue {
    const char* what;
    std::function<void(const QString& root)> damage;
    const char* file_in_message;
    const char* reason_in_message;
};

TEST_F(StartupTest, AListFileThatCannotBeReadStopsStartUpWithAMessage) {
    const BrokenCatalogue cases[] = {
        {"missing list file", [](const QString& root) { QFile::remove(root + "/Pocket/content.txt"); },
         "content.txt", "not found"},
        {"missing folder", [](const QString& root) { QDir(root + "/JacketAc").removeRecursively(); },
         "JacketAc", "not found"},
        {"empty list file",
         [](const QString& root) {
             QFile f(root + "/Hands/content.txt");
             // Opening with Truncate already empties the file, so nothing is written. ASSERT_TRUE
             // can stand here because the lambda returns void; a failure leaves only the lambda,
             // not the test.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "Hands", "is empty"},
    };
    for (const BrokenCatalogue& c : cases) {
        SCOPED_TRACE(c.what);
        // The catalogue's folder is made afresh for each case.
        QDir(dir_.path()).removeRecursively();
        // removeRecursively() deletes the folder itself too, so it has to be made again before the
        // catalogue is written into it.
        QDir().mkpath(dir_.path());
        write_catalogue(default_catalogue());
        c.damage(dir_.path());
        cvx::DialogSeam::reset();
        // Exactly one answer is queued, for the one message that is expected.
        cvx::DialogSeam::set_next_answer(QMessageBox::Ok);

        // Built here and not through start(), because the event filter has to be in place between
        // construction and load().
        main_ = std::make_unique<frm_main>(folder());
        bool shown = false;
        // Records a Show event even if the window is hidden again straight away, which isVisible()
        // at the end would miss. Returning false lets the event go on to the window. The flag is
        // reached through a pointer because a local class cannot use the function's local
        // variables.
        struct Watch : QObject {
            bool* shown;
            QWidget* target;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (o == target && e->type() == QEvent::Show) *shown = true;
                return false;
            }
        } watch;
        watch.shown = &shown;
        watch.target = main_.get();
        main_->installEventFilter(&watch);

        EXPECT_FALSE(main_->load());
        ASSERT_EQ(cvx::DialogSeam::messages().size(), 1u);
        const auto& message = cvx::DialogSeam::messages().front();
        EXPECT_EQ(message.caption, "Corvatex");
        EXPECT_TRUE(message.text.contains(QString::fromLatin1(c.file_in_message)))
            << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QString::fromLatin1(c.reason_in_message)))
            << message.text.toStdString();
        EXPECT_TRUE(message.text.contains(QDir::toNativeSeparators(dir_.path())))
            << "names the catalogue's folder: " << message.text.toStdString();
        EXPECT_EQ(main_->splash(), nullptr) << "the splash and its timer are gone";
        for (const QTimer* timer : main_->findChildren<QTimer*>())
            EXPECT_FALSE(timer->isActive()) << "nothing is left to show the main window later";
        // Delivers what is still queued, so that a show put off to the event loop would have
        // happened before the flag is read.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_FALSE(shown) << "the main window never shows";
        EXPECT_FALSE(main_->isVisible());
        main_->removeEventFilter(&watch);
        // The window is destroyed while watch and shown still exist, and before the next case
        // removes its catalogue folder.
        main_.reset();
    }
}

// When no catalogue was found anywhere, the start-up message asks whether to choose
// the catalogue's folder (No is the default); a folder chosen that holds a catalogue
// becomes the editor's catalogue and the start-up goes on; one that does not read is
// reported with the same offer; No, or a cancelled folder dialog, ends the start-up.
TEST_F(StartupTest, WithNoCatalogueFoundTheMessageOffersToChooseAFolder) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString empty = elsewhere.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // The catalogue lies in a folder of its own; the editor is started on the empty one.
    write_catalogue(default_catalogue());
    const QString catalogue = dir_.path();

    // One reply to the start-up message. folder counts only when yes is true, since No opens no
    // folder dialog.
    struct Answer {
        bool yes;
        std::optional<QString> folder;  // nothing: the folder dialog is cancelled
    };
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool started;
    };
    // In the last case the first Yes picks the empty folder, which brings a second message, and
    // the second Yes picks the catalogue: two messages, two folder dialogs, and load() returns
    // true.
    const Case cases[] = {
        {"No", {{false, {}}}, false},
        {"Yes, then a cancelled folder dialog", {{true, std::nullopt}}, false},
        {"Yes, then the catalogue's folder", {{true, catalogue}}, true},
        {"a folder without catalogue, then No", {{true, empty}, {false, {}}}, false},
        {"a folder without catalogue, then the catalogue's folder", {{true, empty}, {true, catalogue}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvx::DialogSeam::reset();
        // Counts the folder dialogs to expect, one for each Yes, cancelled or not: 0 for the plain
        // No, 2 for the last case.
        std::size_t dialogs = 0;
        for (const Answer& a : c.answers) {
            // All replies are queued before load() runs, in the order in which the messages and
            // dialogs will ask for them.
            cvx::DialogSeam::set_next_answer(a.yes ? QMessageBox::Yes : QMessageBox::No);
            if (!a.yes) continue;
            ++dialogs;
            if (a.folder)
                cvx::DialogSeam::set_next_file_name(*a.folder);
            else
                cvx::DialogSeam::set_next_cancel();
        }

        main_ = std::make_unique<frm_main>(
            cvx::StartCatalogue{cvx::fs_path(empty), "No catalogue was found. The editor looked in: ...",
                                /*may_choose_another=*/true});
        EXPECT_EQ(main_->load(), c.started);

        const auto& messages = cvx::DialogSeam::messages();
        // One message for each reply: a successful choice adds no message, and neither does a
        // cancelled dialog.
        ASSERT_EQ(messages.size(), c.answers.size());
        for (const auto& m : messages) {
            EXPECT_EQ(m.caption, "Corvatex");
            EXPECT_EQ(m.buttons, QMessageBox::Yes | QMessageBox::No);
            EXPECT_EQ(m.default_button, QMessageBox::No) << "Enter gives up, as OK did";
            EXPECT_TRUE(m.text.contains("Face")) << m.text.toStdString();
            EXPECT_TRUE(m.text.endsWith("Do you want to choose the folder that holds your catalogue?"))
                << m.text.toStdString();
        }
        EXPECT_TRUE(messages.front().text.contains("No catalogue was found.")) << "the note of the search";
        EXPECT_TRUE(
            messages.front().text.endsWith("\n\nNo catalogue was found. The editor looked in: ...\n\n"
                                           "Do you want to choose the folder that holds your catalogue?"))
            << messages.front().text.toStdString();
        // The note of the search belongs to the first message only. After a choice the message
        // names the chosen folder instead, with symbolic links resolved by canonicalPath().
        if (messages.size() > 1) {
            EXPECT_TRUE(messages[1].text.contains(QDir::toNativeSeparators(empty)))
                << "names the folder chosen: " << messages[1].text.toStdString();
            EXPECT_TRUE(
                messages[1].text.endsWith("\n\nThe catalogue is read from the folder chosen:\n" +
                                          QDir::toNativeSeparators(QDir(empty).canonicalPath()) +
                                          "\n\nDo you want to choose the folder that holds your catalogue?"))
                << messages[1].text.toStdString();
        }
        EXPECT_EQ(cvx::DialogSeam::file_requests().size(), dialogs);
        // Together with the two counts above, nothing left in the queue shows that load() asked
        // exactly what the case lists.
        EXPECT_FALSE(cvx::DialogSeam::has_pending_answers());
        if (c.started) {
            const QString root = cvx::path_text(main_->catalogue().root());
            // Both sides are made canonical, so a temporary folder reached through a symbolic link
            // still compares equal.
            EXPECT_EQ(QDir(root).canonicalPath().toStdString(),
                      QDir(catalogue).canonicalPath().toStdString());
            EXPECT_EQ(QDir::currentPath().toStdString(), working_folder_.toStdString())
                << "the folder chosen is not entered";
            const std::vector<std::string> faces = {"Angry", "bored", "normal"};
            EXPECT_EQ(main_->lists().entries(PartCategory::Face), faces);
            const std::vector<std::string> jacket_ac = {"<nothing>", "belt", "badge"};
            EXPECT_EQ(main_->lists().entries(PartCategory::JacketAc), jacket_ac);
            // The splash phase runs on to the main window.
            ASSERT_NE(main_->splash(), nullptr);
            EXPECT_TRUE(main_->splash()->tim_count()->isActive());
            // As in the first test, the restarted timer fires after about 10 ms, and the wait
            // below gives it an event loop.
            main_->splash()->tim_count()->setInterval(10);
            EXPECT_TRUE(QTest::qWaitFor([&] { return main_->isVisible(); }, 2000));
        } else {
            EXPECT_EQ(main_->splash(), nullptr);
            EXPECT_FALSE(main_->isVisible());
        }
        // The window goes before the loop starts again, and the events it leaves behind are
        // handled here and not during the next case.
        main_.reset();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace cvx::test
