/*
 * Each request is logged first and then answered, from the front of its queue if an answer waits
 * there, else by running the real Qt dialog. Queues and logs are function-local statics, created
 * on first use and shared by the whole process, so what one test leaves behind reaches the next
 * unless reset() runs between them.
 */
#include "dialog_seam.h"

#include "file_filter.h"

namespace cvx {

// An empty optional in the queue stands for a cancel, which differs from an empty queue.
std::deque<std::optional<QString>>& DialogSeam::file_answers() {
    static std::deque<std::optional<QString>> answers;
    return answers;
}

std::deque<QMessageBox::StandardButton>& DialogSeam::message_answers() {
    static std::deque<QMessageBox::StandardButton> answers;
    return answers;
}

std::vector<DialogSeam::FileRequest>& DialogSeam::file_log() {
    static std::vector<FileRequest> log;
    return log;
}

std::vector<DialogSeam::Message>& DialogSeam::message_log() {
    static std::vector<Message> log;
    return log;
}

void DialogSeam::set_next_file_name(const QString& path) { file_answers().push_back(path); }
void DialogSeam::set_next_cancel() { file_answers().push_back(std::nullopt); }
void DialogSeam::set_next_answer(QMessageBox::StandardButton answer) { message_answers().push_back(answer); }

// This is the live log, not a copy: later dialogs add to it and may move its elements, and reset()
// empties it.
const std::vector<DialogSeam::FileRequest>& DialogSeam::file_requests() { return file_log(); }
const std::vector<DialogSeam::Message>& DialogSeam::messages() { return message_log(); }

bool DialogSeam::has_pending_answers() { return !file_answers().empty() || !message_answers().empty(); }

void DialogSeam::reset() {
    file_answers().clear();
    message_answers().clear();
    file_log().clear();
    message_log().clear();
}

std::optional<QString> DialogSeam::get_file_name(QFileDialog& dialog, const QString& initial_file_name) {
    file_log().push_back(FileRequest{dialog.acceptMode(), dialog.nameFilters(), file_dialog_patterns(dialog),
                                     initial_file_name, dialog.directory().absolutePath()});
    if (!file_answers().empty()) {
        // With a path and then a cancel queued, the first call returns the path, the second
        // nothing, and the third runs the real dialog.
        std::optional<QString> answer = file_answers().front();
        file_answers().pop_front();
        return answer;
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a usable name counts as a cancel, so callers have one case to
    // handle.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return chosen.first();
}

QMessageBox::StandardButton DialogSeam::message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button) {
    message_log().push_back(Message{icon, caption, text, buttons, default_button});
    if (!message_answers().empty()) {
        QMessageBox::StandardButton answer = message_answers().front();
        message_answers().pop_front();
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    if (default_button != QMessageBox::NoButton) box.setDefaultButton(default_button);
    // The box holds standard buttons alone, so the number exec() returns is one of their values.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void DialogSeam::information(QWidget* parent, const QString& text) {
    message(parent, QMessageBox::Information, QString::fromLatin1(kAppTitle), text);
}

}  // namespace cvx
