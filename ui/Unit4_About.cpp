/*
 * Builds the about box, a fixed-size dialog with three parts. A read-only memo shows the program
 * name with installed_version and the change history. A Close button hides the dialog, and a Debug
 * Window button calls the callback given at construction.
 */
#include "ui/Unit4_About.h"

#include "ui/ReadOnlyMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "core/ClockSettings.h"

namespace dudi {
namespace {

// The %1 is filled with installed_version, read as Latin-1; the history lines below it are fixed
// text.
QString aboutText() {
    return QStringLiteral("Dudiraridav %1 \u2014 tick clock and tools for a space strategy game\n"
                          "\n"
                          "Changes\n"
                          "1.5.8  Clock sync from an SNTP time server; settings kept as a "
                          "REGEDIT4 file on systems without a registry.\n"
                          "1.5.7  Monster attack countdown; alliance links menu.\n"
                          "1.5.6  Translucent pop-ups and bar; alert sound.\n"
                          "1.5.5  Tray icon with the four countdowns in its tip.\n"
                          "1.5.4  Alliance fund analyzer, cloaking and overskilling "
                          "calculators.\n"
                          "1.5.0  Pop-up alerts before building, planet, starbase and "
                          "E-matter ticks.\n"
                          "1.0    The clock bar with local time, GMT and tick countdowns.")
        .arg(QString::fromLatin1(installed_version));
}

// Every dialog button stands on one row, y 252 and 25 high, just under the memo, which ends at 8 +
// 241 = 249. For example, Close at x 328 with width 75 ends at 403, unless its size hint asks for
// more.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption, int x,
                          int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleDescription(caption);
    // Never narrower than the caption in the fonts this desktop has: the designed widths were
    // measured in a narrower font, and a cut-off caption is no longer a label.
    button->setGeometry(x, 252, std::max(width, button->sizeHint().width()), 25);
    return button;
}

} // namespace

// With Qt::Dialog the widget is its own dialog window even when it has a parent. The fixed size
// and MSWindowsFixedSizeDialogHint keep it from being resized.
Tform4_aboutbox::Tform4_aboutbox(std::function<void()> openDebugWindow, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_openDebugWindow(std::move(openDebugWindow)) {
    setObjectName(QStringLiteral("form4_aboutbox"));
    setWindowTitle(QStringLiteral("About:"));
    setFixedSize(416, 279);

    Memo1 =
        makeReadOnlyMemo(this, "Memo1", QStringLiteral("About Dudiraridav"), QRect(8, 8, 401, 241));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the history wraps
    Memo1->setPlainText(aboutText());

    Button1 = dialogButton(this, "Button1", QStringLiteral("Close"), 328, 75);
    debug_btn = dialogButton(this, "debug_btn", QStringLiteral("Debug Window"), 8, 89);
    connect(Button1, &QPushButton::clicked, this, &Tform4_aboutbox::Button1Click);
    connect(debug_btn, &QPushButton::clicked, this, &Tform4_aboutbox::debug_btnClick);
}

// Only hides: the widget and its text stay for the next show.
void Tform4_aboutbox::Button1Click() {
    hide();
}

// Calls the stored callback on every click; it has to hold a target, or std::function throws.
void Tform4_aboutbox::debug_btnClick() {
    m_openDebugWindow();
}

} // namespace dudi
