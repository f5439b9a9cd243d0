/*
 * Turns one row of a window's design table into expectations on the live widget: the kind becomes
 * a class name for Qt's meta-object system, twips become pixels, and the text is read through the
 * accessor of the widget's class. Mismatches are non-fatal, so one call can report several; a
 * missing widget ends the check early.
 */
#include "control_table.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRect>

namespace cvx::test {

const char* kind_class(Kind kind) {
    switch (kind) {
        case Kind::Frame:
            return "QGroupBox";
        case Kind::Label:
            return "QLabel";
        case Kind::Combo:
            return "QComboBox";
        case Kind::Check:
            return "QCheckBox";
        case Kind::Text:
            return "QLineEdit";
        case Kind::Button:
            return "QPushButton";
        case Kind::PictureBox:
            return "cvx::PictureBox";
        case Kind::Picture:
            return "cvx::ClickablePicture";
    }
    return "";
}

QWidget* check_control(QWidget* window, const Control& c) {
    auto* w = window->findChild<QWidget*>(QString::fromLatin1(c.name));
    EXPECT_NE(w, nullptr) << c.name;
    if (!w) return nullptr;
    // inherits() also accepts subclasses, and matches the name with its namespace.
    EXPECT_TRUE(w->inherits(kind_class(c.kind))) << w->metaObject()->className();
    const QString container = c.container ? QString::fromLatin1(c.container) : window->objectName();
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(), container.toStdString());
    // Relative to the parent widget. Each number is truncated on its own: 100 twips give 6 pixels.
    EXPECT_EQ(w->geometry(), QRect(px(c.x), px(c.y), px(c.w), px(c.h)));
    if (c.text) {
        // No two of these casts match the same widget; QAbstractButton covers check boxes and push
        // buttons.
        QString text;
        if (auto* f = qobject_cast<QGroupBox*>(w)) text = f->title();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* b = qobject_cast<QComboBox*>(w)) text = b->currentText();
        if (auto* t = qobject_cast<QLineEdit*>(w)) text = t->text();
        EXPECT_EQ(text.toStdString(), c.text);
    }
    return w;
}

}  // namespace cvx::test
