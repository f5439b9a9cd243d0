// Opening and closing the about and database-information windows: the main window
// is disabled while one is open and comes back enabled and in front, whichever way
// the window goes (OK by click, Enter or space, a close request); Escape leaves the
// window open; the database window counts the lists afresh each time.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <filesystem>

#include "editor/frm_about.h"
#include "editor/frm_dbinfo.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

// Sends synthetic mouse and key events to the main window and reads the effect back from it:
// open_window() tells which window is open, takes_input() whether the main window reacts. Most
// tests stand on SecondaryWindowsTest, whose SetUp writes a catalogue; they call start() and then
// open windows through open_by_picture(), in that order, because the helper works on main_. The
// last test uses the plain EditorTest fixture, so that its folder is still empty when the sample
// catalogue is copied in.
struct WindowCase {
    const char* picture;  // the main window's picture that opens it
    const char* window;   // its object name
};
const WindowCase kWindows[] = {{"img_about", "frm_about"}, {"img_dbinfo", "frm_dbinfo"}};

// The enumerator's value is the number printed in the trace: "frm_dbinfo closing 2" is the Space
// round. A new way of closing needs an entry in kClosings and a case in the switch below; without
// the case the window would stay open and the checks after it would fail.
enum class Closing { Click, Enter, Space, CloseRequest };
const Closing kClosings[] = {Closing::Click, Closing::Enter, Closing::Space, Closing::CloseRequest};

class SecondaryWindowsTest : public EditorTest {
protected:
    // The catalogue has to be on disk before start() fills the lists from it. A test that needs
    // other lists writes its own after this and before start().
    void SetUp() override {
        EditorTest::SetUp();
        write_catalogue(default_catalogue());
    }
    // Returns null when the click opened nothing, so callers assert the result before using it.
    // The wait for activation matters to the tests that read QApplication::focusWidget() or send
    // keys to it right afterwards.
    QWidget* open_by_picture(const char* picture) {
        auto* image = main_->findChild<QLabel*>(QString::fromLatin1(picture));
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(16, 16));
        QWidget* window = main_->open_window();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }
    // The name must be that of a QLabel inside the window; there is no fallback for an unknown
    // one.
    QString label(QWidget* window, const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

// Two windows times four ways of closing give eight rounds on one and the same main window, so
// each round also depends on the one before having given the input back.
TEST_F(SecondaryWindowsTest, EachWindowOpensDisablesTheMainWindowAndEveryButtonCloses) {
    frm_main& w = start();
    for (const WindowCase& c : kWindows) {
        for (Closing closing : kClosings) {
            SCOPED_TRACE(std::string(c.window) + " closing " + std::to_string(static_cast<int>(closing)));
            QWidget* window = open_by_picture(c.picture);
            ASSERT_NE(window, nullptr);
            // QPointer turns null when the window is destroyed. After the closing step only this
            // guard may be asked, as the raw pointer may then dangle.
            QPointer<QWidget> guard(window);
            EXPECT_EQ(window->objectName(), c.window);
            EXPECT_TRUE(window->isVisible());
            // With no parent widget, Qt's parent-child ownership does not tie the window's life to
            // the main window.
            EXPECT_EQ(window->parentWidget(), nullptr);
            // The block is kept apart from Qt's enabled flag: takes_input() is false here while
            // isEnabled() stays true below.
            EXPECT_FALSE(w.takes_input());
            EXPECT_TRUE(w.isVisible()) << "the main window keeps being drawn";
            // ... as it is: not greyed out, so neither it nor any control is disabled.
            EXPECT_TRUE(w.isEnabled());
            // Only direct children are visited, and those that are windows themselves are left
            // out, since the check is about the controls drawn in the main window.
            for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!child->isWindow()) {
                    EXPECT_TRUE(child->isEnabled()) << child->objectName().toStdString();
                }
            }

            auto* ok = window->findChild<QPushButton*>(QStringLiteral("but_ok"));
            // The keys below go to OK, so it must hold the focus without a click first; the same
            // is asserted again after Escape.
            ASSERT_EQ(QApplication::focusWidget(), ok);
            // Escape, on OK or on the window itself, is answered by no button.
            QTest::keyClick(ok, Qt::Key_Escape);
            QTest::keyClick(window, Qt::Key_Escape);
            // A window dropped with deleteLater() lives on until its DeferredDelete event is
            // handled. Sending that event now would bring out a window that Escape had closed
            // after all.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(guard.isNull());
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(w.open_window(), window);
            EXPECT_FALSE(w.takes_input());
            ASSERT_EQ(QApplication::focusWidget(), ok);
            switch (closing) {
                case Closing::Click:
                    QTest::mouseClick(ok, Qt::LeftButton);
                    break;
                case Closing::Enter:
                    QTest::keyClick(ok, Qt::Key_Return);
                    break;
                case Closing::Space:
                    QTest::keyClick(ok, Qt::Key_Space);
                    break;
                case Closing::CloseRequest:
                    // close() sends the window a close event and never touches the button, so this
                    // round covers the way that does not pass through OK.
                    window->close();
                    break;
            }
            // Without this the guard could still be set, because a deferred deletion waits for the
            // event loop.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(guard.isNull()) << "the window is discarded";
            EXPECT_EQ(w.open_window(), nullptr);
            EXPECT_TRUE(w.takes_input());
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the main window is in front";
        }
    }
}

