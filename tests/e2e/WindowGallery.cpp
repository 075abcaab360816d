// Shows one of the program's windows, made with fake services and a clock that stands still at
// 2026-12-12 12:00:00, and prints a report of it on one line of JSON once it is on the screen:
// its title, its size and every text and picture it shows, in the window's own (logical)
// coordinates. The end-to-end tests screenshot it then, at different screen scales.
//   window_gallery NAME      (NAME: one of the keys of the table below)
// A new window is one more entry in the table.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/MenuLinks.h"
#include "platform/NameCollation.h"
#include "platform/SntpClient.h"
#include "platform/TerminationRequests.h"
#include "platform/VersionFetch.h"
#include "tests/support/BarRig.h"
#include "tests/support/FakeAutostart.h"
#include "tests/support/FakeTimeSync.h"
#include "tests/support/FakeTray.h"
#include "ui/CaptionFit.h"
#include "ui/Notices.h"
#include "ui/Unit1.h"
#include "ui/Unit3_popup.h"
#include "ui/Unit4_About.h"
#include "ui/Unit4_Cloak.h"
#include "ui/Unit4_Debugwindow.h"
#include "ui/ap_Unit1.h"
#include "ui/fundform_unit.h"
#include "ui/optunit.h"
#include "ui/overskill_unit.h"
#include "ui/syncunit.h"

namespace dudi {
namespace {

using namespace fakes;

/// The services and the windows made so far; a window that needs another makes it first.
struct Gallery {
    // Declared first because the two references below bind to its members, and members are built
    // in declaration order.
    BarRig rig;
    FakeClock& clock = rig.clock;
    RecordingPageOpener& pages = rig.pages;
    // Empty until theBar() makes it. Every window that needs the bar goes through theBar(), so at
    // most one bar is made.
    BarRig::Bar bar;
    std::unique_ptr<Tdebug_window> debugWindow;
    std::unique_ptr<Tform4_aboutbox> aboutBox;
    std::unique_ptr<TForm3> popup;
    VersionFetch versions;
    FakeAutostart autostart;
    ScriptedExchange exchange;
    RecordingClockSetter clockSetter;
    // Declared after exchange and clockSetter because it is built from them, and members are
    // initialised in declaration order.
    SntpClient ntpClient{exchange, clockSetter};
    // Holds files a shower writes, such as the fund CSV, for as long as the gallery lives.
    QTemporaryDir files;
    // The one window kept by showTool. A second call would replace the first window and destroy
    // it.
    std::unique_ptr<QWidget> tool;

    // Sets the fake local time in the body, so every window made later by a shower reads the same
    // fixed time.
    Gallery() { clock.local = localAt(12, 0, 0); }

