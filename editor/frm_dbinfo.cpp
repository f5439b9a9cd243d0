/*
 * Fills a small fixed-size window with part counts while it is being constructed. The statistics
 * are computed in one pass from the given lists and then copied into the labels, so an open window
 * does not follow later changes to the lists.
 */
#include "frm_dbinfo.h"

#include "editing/statistics.h"
#include "ui_frm_dbinfo.h"

frm_dbinfo::frm_dbinfo(const cvx::PartLists& lists)
    : cvx::SecondaryWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::frm_dbinfo>()) {
    ui_->setupUi(this);
    setFixedSize(126, 230);
    connect(ui_->but_ok, &QPushButton::clicked, this, &frm_dbinfo::closed);
    // Must come after setupUi(), which creates the labels written here.
    count_parts(lists);
    ui_->but_ok->setFocus();
}

frm_dbinfo::~frm_dbinfo() = default;

void frm_dbinfo::count_parts(const cvx::PartLists& lists) {
    const cvx::CatalogueStatistics stats = cvx::catalogue_statistics(lists);
    using cvx::PartCategory;
    // Pairs each category with its label by name, so the order of the rows does not matter.
    const std::pair<PartCategory, QLabel*> labels[] = {
        {PartCategory::Face, ui_->lbl_cface},     {PartCategory::FaceAc, ui_->lbl_cface_ac},
        {PartCategory::Jacket, ui_->lbl_cjacket}, {PartCategory::JacketAc, ui_->lbl_cjacket_ac},
        {PartCategory::Pants, ui_->lbl_cpants},   {PartCategory::Pocket, ui_->lbl_cpocket},
        {PartCategory::Shoes, ui_->lbl_cshoes},   {PartCategory::Hands, ui_->lbl_chands},
    };
    for (const auto& [category, label] : labels) label->setNum(stats.count(category));
    ui_->lbl_ctotal->setNum(stats.total);
}