TEST_F(SecondaryWindowsTest, WhileAWindowIsOpenTheMainWindowDoesNotReact) {
    frm_main& w = start();
    // A shortcut of the main window that would fire from any window of the program.
    int fired = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &w);
    // With the default context the shortcut would stay silent anyway while the about window is
    // active, and the zero expected below would prove nothing.
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });

    QWidget* about = open_by_picture("img_about");
    ASSERT_NE(about, nullptr);
    // The other picture, the buttons and the lists take no input.
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("img_dbinfo")), Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(w.open_window(), about);
    // QImage shares its pixels until one side writes, so this copy keeps the old picture even if
    // the canvas is painted later.
    const QImage before = w.canvas().image();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("but_random")), Qt::LeftButton);
    QTest::keyClick(combo("com_jacket"), Qt::Key_Down);
    EXPECT_EQ(w.canvas().image(), before);
    EXPECT_TRUE(cvx::DialogSeam::file_requests().empty());
    // Typing changes no list text, and the shortcut does not fire.
    QTest::keyClicks(combo("com_face"), QStringLiteral("xyz"));
    EXPECT_EQ(combo("com_face")->currentText(), "normal");
    QTest::keyClick(about, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    // A close request to the blocked main window is refused.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("but_ok")), Qt::LeftButton);
    // Now it reacts again.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("but_random")), Qt::LeftButton);
    // The same click that changed nothing above now changes the picture, which shows that the
    // block had stopped it and not a dead button. The shortcut below is proved in the same way.
    EXPECT_NE(w.canvas().image(), before);
    QTest::keyClick(combo("com_face"), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
}

TEST_F(SecondaryWindowsTest, TheLabelsUnderThePicturesDoNothing) {
    frm_main& w = start();
    for (const char* name : {"lbl_about", "lbl_dbinfo"}) {
        QTest::mouseClick(w.findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
        EXPECT_EQ(w.open_window(), nullptr) << name;
        EXPECT_TRUE(w.takes_input());
    }
}

TEST_F(SecondaryWindowsTest, DatabaseWindowCountsTheListsEachTimeItOpens) {
    // Replaces the catalogue from SetUp, with list lengths that mostly differ, so that a count
    // shown under the wrong label is likely to be noticed.
    write_catalogue({
        {PartCategory::Face, {"normal", "a", "b"}},
        {PartCategory::Jacket, {"black", "black"}},  // a duplicate counts twice
        {PartCategory::Pants, {"dark green"}},
        {PartCategory::Pocket, {"dark green", "x", "y", "z"}},
        {PartCategory::Shoes, {"dark blue", "s"}},
        {PartCategory::Hands, {"normal"}},
        {PartCategory::FaceAc, {"glasses"}},
        {PartCategory::JacketAc, {"belt", "badge", "pin"}},
    });
    frm_main& w = start();
    struct Count {
        const char* label;
        const char* text;
    };
    // The total is the sum of the eight counts: 3 + 1 + 2 + 3 + 1 + 4 + 2 + 1 = 17.
    const Count first[] = {{"lbl_cface", "3"},      {"lbl_cface_ac", "1"}, {"lbl_cjacket", "2"},
                           {"lbl_cjacket_ac", "3"}, {"lbl_cpants", "1"},   {"lbl_cpocket", "4"},
                           {"lbl_cshoes", "2"},     {"lbl_chands", "1"},   {"lbl_ctotal", "17"}};
    QWidget* window = open_by_picture("img_dbinfo");
    ASSERT_NE(window, nullptr);
    for (const Count& c : first) EXPECT_EQ(label(window, c.label), c.text) << c.label;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // The lists change (as an import does); the next opening counts anew.
    w.lists().add_entry(PartCategory::Face, "new");
    w.lists().add_entry(PartCategory::JacketAc, "star");
    window = open_by_picture("img_dbinfo");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(label(window, "lbl_cface"), "4");
    EXPECT_EQ(label(window, "lbl_cjacket_ac"), "4");
    EXPECT_EQ(label(window, "lbl_ctotal"), "19");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w.open_window(), nullptr);
}

TEST_F(SecondaryWindowsTest, AccessoryListsWithOnlyNothingCountZero) {
    frm_main& w = start();
    // Clearing first leaves exactly one entry in each accessory list. That entry stands for no
    // part, so a list of length one counts 0 and the total comes from the other six lists.
    w.lists().clear_entries(PartCategory::FaceAc);
    w.lists().clear_entries(PartCategory::JacketAc);
    w.lists().add_entry(PartCategory::FaceAc, "<nothing>");
    w.lists().add_entry(PartCategory::JacketAc, "<nothing>");
    QWidget* window = open_by_picture("img_dbinfo");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(label(window, "lbl_cface_ac"), "0");
    EXPECT_EQ(label(window, "lbl_cjacket_ac"), "0");
    EXPECT_EQ(label(window, "lbl_ctotal"), "14");  // 3 + 3 + 2 + 2 + 2 + 2
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("but_ok")), Qt::LeftButton);
}

}  // namespace
}  // namespace cvx::test