    // On the first call, builds the bar with a one-entry menu link table parsed from tab-separated
    // text. Later calls return that same bar.
    TForm1& theBar() {
        if (!bar)
            bar = rig.makeBar(parseMenuLinks("news\t-\tNews\thttps://example.org/news\tnews1\n"));
        return *bar;
    }
    // Takes ownership so the window lives as long as the gallery, shows it, and returns the raw
    // pointer that main reports on.
    QWidget* showTool(std::unique_ptr<QWidget> window) {
        tool = std::move(window);
        tool->show();
        return tool.get();
    }
    // Made lazily from the bar's debug log, so asking for it builds the bar too. The about box's
    // callback and the "debug" shower share this one window.
    Tdebug_window& theDebugWindow() {
        if (!debugWindow)
            debugWindow = std::make_unique<Tdebug_window>(theBar().debugLog());
        return *debugWindow;
    }
};

using Shower = std::function<QWidget*(Gallery&)>;

// Built once, on the first call, as a function-local static. The showers create widgets only when
// main calls one, after the QApplication exists. std::map keeps the keys sorted, so the usage
// message lists them in that order.
const std::map<std::string, Shower>& windows() {
    static const std::map<std::string, Shower> table = {
        {"bar",
         [](Gallery& g) {
             g.theBar().show();
             return &g.theBar();
         }},
        {"popup",
         [](Gallery& g) {
             // The popup is built from the bar's debug log and settings, so the bar is made first.
             g.popup =
                 std::make_unique<TForm3>(nullptr, g.theBar().debugLog(), g.theBar().settings());
             // Long enough to stay up through every screenshot.
             g.popup->popup_show(100, 100, "Building Tick in:\n\r00:30:00", 0, 100000, false);
             return g.popup.get();
         }},
        {"about",
         [](Gallery& g) {
             // The callback captures the gallery by reference. The gallery in main owns the about
             // box, so it lives at least as long as the box does.
             g.aboutBox = std::make_unique<Tform4_aboutbox>([&g] { g.theDebugWindow().show(); });
             g.aboutBox->show();
             return g.aboutBox.get();
         }},
        {"debug",
         [](Gallery& g) {
             g.theDebugWindow().show();
             return &g.theDebugWindow();
         }},
        {"options",
         [](Gallery& g) {
             TForm1& bar = g.theBar();
             // Pop-ups on, so that every control, "Test" too, is enabled and drawn in ink.
             bar.settings().popuplevel = 4;
             // The arrange callback calls the bar's arrange_bar. The colour callback always
             // answers with no colour, and the last callback ignores its text.
             OptionsServices services{
                 bar.settings(),
                 bar.debugLog(),
                 [&bar] { bar.arrange_bar(); },
                 g.pages,
                 g.versions,
                 g.autostart,
                 [](ColourValue, QWidget*) { return std::optional<ColourValue>(); },
                 [](const std::string&) {}};
             // Assigned after the braced list; it ignores the settings it is given.
             services.testAlert = [](const TClockSettings&) {};
             return g.showTool(std::make_unique<TForm2>(std::move(services)));
         }},
        {"error",
         [](Gallery& g) {
             // With no parent the error box is a top-level window; showTool keeps it alive.
             return g.showTool(makeErrorBox(nullptr, QStringLiteral("Dudiraridav"),
                                            QStringLiteral("An Error occured")));
         }},
        {"notice",
         [](Gallery&) -> QWidget* {
             // showNotice returns nothing to hold, so the notice is found afterwards among the
             // top-level widgets by its object name. The result is nullptr if no widget carries
             // that name.
             showNotice("Not saved.");
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->objectName() == QStringLiteral("notice"))
                     return w;
             return nullptr;
         }},
        {"fund",
         [](Gallery& g) {
             // A few members loaded, so that the table shows its texts.
             const QString path = g.files.filePath(QStringLiteral("funds.csv"));
             // A failure to open or to write stops the program with qFatal, so no screenshot is
             // taken of an empty table.
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly) ||
                 file.write("Date,Direction,Member,Amount\r\n"
                            "2026-12-01,in,Bob,100\r\n"
                            "2026-12-02,out,Bob,30\r\n"
                            "2026-12-03,in,Alexandria,12500\r\n") < 0)
                 qFatal("cannot write %s", qPrintable(path));
             file.close();
             // The first callback answers every file question with the CSV's path and the second
             // with an empty string. The third turns any message it gets into a fatal stop. The
             // locale order is fixed to US English, so sorting does not depend on the machine.
             auto form = std::make_unique<Tfundform>(FundFormServices{
                 [path](QWidget*, const QString&) { return QString(path); },
                 [](QWidget*, const QString&) { return QString(); },
                 [](QWidget*, const QString& text) { qFatal("%s", qPrintable(text)); },
                 [] { return localeOrder(QLocale(QLocale::English, QLocale::UnitedStates)); },
                 [](const QString& file, FundLoadProgress& progress) {
                     return loadFundFile(file, FundSources::RegularFilesOnly, &progress);
                 }});
             // Called directly, as a click on Button1 would be, to start the load.
             form->Button1Click();
             // The file is read on a thread of its own: wait for it.
             const QDeadlineTimer deadline(10000);
             // Polls for at most ten seconds, giving each processEvents call up to 50 ms, so the
             // results of the load can reach the form.
             while (form->loading() && !deadline.hasExpired())
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
             // If it is still loading after the deadline, stop rather than report a half-filled
             // table.
             if (form->loading())
                 qFatal("the fund file did not load");
             return g.showTool(std::move(form));
         }},
        {"ap",
         [](Gallery& g) { return g.showTool(std::make_unique<Tapform>(g.clock, LocaleFacts{})); }},
        {"cloak",
         [](Gallery& g) { return g.showTool(std::make_unique<Tcloak_frm>(LocaleFacts{})); }},
        {"overskill",
         [](Gallery& g) { return g.showTool(std::make_unique<Toverskill_frm>(LocaleFacts{})); }},
        {"sync",
         [](Gallery& g) {
             // The NTP client is built on the gallery's scripted exchange and recording clock
             // setter rather than on real services.
             return g.showTool(
                 std::make_unique<Tsyncfrm>(g.ntpClient, LocaleFacts{}, [](const QString&) {}));
         }},
    };
    return table;
}

