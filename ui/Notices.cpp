#include "ui/Notices.h"

#include <QMessageBox>

namespace dudi {

void showNotice(const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Dudiraridav"),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace dudi
