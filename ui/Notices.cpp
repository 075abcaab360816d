/*
 * Offers three ways to tell the user something: a non-modal warning box that frees itself when
 * closed, a modal critical box, and a flushed, prefixed line on standard error.
 */
#include "ui/Notices.h"

#include <QMessageBox>

#include <cstdio>

namespace dudi {

void showNotice(const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Dudiraridav"),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("notice"));
    // The box has no parent, so deleting it on close is what frees each notice.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void showErrorBox(const std::string& text) {
    QMessageBox::critical(nullptr, QStringLiteral("Dudiraridav"), QString::fromStdString(text));
}

void printError(const std::string& text) {
    std::fprintf(stderr, "dudiraridav: %s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace dudi
