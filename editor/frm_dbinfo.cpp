#include "frm_dbinfo.h"

#include <QCloseEvent>

#include "catalogue/statistics.h"
#include "frm_main.h"
#include "ui_frm_dbinfo.h"

frm_dbinfo::frm_dbinfo(frm_main& main)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      main_(main),
      ui_(std::make_unique<Ui::frm_dbinfo>()) {
    ui_->setupUi(this);
    setFixedSize(126, 230);
    connect(ui_->but_ok, &QPushButton::clicked, this, [this] { main_.close_dialog(this); });
    count_parts();
    ui_->but_ok->setFocus();
}

frm_dbinfo::~frm_dbinfo() = default;

void frm_dbinfo::count_parts() {
    const cvx::CatalogueStatistics stats = cvx::catalogue_statistics(main_.lists());
    using cvx::PartCategory;
    const std::pair<PartCategory, QLabel*> labels[] = {
        {PartCategory::Face, ui_->lbl_cface},     {PartCategory::FaceAc, ui_->lbl_cface_ac},
        {PartCategory::Jacket, ui_->lbl_cjacket}, {PartCategory::JacketAc, ui_->lbl_cjacket_ac},
        {PartCategory::Pants, ui_->lbl_cpants},   {PartCategory::Pocket, ui_->lbl_cpocket},
        {PartCategory::Shoes, ui_->lbl_cshoes},   {PartCategory::Hands, ui_->lbl_chands},
    };
    for (const auto& [category, label] : labels) label->setNum(stats.count(category));
    ui_->lbl_ctotal->setNum(stats.total);
}

void frm_dbinfo::closeEvent(QCloseEvent* event) {
    event->accept();
    main_.close_dialog(this);
}
