#pragma once
// The one way the editor shows a file dialog or a message box, so that tests can
// answer them instead of a person.
//
// Every file dialog goes through get_file_name() and every message box through
// message() or information(). A test queues answers beforehand:
//
//     DialogSeam::set_next_file_name("/tmp/x/skin.bmp");  // the next file dialog returns this
//     DialogSeam::set_next_cancel();                       // the next file dialog is cancelled
//     DialogSeam::set_next_answer(QMessageBox::Ok);        // the next message box returns Ok
//
// A queued answer is used once, in queue order (file dialogs and message boxes have
// separate queues); with nothing queued the real dialog is shown. Whether queued or
// not, each request is recorded (file_requests(), messages()) so a test can check
// what the user would have been shown. reset() forgets answers and records.

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace cvx {

class DialogSeam {
public:
    // What a file dialog was about to show when it was asked for a name.
    struct FileRequest {
        QFileDialog::AcceptMode accept_mode;
        QStringList name_filters;   // the filter texts the dialog shows
        QStringList name_patterns;  // the patterns its file list matches
        QString initial_file_name;  // the name the dialog offered (empty for none)
        QString folder;             // the folder it opened in
    };

    // What a message box showed.
    struct Message {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton default_button = QMessageBox::NoButton;  // none: Qt's choice
    };

    static void set_next_file_name(const QString& path);
    static void set_next_cancel();
    static void set_next_answer(QMessageBox::StandardButton answer);

    static const std::vector<FileRequest>& file_requests();
    static const std::vector<Message>& messages();
    static bool has_pending_answers();
    static void reset();

    // Runs `dialog` (already prepared by the caller) and gives the chosen path, or
    // nothing when the user cancelled. `initial_file_name` is recorded as offered.
    static std::optional<QString> get_file_name(QFileDialog& dialog, const QString& initial_file_name);

    // A modal message box with one OK button (or `buttons`, of which Enter takes
    // `default_button` when one is given); gives the answer.
    static QMessageBox::StandardButton message(
        QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton default_button = QMessageBox::NoButton);

    // The editor's usual message: caption "Corvatex", information icon, OK.
    static void information(QWidget* parent, const QString& text);

private:
    static std::deque<std::optional<QString>>& file_answers();
    static std::deque<QMessageBox::StandardButton>& message_answers();
    static std::vector<FileRequest>& file_log();
    static std::vector<Message>& message_log();
};

// The application title, caption of every message box.
inline constexpr const char* kAppTitle = "Corvatex";

}  // namespace cvx