// Rectangles go out as [x, y, width, height].
QJsonArray rectJson(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Which sides of its place a text starts from: a text cut off runs into the others.
QString alignmentName(QWidget* w, Qt::Alignment align) {
    // Resolves leading and trailing against the widget's layout direction. For example,
    // AlignLeading in a right-to-left widget becomes AlignRight and reports "right". An alignment
    // with neither side set, such as AlignHCenter, reports "center".
    align = QStyle::visualAlignment(w->layoutDirection(), align);
    if (align & Qt::AlignLeft)
        return QStringLiteral("left");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("center");
}

/// The texts and pictures of a window, each where it is drawn in the window's coordinates.
class Report {
public:
    explicit Report(QWidget* window) : m_window(window) {}

    // Labels are checked first; QAbstractButton covers push buttons, check boxes and tool buttons
    // alike. Each widget is added under the first kind it matches, and a widget of none of these
    // kinds adds nothing.
    void add(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            addLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            addButton(button);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            addGroupBox(group);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            addLineEdit(edit);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            addArea(w->objectName(), memo->viewport(), memo->viewport()->rect());
        else if (auto* table = qobject_cast<QTableView*>(w))
            addTable(table);
    }

    // ratio is the window's device pixel ratio, by which the logical rects can be scaled to the
    // screenshot's pixels.
    QJsonObject json() const {
        return {{"title", m_window->windowTitle()},
                {"size", QJsonArray{m_window->width(), m_window->height()}},
                {"ratio", m_window->devicePixelRatioF()},
                {"texts", m_texts},
                {"pictures", m_pictures}};
    }

private:
    QRect inWindow(QWidget* w, const QRect& r) const {
        // mapTo gives w's origin in the window's coordinates. For example, a widget placed at (10,
        // 20) in the window turns its local rect (2, 3, 50, 10) into (12, 23, 50, 10).
        return r.translated(w->mapTo(m_window, QPoint(0, 0)));
    }
    void addText(const QString& name, const QString& text, QWidget* w, const QRect& at,
                 Qt::Alignment align) {
        // Empty texts are left out, so a blank label or edit adds no entry.
        if (text.isEmpty())
            return;
        m_texts.append(QJsonObject{{"name", name},
                                   {"rect", rectJson(inWindow(w, at))},
                                   {"align", alignmentName(w, align)},
                                   {"area", false}});
    }
    // Text that may wrap or scroll: checked to be drawn alike, not for its edges.
    void addArea(const QString& name, QWidget* w, const QRect& at) {
        m_texts.append(QJsonObject{{"name", name},
                                   {"rect", rectJson(inWindow(w, at))},
                                   {"align", QStringLiteral("left")},
                                   {"area", true}});
    }
    void addPicture(QWidget* w, QSize size) {
        // A rect of the picture's own size, centred on the widget's rect in window coordinates.
        QRect at(QPoint(0, 0), size);
        at.moveCenter(inWindow(w, w->rect()).center());
        m_pictures.append(QJsonObject{{"name", w->objectName()}, {"rect", rectJson(at)}});
    }

    void addLabel(QLabel* label) {
        addText(label->objectName(), label->text(), label, label->contentsRect(),
                label->alignment());
        // deviceIndependentSize divides out the pixmap's own pixel ratio, which keeps the picture
        // in logical units like the rest of the report.
        if (!label->pixmap().isNull())
            addPicture(label, label->pixmap().deviceIndependentSize().toSize());
    }
    void addButton(QAbstractButton* button) {
        QStyleOptionButton option;
        // initFrom copies the button's rect, state and direction, which the style uses to compute
        // the contents rect below.
        option.initFrom(button);
        QRect at = button->contentsRect();
        // Buttons that are neither push buttons nor check boxes, such as tool buttons, keep their
        // contents rect and centred text.
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<QPushButton*>(button)) {
            at = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        } else if (qobject_cast<QCheckBox*>(button)) {
            at = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            // Check box text starts beside the indicator, so it is reported as left-aligned.
            align = Qt::AlignLeft;
        }
        addText(button->objectName(), button->text(), button, at, align);
        if (!button->icon().isNull())
            addPicture(button, button->iconSize());
    }
    void addGroupBox(QGroupBox* group) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        // The option carries the title, its alignment and both subcontrols, so the style can
        // compute the label rect from the same inputs it would paint with.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect at = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                        QStyle::SC_GroupBoxLabel, group);
        addText(group->objectName(), group->title(), group, at, Qt::AlignLeft);
    }
    void addLineEdit(QLineEdit* edit) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // The frame width counts only when the edit has a frame, because the contents rect is
        // inset by it.
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QRect at = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        addText(edit->objectName(), edit->text(), edit, at, edit->alignment());
    }
    // Every cell and header section with a text, named like "grid[row,column]",
    // "grid.top[column]" and "grid.side[row]".
    void addTable(QTableView* table) {
        const QAbstractItemModel* model = table->model();
        const QString name = table->objectName();
        // visualRect is in viewport coordinates, so the viewport is the widget the rect is mapped
        // from. A cell whose model gives no alignment is taken as left and vertically centred.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QVariant align = index.data(Qt::TextAlignmentRole);
                addText(QStringLiteral("%1[%2,%3]").arg(name).arg(row).arg(column),
                        index.data().toString(), table->viewport(), table->visualRect(index),
                        align.isValid() ? Qt::Alignment(align.toInt())
                                        : Qt::AlignLeft | Qt::AlignVCenter);
            }
        addHeader(name + QStringLiteral(".top"), table->horizontalHeader());
        addHeader(name + QStringLiteral(".side"), table->verticalHeader());
    }
    void addHeader(const QString& name, QHeaderView* header) {
        // A hidden header adds nothing. For example, a table whose side header is turned off gives
        // no ".side" entries.
        if (!header->isVisibleTo(m_window))
            return;
        const int count = header->count();
        for (int section = 0; section < count; ++section) {
            // Positions run along the header's viewport, so a scrolled header gives shifted or
            // negative starts. The rect's other side spans the whole header.
            const int start = header->sectionViewportPosition(section);
            const int size = header->sectionSize(section);
            const QRect at = header->orientation() == Qt::Horizontal
                                 ? QRect(start, 0, size, header->height())
                                 : QRect(0, start, header->width(), size);
            const QVariant align =
                header->model()->headerData(section, header->orientation(), Qt::TextAlignmentRole);
            // Falls back to the header's default alignment when the model gives none.
            addText(QStringLiteral("%1[%2]").arg(name).arg(section),
                    header->model()
                        ->headerData(section, header->orientation(), Qt::DisplayRole)
                        .toString(),
                    header->viewport(), at,
                    align.isValid() ? Qt::Alignment(align.toInt()) : header->defaultAlignment());
        }
    }

    QWidget* m_window;
    QJsonArray m_texts;
    QJsonArray m_pictures;
};

