#include "app/DisplayOpening.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace dudi {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage>& heldMessages() {
    static QList<HeldMessage> messages;
    return messages;
}

// Qt's fatal message while opening the display ("no Qt platform plugin could be initialized
// ... Reinstalling the application may fix this problem") comes after the plug-in's own
// reason ("could not connect to display :1"), which is the one worth a line; a platform
// module's message comes before any other warning of that moment.
[[noreturn]] void endWithoutDisplay(const QString& fatalText) {
    const HeldMessage* chosen = nullptr;
    for (const HeldMessage& held : heldMessages()) {
        if (held.type == QtDebugMsg || held.type == QtInfoMsg ||
            held.text.startsWith(QLatin1String("Could not load the Qt platform plugin")))
            continue;
        if (!chosen ||
            (held.category.startsWith("qt.qpa.") && !chosen->category.startsWith("qt.qpa.")))
            chosen = &held;
    }
    const QString reason = chosen ? chosen->text : fatalText.section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "dudiraridav: cannot open a display: %s\n",
                 qPrintable(reason.simplified()));
    std::fflush(stderr);
    // Qt is half way through building the application: nothing of it may be torn down.
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        endWithoutDisplay(text);
    heldMessages().append({type, QByteArray(context.category ? context.category : ""), text});
}

} // namespace

DisplayOpening::DisplayOpening() {
    qInstallMessageHandler(holdMessage);
}

DisplayOpening::~DisplayOpening() {
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& held : heldMessages()) {
        const QMessageLogger logger(nullptr, 0, nullptr, held.category.constData());
        switch (held.type) {
        case QtDebugMsg:
            logger.debug("%s", qPrintable(held.text));
            break;
        case QtInfoMsg:
            logger.info("%s", qPrintable(held.text));
            break;
        case QtCriticalMsg:
            logger.critical("%s", qPrintable(held.text));
            break;
        default:
            logger.warning("%s", qPrintable(held.text));
            break;
        }
    }
    heldMessages().clear();
}

} // namespace dudi
