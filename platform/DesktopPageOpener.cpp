#include "platform/DesktopPageOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace dudi {
namespace {

constexpr const char* kNoBrowser = "no web browser took it";

} // namespace

void DesktopPageOpener::open(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // The desktop's launcher tells by its exit status whether a browser took the page;
    // Qt's own opening only tells whether it found something to start.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            failed(address, kNoBrowser);
        return;
    }
    // Not owned: a browser that stays in the launcher's foreground must outlive the program.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, &m_launches,
                     [this, process, address](int status, QProcess::ExitStatus how) {
                         if (how != QProcess::NormalExit || status != 0)
                             failed(address, kNoBrowser);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, &m_launches,
                     [this, process, address](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed(address, kNoBrowser);
                         process->deleteLater();
                     });
    process->start(launcher, {url.toString(QUrl::FullyEncoded)});
}

} // namespace dudi