namespace cvx::test {
namespace {

// After a start on the starter catalogue, with nothing imported, the window shows
// one count per name line of each list file.
TEST_F(EditorTest, DatabaseWindowCountsTheStarterCatalogue) {
    namespace fs = std::filesystem;
    // Copying a folder onto an existing one puts its contents straight into dir_, so
    // Face/content.txt lies where path() looks for it. A file already there would make the copy
    // throw, as no overwrite option is given.
    fs::copy(CVX_SAMPLE_CATALOGUE, dir_.path().toStdString(), fs::copy_options::recursive);
    const std::pair<const char*, const char*> labels[] = {
        {"Face", "lbl_cface"},          {"FaceAc", "lbl_cface_ac"}, {"Jacket", "lbl_cjacket"},
        {"JacketAc", "lbl_cjacket_ac"}, {"Pants", "lbl_cpants"},    {"Pocket", "lbl_cpocket"},
        {"Shoes", "lbl_cshoes"},        {"Hands", "lbl_chands"}};
    // The expected counts are taken from the files themselves, so the sample catalogue can change
    // without a change here.
    std::map<std::string, int> lines;
    int total = 0;
    for (const auto& [folder, label] : labels) {
        QFile list(path(QString::fromLatin1(folder) + "/content.txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        int n = 0;
        // A final newline leaves an empty last piece, and trimming also removes a carriage return:
        // "a\r\nb\r\n" splits into three pieces and counts 2.
        for (const QByteArray& line : list.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) ++n;
        lines[label] = n;
        total += n;
    }
    frm_main& w = start();
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("img_dbinfo")), Qt::LeftButton, {}, QPoint(16, 16));
    QWidget* window = w.open_window();
    ASSERT_NE(window, nullptr);
    for (const auto& [label, n] : lines)
        EXPECT_EQ(window->findChild<QLabel*>(QString::fromStdString(label))->text(), QString::number(n))
            << label;
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lbl_ctotal"))->text(), QString::number(total));
    // Guards against a sample whose lists are all empty, where every comparison above would hold
    // with zeros.
    EXPECT_GT(total, 0);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("but_ok")), Qt::LeftButton);
}

}  // namespace
}  // namespace cvx::test
