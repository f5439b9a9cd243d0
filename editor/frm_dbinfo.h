#pragma once
// The database information window: the number of parts per category and in total,
// counted when the window is created (its load event) from the part lists it is
// shown. A title bar without buttons; OK (click, Enter or space) and any close
// request emit closed(); Escape does nothing.

#include <memory>

#include "editing/part_lists.h"
#include "secondary_window.h"

namespace Ui {
class frm_dbinfo;
}

class frm_dbinfo : public cvx::SecondaryWindow {
    Q_OBJECT
public:
    // Counts `lists` once, here; they are not kept.
    explicit frm_dbinfo(const cvx::PartLists& lists);
    ~frm_dbinfo() override;

private:
    // The load event: writes the nine counts into their labels.
    void count_parts(const cvx::PartLists& lists);

    std::unique_ptr<Ui::frm_dbinfo> ui_;
};
