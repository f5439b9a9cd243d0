#pragma once
// Qt's file dialogs keep their memory (history, last folder, view) in the user's
// settings store under "QtProject" whatever the program asks. During a portable
// run (editor_settings.h) a QtSettingsKeptAsFound keeps that store as the run
// found it: it notes what is there when it is made and, when it goes (after the
// last file dialog), puts exactly that back, removing the key (the file
// elsewhere) when there was none. Outside a portable run it does nothing.

#include <QString>
#include <QVariant>
#include <map>

namespace cvx {

class QtSettingsKeptAsFound {
public:
    QtSettingsKeptAsFound();
    ~QtSettingsKeptAsFound();
    QtSettingsKeptAsFound(const QtSettingsKeptAsFound&) = delete;
    QtSettingsKeptAsFound& operator=(const QtSettingsKeptAsFound&) = delete;

private:
    bool active_ = false;
    bool existed_ = false;
    std::map<QString, QVariant> found_;
};

}  // namespace cvx
