// Shows one of the program's windows, made with fake services and a clock that stands still at
// 2026-12-12 12:00:00, and prints a report of it on one line of JSON once it is on the screen:
// its title, its size and every text and picture it shows, in the window's own (logical)
// coordinates. The end-to-end tests screenshot it then, at different screen scales.
//   window_gallery NAME      (NAME: one of the keys of the table below)
// A new window is one more entry in the table.
#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/MenuLinks.h"
#include "platform/TerminationRequests.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FakeTray.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Debugwindow.h"

namespace dudi {
namespace {

using namespace fakes;

/// The services and the windows made so far; a window that needs another makes it first.
struct Gallery {
    FakeClock clock;
    RecordingPageOpener pages;
    FakeTray tray;
    FakeSystemFacts facts;
    RegistryModel registry;
    StoreScript store;
    std::unique_ptr<TForm1> bar;
    std::unique_ptr<Tdebug_window> debugWindow;
    std::unique_ptr<Tform4_aboutbox> aboutBox;
    std::unique_ptr<TForm3> popup;

    Gallery() { clock.local = localAt(12, 0, 0); }

    TForm1& theBar() {
        if (!bar)
            bar = std::make_unique<TForm1>(
                BarServices{clock, pages, tray, facts,
                            [this](Logger&, std::string_view) {
                                return std::make_unique<MemorySession>(registry, store);
                            },
                            [](const std::string&) {}, LocaleFacts{},
                            parseMenuLinks("news\t-\tNews\thttps://example.org/news\tnews1\n")});
        return *bar;
    }
    Tdebug_window& theDebugWindow() {
        if (!debugWindow)
            debugWindow = std::make_unique<Tdebug_window>(theBar().debugLog());
        return *debugWindow;
    }
};

using Shower = std::function<QWidget*(Gallery&)>;

const std::map<std::string, Shower>& windows() {
    static const std::map<std::string, Shower> table = {
        {"bar",
         [](Gallery& g) {
             g.theBar().show();
             return &g.theBar();
         }},
        {"popup",
         [](Gallery& g) {
             g.popup =
                 std::make_unique<TForm3>(nullptr, g.theBar().debugLog(), g.theBar().settings());
             // Long enough to stay up through every screenshot.
             g.popup->popup_show(100, 100, "Building Tick in:\n\r00:30:00", 0, 100000, false);
             return g.popup.get();
         }},
        {"about",
         [](Gallery& g) {
             g.aboutBox = std::make_unique<Tform4_aboutbox>(g.theDebugWindow());
             g.aboutBox->show();
             return g.aboutBox.get();
         }},
        {"debug",
         [](Gallery& g) {
             g.theDebugWindow().show();
             return &g.theDebugWindow();
         }},
    };
    return table;
}

QJsonArray rectJson(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Where a widget draws its text: inside a push button's bevel, inside a label's margins.
QRect textRect(QWidget* window, QWidget* w) {
    QRect inner = w->contentsRect();
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        inner = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    return inner.translated(w->mapTo(window, QPoint(0, 0)));
}

// Which sides of its place a text starts from: a text cut off runs into the others.
QString alignment(QWidget* w) {
    const auto* label = qobject_cast<QLabel*>(w);
    const Qt::Alignment align =
        label ? QStyle::visualAlignment(w->layoutDirection(), label->alignment()) : Qt::AlignCenter;
    if (align & Qt::AlignLeft)
        return QStringLiteral("left");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("center");
}

QJsonObject report(QWidget* window) {
    QJsonArray texts;
    QJsonArray pictures;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->objectName().isEmpty())
            continue;
        const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (!label->pixmap().isNull()) {
                const QSize size = label->pixmap().deviceIndependentSize().toSize();
                QRect at(QPoint(0, 0), size);
                at.moveCenter(rect.center());
                pictures.append(QJsonObject{{"name", w->objectName()}, {"rect", rectJson(at)}});
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            if (!button->icon().isNull()) {
                QRect at(QPoint(0, 0), button->iconSize());
                at.moveCenter(rect.center());
                pictures.append(QJsonObject{{"name", w->objectName()}, {"rect", rectJson(at)}});
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            text = memo->toPlainText();
            const QRect viewport(memo->viewport()->mapTo(window, QPoint(0, 0)),
                                 memo->viewport()->size());
            texts.append(QJsonObject{{"name", w->objectName()},
                                     {"rect", rectJson(viewport)},
                                     {"align", QStringLiteral("left")},
                                     {"area", true}});
            continue;
        }
        if (!text.isEmpty())
            texts.append(QJsonObject{{"name", w->objectName()},
                                     {"rect", rectJson(textRect(window, w))},
                                     {"align", alignment(w)},
                                     {"area", false}});
    }
    return {{"title", window->windowTitle()},
            {"size", QJsonArray{window->width(), window->height()}},
            {"ratio", window->devicePixelRatioF()},
            {"texts", texts},
            {"pictures", pictures}};
}

} // namespace
} // namespace dudi

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto& windows = dudi::windows();
    const auto found = argc == 2 ? windows.find(argv[1]) : windows.end();
    if (found == windows.end()) {
        std::fprintf(stderr, "usage: %s WINDOW, one of:", argv[0]);
        for (const auto& [name, show] : windows)
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    dudi::Gallery gallery;
    QWidget* window = found->second(gallery);
    dudi::listenForTerminationRequests(&app, [] { QCoreApplication::quit(); });
    // The report once the window has been laid out and painted, and the bar's first one-second
    // cycle has coloured its countdowns.
    QTimer::singleShot(2000, window, [window] {
        std::printf("%s\n",
                    QJsonDocument(dudi::report(window)).toJson(QJsonDocument::Compact).data());
        std::fflush(stdout);
    });
    return QApplication::exec();
}
