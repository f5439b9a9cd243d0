// The import dialog refuses part names that Windows cannot hold, as it refuses
// the other bad names: a message that names the row and why, and nothing written.

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/frm_import.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

// Drives one open import dialog through a table of bad names: each is typed into the pants row,
// the import button is clicked, and the message, the dialog and the files on disk are checked. The
// cases share that dialog and its filled face row, so each one relies on the refusal before it
// having left both as they were.
class ImportNamesTest : public EditorTest {
protected:
    std::map<QString, QByteArray> snapshot() const {
        std::map<QString, QByteArray> files;
        // Folders and hidden entries are listed too, so an empty folder or a dot file left behind
        // by a refused import also makes two snapshots differ.
        QDirIterator it(dir_.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile f(p);
            // QFile cannot open a folder for reading, so folders get the marker in place of
            // contents.
            files[p] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>");
        }
        return files;
    }
};

TEST_F(ImportNamesTest, NamesWindowsCannotHoldAreRefusedAndNothingIsWritten) {
    write_catalogue(default_catalogue());
    frm_main& w = start();
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("but_import")), Qt::LeftButton);
    auto* dialog = qobject_cast<frm_import*>(w.open_window());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* face = dialog->findChild<QCheckBox*>(QStringLiteral("chk_face"));
    auto* pants = dialog->findChild<QCheckBox*>(QStringLiteral("chk_pants"));
    auto* face_name = dialog->findChild<QLineEdit*>(QStringLiteral("txt_face"));
    auto* pants_name = dialog->findChild<QLineEdit*>(QStringLiteral("txt_pants"));
    // The face row holds a usable name, so the test also catches an import that writes the good
    // row before it refuses the bad one.
    QTest::mouseClick(face, Qt::LeftButton);
    QTest::keyClicks(face_name, QStringLiteral("fine"));
    QTest::mouseClick(pants, Qt::LeftButton);
    const auto before = snapshot();

    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"con", "Windows reserves it for a device"},
        {"LPT1", "Windows reserves it for a device"},
        {"aux.new", "Windows reserves it for a device"},
        {"a:b", "it contains \":\", which Windows file names cannot hold"},
        {"why?", "it contains \"?\", which Windows file names cannot hold"},
        {"a*b", "it contains \"*\", which Windows file names cannot hold"},
        {"a<b", "it contains \"<\", which Windows file names cannot hold"},
        {"a>b", "it contains \">\", which Windows file names cannot hold"},
        {"a|b", "it contains \"|\", which Windows file names cannot hold"},
        {"blank ", "it ends in a blank, which Windows drops from the end of a name"},
        {"dot.", "it ends in a dot, which Windows drops from the end of a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // keyClicks adds to the text already there; without the clear the second case would type
        // "conLPT1".
        pants_name->clear();
        QTest::keyClicks(pants_name, QString::fromLatin1(c.name));
        // Messages pile up over the cases, so each case counts from here and expects exactly one
        // more.
        const std::size_t shown = cvx::DialogSeam::messages().size();
        cvx::DialogSeam::set_next_answer(QMessageBox::Ok);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("but_import")), Qt::LeftButton);
        ASSERT_EQ(cvx::DialogSeam::messages().size(), shown + 1);
        // The two-argument arg() fills %1 and %2 in one pass, so text put in for the name is not
        // searched for placeholders.
        EXPECT_EQ(
            cvx::DialogSeam::messages().back().text,
            QStringLiteral("Row \"Pants\": the name \"%1\" cannot be used: %2.\nNothing has been imported.")
                .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.why)));
        EXPECT_EQ(w.open_window(), dialog) << "the dialog stays open, as typed";
        EXPECT_EQ(face_name->text(), "fine");
        EXPECT_EQ(snapshot(), before);
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("but_cancel")), Qt::LeftButton);
}

}  // namespace
}  // namespace cvx::test
