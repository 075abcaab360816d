#include "ui/Notices.h"

#include <QMessageBox>

#include <cstdio>

#include "ui/CaptionFit.h"

namespace dudi {

void showNotice(const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Dudiraridav"),
                                QString::fromStdString(text), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    widenForCaption(*box);
    box->show();
}

void showErrorBox(const std::string& text) {
    makeErrorBox(nullptr, QStringLiteral("Dudiraridav"), QString::fromStdString(text))->exec();
}

void printError(const std::string& text) {
    std::fprintf(stderr, "dudiraridav: %s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace dudi
