/*
 * Settles, for each ShortcutOverride reaching a watched part of the list, who gets the key.
 * eventFilter first asks is_editor_key_, then list_takes_key; every other event passes through
 * untouched.
 */
#include "list_key_filter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <utility>

namespace cvx {

ListKeyFilter::ListKeyFilter(QComboBox* box, std::function<bool(const QKeyEvent*)> is_editor_key,
                             QObject* parent)
    : QObject(parent), box_(box), is_editor_key_(std::move(is_editor_key)) {}

bool ListKeyFilter::list_takes_key(const QKeyEvent* event) const {
    const QKeyCombination keys = event->keyCombination();
    // The box must be editable, since lineEdit() is null otherwise. With nothing selected, the
    // editor's copy gets the key.
    if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_C)) return box_->lineEdit()->hasSelectedText();
    if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_V)) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // A clipboard offering both text and a picture counts as a picture, so the editor's paste
        // wins.
        return data && data->hasText() && !data->hasImage();
    }
    return false;
}

bool ListKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Ignored and taken, the override goes nowhere: the shortcut gets the key.
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_editor_key_(key) && !list_takes_key(key)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace cvx