QJsonObject report(QWidget* window) {
    Report report(window);
    // findChildren walks every descendant, not only direct children. A widget is reported only if
    // it would be visible along with the window and has an object name, which also becomes its
    // entry's name.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && !w->objectName().isEmpty())
            report.add(w);
    return report.json();
}

} // namespace
} // namespace dudi

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto& windows = dudi::windows();
    // Exactly one argument is accepted. None, several, or an unknown name all fall through to the
    // usage message and exit code 2.
    const auto found = argc == 2 ? windows.find(argv[1]) : windows.end();
    if (found == windows.end()) {
        std::fprintf(stderr, "usage: %s WINDOW, one of:", argv[0]);
        for (const auto& [name, show] : windows)
            std::fprintf(stderr, " %s", name.c_str());
        std::fputc('\n', stderr);
        return 2;
    }
    // Made after the QApplication, since its widgets need one, and kept on main's stack so every
    // window lives until exec returns.
    dudi::Gallery gallery;
    QWidget* window = found->second(gallery);
    dudi::listenForTerminationRequests(&app, [] { QCoreApplication::quit(); });
    // The report once the window has been laid out and painted, and the bar's first one-second
    // cycle has coloured its countdowns.
    // No blinking text cursor or focus frame to differ between the screenshots.
    QTimer::singleShot(1000, window, [] {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    // window is the context object, so the timer is dropped if the window is destroyed first. The
    // flush lets a reading process see the line at once rather than at exit.
    QTimer::singleShot(2000, window, [window] {
        std::printf("%s\n",
                    QJsonDocument(dudi::report(window)).toJson(QJsonDocument::Compact).data());
        std::fflush(stdout);
    });
    return QApplication::exec();
}
