// The options dialog on its own: its controls, what a show fills in and what Apply writes.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include "core/OptionsModel.h"
#include "platform/VersionFetch.h"
#include "platform/linux/XdgAutostart.h"
#include "tests/support/FakeServices.h"
#include "tests/support/RecordingLog.h"
#include "ui/optunit.h"

using namespace dudi;
using namespace dudi::fakes;

namespace {

// The colour panels' Qt rendering of a stored RGB value.
QColor rgbColour(ColourValue v) {
    // Splits the stored value with rgbOf and builds the QColor that the panel tests compare a
    // panel's palette against.
    const Rgb rgb = rgbOf(v);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Pixels trimmed from the left, right and bottom of a group box when checking that a captioned
// control stays inside its frame; the top is not trimmed because the box's caption sits in that
// edge, above the controls.
constexpr int kGroupFrame = 2;
// Program path handed to XdgAutostart; it holds a space, so applyWritesAndRemovesTheDesktopEntry
// can check that the Exec line quotes it.
constexpr const char* kProgramPath = "/opt/Dudi raridav/bin/dudiraridav";

// Where the style draws a label's or button's caption, and the caption; nothing for others.
std::optional<std::pair<QSize, QString>> captionRoom(QWidget* w) {
    // Labels report their contentsRect, the area inside any frame and margin; anything that is
    // neither a label nor a button gives nullopt and is skipped by noCaptionIsClipped.
    if (auto* label = qobject_cast<QLabel*>(w))
        return std::pair{label->contentsRect().size(), label->text()};
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button)
        return std::nullopt;
    // initFrom copies the button's rect, state and font metrics into the option, so the style
    // computes the caption area for the button's real geometry rather than an empty rect.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Check boxes are measured with the check-box contents element, which leaves out the
    // indicator; any other button is measured as a push button.
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
    const QRect room = button->style()->subElementRect(
        box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
    return std::pair{room.size(), button->text()};
}

} // namespace

// Test fixture for the options dialog: init gives every test function (and every data row) default
// settings, empty fake records and a fresh dialog wired to them, so tests read what the dialog did
// from the recorded lists and counters below.
class OptionsDialogTest : public QObject {
    Q_OBJECT

    TClockSettings m_settings;
    // Lines the dialog logs; badOffset and failedEntry tests expect exactly one line, and the
    // clean Apply tests expect none.
    RecordingLog m_log;
    // Records every page the dialog asks to open; the manual link test reads it.
    RecordingPageOpener m_pages;
    VersionFetch m_versions;
    // Counts calls of the arrange callback passed to the dialog: one per Apply, none on Close.
    int m_arranged = 0;
    // Texts the dialog shows as errors through the error callback; a clean Apply leaves this
    // empty.
    std::vector<std::string> m_errors;
    std::vector<ColourValue> m_offered;  // what the colour dialog was opened with
    std::optional<ColourValue> m_chosen; // what the user picks; nothing: cancel
    // Temporary folder standing in as the configuration root; the autostart folder path lies under
    // it and is not created by init.
    std::unique_ptr<QTemporaryDir> m_config;
    // The dialog is given a reference to this object, so it must stay alive as long as m_dialog
    // does; useAutostartFolder and cleanup both drop the dialog first.
    std::unique_ptr<XdgAutostart> m_autostart;
    std::unique_ptr<TForm2> m_dialog;

    // A new dialog whose session starts programs from the desktop entries in folder.
    void useAutostartFolder(const QString& folder) {
        // The old dialog still refers to the old XdgAutostart, so it is destroyed before that
        // object is replaced on the next line.
        m_dialog.reset();
        m_autostart = std::make_unique<XdgAutostart>(folder, kProgramPath);
        // The services are, in order: the settings record, log, arrange counter, page opener,
        // version fetcher, autostart entry, colour picker, error sink and the home address the
        // manual link is built from (manualLinkAlongTheBottom expects it plus
        // "manual/dudiraridav-readme.html").
        m_dialog = std::make_unique<TForm2>(OptionsServices{
            m_settings, m_log, [this] { ++m_arranged; }, m_pages, m_versions, *m_autostart,
            [this](ColourValue current, QWidget*) {
                // The picker records the colour it was opened with and answers with m_chosen, so a
                // test sets m_chosen before a click to pick a colour, or leaves it empty to
                // cancel.
                m_offered.push_back(current);
                return m_chosen;
            },
            [this](const std::string& text) { m_errors.push_back(text); },
            "http://127.0.0.1:9/home/"});
    }
    // The file the dialog's autostart setting creates or removes; tests check for it directly on
    // disk.
    QString autostartEntry() const { return m_autostart->entryPath(); }

    // Looks a control up by object name anywhere under the dialog; a missing name aborts the whole
    // run with qFatal, so callers never dereference a null pointer.
    template <class T = QWidget> T* child(const char* name) {
        T* found = m_dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }
    bool checked(const char* name) { return child<QCheckBox>(name)->isChecked(); }
    void setChecked(const char* name, bool on) { child<QCheckBox>(name)->setChecked(on); }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    // The panels show their colour as the Window role of their palette and their caption as
    // WindowText; these two helpers read those roles.
    QColor background(const char* panel) {
        return child<QLabel>(panel)->palette().color(QPalette::Window);
    }
    QColor captionColour(const char* panel) {
        return child<QLabel>(panel)->palette().color(QPalette::WindowText);
    }
    // Hiding first makes the show a fresh one, which refills the controls from m_settings; showing
    // a dialog that is already visible keeps the edits (see showingTheOpenDialogKeepsTheEdits).
    void openDialog() {
        m_dialog->hide();
        m_dialog->show();
    }
    // A real mouse click on Apply, so the button's clicked signal path is what gets exercised.
    void apply() { QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton); }

private slots:
    // Default settings matter to many tests below: they rely on display_clks being 63, dstoffset
    // "00:00:00", green 0x00008000 and popuplevel 0 after a plain show.
    void init() {
        m_settings = TClockSettings{};
        m_log.lines.clear();
        m_pages.opened.clear();
        m_arranged = 0;
        m_errors.clear();
        m_offered.clear();
        m_chosen.reset();
        // Each test gets its own folder, so an autostart entry written by one test can never be
        // seen by the next.
        m_config = std::make_unique<QTemporaryDir>();
        useAutostartFolder(m_config->filePath(QStringLiteral("autostart")));
    }
    // Destroys in dependency order: the dialog, then the XdgAutostart it refers to, then the
    // temporary folder, which deletes any entry left on disk.
    void cleanup() {
        m_dialog.reset();
        m_autostart.reset();
        m_config.reset();
    }

    // Equal minimum and maximum sizes mean the window cannot be resized away from its designed
    // 344x457.
    void designedWindow() {
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Options:"));
        QCOMPARE(m_dialog->size(), QSize(344, 457));
        QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
        QCOMPARE(m_dialog->pos(), QPoint(205, 103));
        QVERIFY(!m_dialog->isModal());
        QVERIFY(m_dialog->windowFlags() & Qt::Dialog);
    }

    // One row per control: its object name, the parent it must sit in and its position within that
    // parent.
    void controlsWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry"); // width or height 0: the natural size
        // Names each row after its control so a failure reports which control moved.
        const auto row = [](const char* name, const char* parent, QRect r) {
            QTest::addRow("%s", name)
                << QString::fromLatin1(name) << QString::fromLatin1(parent) << r;
        };
        row("GroupBox2", "Form2", {8, 0, 329, 49});
        row("GroupBox1", "Form2", {8, 49, 329, 100});
        row("GroupBox3", "Form2", {8, 151, 329, 124});
        row("GroupBox4", "Form2", {8, 277, 329, 70});
        row("GroupBox5", "Form2", {8, 347, 329, 41});
        row("Label1", "GroupBox2", {8, 20, 0, 0});
        row("dst_off", "GroupBox2", {104, 16, 65, 21});
        row("negoffs", "GroupBox2", {208, 18, 0, 0});
        row("shw_gmt", "GroupBox1", {8, 16, 0, 0});
        row("shw_ap", "GroupBox1", {104, 16, 0, 0});
        row("shw_bld", "GroupBox1", {208, 16, 0, 0});
        row("shw_plan", "GroupBox1", {8, 32, 0, 0});
        row("shw_sb", "GroupBox1", {104, 32, 0, 0});
        row("shw_em", "GroupBox1", {208, 32, 0, 0});
        row("shw_tools", "GroupBox1", {8, 48, 0, 0});
        row("shw_news", "GroupBox1", {104, 48, 0, 0});
        row("shw_cntrl", "GroupBox1", {208, 48, 0, 0});
        row("shw_ally", "GroupBox1", {8, 64, 0, 0});
        row("shw_monster", "GroupBox1", {104, 64, 0, 0});
        row("use_tna_icon", "GroupBox1", {208, 64, 0, 0});
        row("opt_top", "GroupBox1", {8, 80, 0, 0});
        row("chk_autostart", "GroupBox1", {208, 80, 0, 0});
        row("popup_lvl", "GroupBox3", {11, 14, 126, 29});
        row("popup_status", "GroupBox3", {15, 42, 0, 0});
        row("popup_delay", "GroupBox3", {136, 14, 126, 29});
        row("p_delay_lbl", "GroupBox3", {144, 42, 0, 0});
        row("chk_sound", "GroupBox3", {264, 8, 57, 33});
        row("Label2", "GroupBox3", {16, 58, 0, 0});
        row("pp_B", "GroupBox3", {16, 72, 0, 0});
        row("pp_P", "GroupBox3", {88, 72, 0, 0});
        row("pp_S", "GroupBox3", {160, 72, 0, 0});
        row("pp_E", "GroupBox3", {232, 72, 0, 0});
        row("chk_popup_trans", "GroupBox3", {16, 94, 0, 0});
        row("popup_alpha_val", "GroupBox3", {136, 90, 150, 25});
        row("lbl_alpha", "GroupBox3", {288, 94, 0, 0});
        row("color_green", "GroupBox4", {8, 16, 49, 25});
        row("color_yellow", "GroupBox4", {56, 16, 49, 25});
        row("color_red", "GroupBox4", {104, 16, 49, 25});
        row("color_black", "GroupBox4", {152, 16, 49, 25});
        row("color_bg", "GroupBox4", {200, 16, 49, 25});
        row("color_set_def", "GroupBox4", {252, 17, 68, 23});
        row("chk_old_colors", "GroupBox4", {8, 46, 0, 0});
        row("chk_updates", "GroupBox5", {8, 16, 49, 17});
        row("cur_ver", "GroupBox5", {80, 16, 0, 0});
        row("web_ver", "GroupBox5", {192, 16, 0, 0});
        row("dbg_mode", "Form2", {16, 392, 0, 0});
        row("Button3", "Form2", {12, 416, 72, 25});
        row("Button1", "Form2", {196, 416, 72, 25});
        row("Button2", "Form2", {268, 416, 72, 25});
    }
    // Position is compared in the parent's coordinates; size only when the row gives a width, so
    // controls with natural sizes are not tied to the current font.
    void controlsWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        auto* widget = m_dialog->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Also proves the control lives in the designed group box, not merely somewhere in the
        // dialog.
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (geometry.width() > 0)
            QCOMPARE(widget->size(), geometry.size());
    }

    // The manual link is a full-width label flush with the dialog's bottom edge, below the
    // buttons, and a click opens the manual under the home address given in useAutostartFolder.
    void manualLinkAlongTheBottom() {
        auto* manual = child<QLabel>("manuallbl");
        QCOMPARE(manual->text(), QStringLiteral("dudiraridav Manual by the Dudiraridav team"));
        // geometry().bottom() is y + height - 1, so equality with height - 1 means the label
        // touches the dialog's lower edge.
        QCOMPARE(manual->geometry().bottom(), m_dialog->height() - 1);
        QCOMPARE(manual->width(), m_dialog->width());
        QVERIFY(manual->alignment() & Qt::AlignHCenter);
        QVERIFY(manual->font().underline());
        QCOMPARE(manual->cursor().shape(), Qt::PointingHandCursor);
        // The top may equal Button1's bottom row but must not reach above it.
        QVERIFY(manual->geometry().top() >= child("Button1")->geometry().bottom());

        QTest::mouseClick(manual, Qt::LeftButton);
        QCOMPARE(m_pages.opened, std::vector<std::string>{
                                     "http://127.0.0.1:9/home/manual/dudiraridav-readme.html"});
    }

    // Caption is empty for controls without text (the line edit and sliders); an empty hint means
    // no tooltip is expected.
    void captionsAndHints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        const auto row = [](const char* name, const char* caption, const char* hint) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                      << QString::fromLatin1(hint);
        };
        row("Label1", "Correction-Offset:", "Change your local offset");
        row("dst_off", "", "You can correct discrepancies in your local time with this box");
        row("negoffs", "Negative Offset", "Check this for negative offset");
        row("shw_gmt", "Show GMT", "");
        row("shw_ap", "Show AP", "");
        row("shw_bld", "Show Buildings", "");
        row("shw_plan", "Show Planet", "");
        row("shw_sb", "Show Starbases", "");
        row("shw_em", "Show Ematter", "");
        row("shw_tools", "Show Tools", "");
        row("shw_news", "Show News", "");
        row("shw_cntrl", "Show Control Fields", "");
        row("shw_ally", "Show Alliances", "");
        row("shw_monster", "Show Monsters", "");
        row("use_tna_icon", "Use TNA icon", "Display icon in the Systray, hide from taskbar");
        row("opt_top", "Allways on Top", "");
        row("chk_autostart", "Start with desktop", "Start Dudiraridav when you log in");
        row("popup_delay", "", "Display Time of the popup, default: 3000ms");
        row("Label2", "Popups are enabled for:", "");
        row("pp_B", "Buildings", "");
        row("pp_P", "Planet", "");
        row("pp_S", "Starbase", "");
        row("pp_E", "Exotic Matter", "");
        row("chk_popup_trans", "Transparent popups", "");
        row("popup_alpha_val", "", "Alpha Value");
        row("color_green", "Green", "");
        row("color_yellow", "Yellow", "");
        row("color_red", "Red", "");
        row("color_black", "Black", "");
        row("color_bg", "BG", "");
        row("color_set_def", "Defaults", "");
        row("chk_old_colors", "Use old color scheme", "use black/red only");
        row("chk_updates", "Check", "");
        row("dbg_mode", "Enable Debug Mode", "Enables writing of a debug log");
        row("Button3", "About...", "");
        row("Button1", "Apply", "");
        row("Button2", "Close", "");
    }
    void captionsAndHints() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        auto* widget = m_dialog->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Controls that are neither labels nor buttons have no caption to compare; only their hint
        // and description are checked.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
        QCOMPARE(widget->toolTip(), hint);
        // With no hint the description falls back to the caption: shw_gmt is described as "Show
        // GMT", while dst_off, having a hint, is described by its hint.
        QCOMPARE(widget->accessibleDescription(), hint.isEmpty() ? caption : hint);
    }

    // The sound caption is split over lines to fit its 57x33 box; newlines are flattened before
    // comparing, and its accessible name carries the unbroken text.
    void groupTitlesAndWrappedSoundCaption() {
        QCOMPARE(child<QGroupBox>("GroupBox2")->title(), QStringLiteral("Offset-Settings:"));
        QCOMPARE(child<QGroupBox>("GroupBox1")->title(), QStringLiteral("Display Options:"));
        QCOMPARE(child<QGroupBox>("GroupBox3")->title(), QStringLiteral("Popup Settings:"));
        QCOMPARE(child<QGroupBox>("GroupBox4")->title(), QStringLiteral("Color Settings:"));
        QCOMPARE(child<QGroupBox>("GroupBox5")->title(), QStringLiteral("Updates:"));
        auto* sound = child<QCheckBox>("chk_sound");
        QCOMPARE(sound->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 QStringLiteral("Play Sound"));
        QCOMPARE(sound->accessibleName(), QStringLiteral("Play Sound"));
    }

    // Eight characters fit an offset like "01:30:00"; the label names the edit as its buddy.
    void offsetEditTakesEightCharactersAndNamesItsLabel() {
        QCOMPARE(child<QLineEdit>("dst_off")->maxLength(), 8);
        QCOMPARE(child<QLabel>("Label1")->buddy(), child("dst_off"));
    }

    // Range and tick spacing of each slider; the delay bar's 0..19 positions map to 500..10000 ms
    // in trackBarTextsFollowTheirBars.
    void trackBars_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("tickEvery");
        QTest::addRow("level") << "popup_lvl" << 0 << 4 << 1;
        QTest::addRow("delay") << "popup_delay" << 0 << 19 << 1;
        QTest::addRow("alpha") << "popup_alpha_val" << 64 << 255 << 16;
    }
    // Every bar draws its ticks below the groove.
    void trackBars() {
        QFETCH(QString, name);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, tickEvery);
        auto* bar = m_dialog->findChild<QSlider*>(name);
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), min);
        QCOMPARE(bar->maximum(), max);
        QCOMPARE(bar->tickInterval(), tickEvery);
        QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
    }

    // Stored index, the index the show selects and the one picked before Apply; a stored 9 is out
    // of range and is shown as index 0.
    void alertDisplayChoiceRoundTrips_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chosen");
        QTest::addRow("as the desktop suits, to both") << 0 << 0 << 3;
        QTest::addRow("notification, back to the desktop's") << 2 << 2 << 0;
        QTest::addRow("a value the dialog does not offer") << 9 << 0 << 1;
    }
    void alertDisplayChoiceRoundTrips() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, chosen);
        // Set before openDialog, because only a fresh show reads the setting.
        m_settings.popup_display = stored;
        openDialog();
        auto* choice = child<QComboBox>("popup_display");
        QCOMPARE(choice->currentIndex(), shown);
        // Item 2's tooltip names the desktop notification entry; the test uses its text as the
        // longest entry.
        QCOMPARE(choice->itemData(2, Qt::ToolTipRole).toString(),
                 QStringLiteral("Desktop notification"));
        // The longest entry fits beside the drop-down arrow.
        QVERIFY(choice->fontMetrics().horizontalAdvance(choice->itemText(2)) <=
                choice->width() - 18);
        // Apply then stores the picked index as it is, e.g. 3 for the first row.
        choice->setCurrentIndex(chosen);
        apply();
        QCOMPARE(m_settings.popup_display, chosen);
    }

    // Every caption has room for its text where it was designed, and no two captions cover
    // each other; the variable texts are tried at their longest.
    void noCaptionIsClipped() {
        m_settings.popuplevel = 1; // "1 - Last Minute Popups", the longest level text
        // Position 19 gives "Popup Delay: 10000ms", the widest delay text.
        m_settings.popup_delay = 19;
        openDialog();
        QList<QWidget*> captioned;
        // findChildren is recursive, so controls inside the group boxes are measured too.
        for (QWidget* w : m_dialog->findChildren<QWidget*>()) {
            const auto room = captionRoom(w);
            if (!room)
                continue;
            captioned << w;
            // TextShowMnemonic leaves an '&' marker out of the width and counts newlines as extra
            // lines, so the two-line sound caption is measured at its real height.
            const QSize needed = w->fontMetrics().size(Qt::TextShowMnemonic, room->second);
            QVERIFY2(needed.width() <= room->first.width() &&
                         needed.height() <= room->first.height(),
                     qPrintable(w->objectName() + QStringLiteral(" needs %1x%2, has %3x%4")
                                                      .arg(needed.width())
                                                      .arg(needed.height())
                                                      .arg(room->first.width())
                                                      .arg(room->first.height())));
            // The frame check uses the parent's own rect because w->geometry() is in its parent's
            // coordinates.
            QWidget* parent = w->parentWidget();
            // Inside a group box's frame (its caption sits in the top edge, above the controls).
            const QRect inside =
                qobject_cast<QGroupBox*>(parent)
                    ? parent->rect().adjusted(kGroupFrame, 0, -kGroupFrame, -kGroupFrame)
                    : parent->rect();
            QVERIFY2(inside.contains(w->geometry()),
                     qPrintable(w->objectName() + QStringLiteral(" leaves its parent")));
        }
        // A fixed count catches a control that stopped being a label or button and so silently
        // dropped out of the checks above.
        QCOMPARE(captioned.size(), 43);
        // Every ordered pair is tried, so each overlap is reported twice; only siblings are
        // compared, since geometries of different parents are in different coordinates.
        for (QWidget* a : captioned)
            for (QWidget* b : captioned) {
                const bool panels = a->objectName().startsWith(QStringLiteral("color_")) &&
                                    b->objectName().startsWith(QStringLiteral("color_"));
                // Panels touch by one column: color_green spans x 8..56 and color_yellow starts at
                // 56, so their rects intersect.
                if (a == b || a->parentWidget() != b->parentWidget() || panels)
                    continue; // the colour panels share their borders by design
                QVERIFY2(
                    !a->geometry().intersects(b->geometry()),
                    qPrintable(a->objectName() + QStringLiteral(" covers ") + b->objectName()));
            }
    }

    // display_clks 2|8|1024|8192 should check shw_gmt, shw_bld, chk_old_colors and opt_top;
    // popups_what 0x00F0 should check only pp_P, each popup box owning one hex nibble.
    void showFillsEveryControl() {
        m_settings.debg_mode = false;
        m_settings.dstoffset = "01:30:00";
        m_settings.negoff = true;
        m_settings.display_clks = 2 | 8 | 1024 | 8192;
        m_settings.popups_what = 0x00F0;
        m_settings.TNA_icon = true;
        m_settings.Popup_alpha_en = true;
        m_settings.popup_alpha_val = 200;
        m_settings.play_sound = true;
        m_settings.popuplevel = 3;
        // Position 0 is shown as 500 ms, i.e. (position + 1) * 500.
        m_settings.popup_delay = 0;
        openDialog();
        QVERIFY(!checked("dbg_mode"));
        QCOMPARE(child<QLineEdit>("dst_off")->text(), QStringLiteral("01:30:00"));
        QVERIFY(checked("negoffs"));
        for (const char* on : {"shw_gmt", "shw_bld", "chk_old_colors", "opt_top", "pp_P",
                               "use_tna_icon", "chk_popup_trans", "chk_sound"})
            QVERIFY2(checked(on), on);
        for (const char* off : {"shw_ap", "shw_plan", "shw_sb", "shw_em", "shw_tools", "shw_news",
                                "shw_cntrl", "shw_ally", "shw_monster", "pp_B", "pp_S", "pp_E"})
            QVERIFY2(!checked(off), off);
        QCOMPARE(text("popup_status"), QStringLiteral("3 - Popups on yellow"));
        QCOMPARE(text("p_delay_lbl"), QStringLiteral("Popup Delay: 500ms"));
        QCOMPARE(text("lbl_alpha"), QStringLiteral("200"));
        // Installed version text and the web version before any check is made.
        QCOMPARE(text("cur_ver"), QStringLiteral("Installed: 1.5.8"));
        QCOMPARE(text("web_ver"), QStringLiteral("not checked"));
    }

    // A stored value, what the show makes of it, what Apply then stores.
    void storedValuesRoundTrip_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("applied");
        QTest::addRow("level 9") << "popuplevel" << 9 << "4 - Popups on green" << 4;
        QTest::addRow("level -2") << "popuplevel" << -2 << "0 - None" << 0;
        QTest::addRow("delay default") << "popup_delay" << 5 << "Popup Delay: 3000ms" << 5;
        // 40 lies past the bar's maximum, so the bar sits at 19, the label reads 10000ms and Apply
        // stores 19.
        QTest::addRow("delay 40") << "popup_delay" << 40 << "Popup Delay: 10000ms" << 19;
        // Alpha is clamped up to the bar's minimum of 64, which is what Apply then stores.
        QTest::addRow("alpha 20") << "popup_alpha_val" << 20 << "64" << 64;
        QTest::addRow("alpha default") << "popup_alpha_val" << 255 << "255" << 255;
        // With every display box cleared, Apply still stores 1, so the lowest bit is set
        // regardless of the boxes.
        QTest::addRow("display 0") << "display_clks" << 0 << "" << 1;
        // Bits 14 and up are dropped: 0x7FFFC000 | 63 comes back as 63.
        QTest::addRow("display bits above 13") << "display_clks" << (0x7FFFC000 | 63) << "" << 63;
        QTest::addRow("popups 0x0F0F") << "popups_what" << 0x0F0F << "" << 0x0F0F;
        // Any non-zero nibble checks its box and Apply writes the whole nibble back: 0x1111 checks
        // all four boxes and returns as 0xFFFF.
        QTest::addRow("popups 0x1111") << "popups_what" << 0x1111 << "" << 0xFFFF;
        // A negative value comes back from Apply as 0.
        QTest::addRow("popups negative") << "popups_what" << -1 << "" << 0;
    }
    void storedValuesRoundTrip() {
        QFETCH(QString, setting);
        QFETCH(int, stored);
        QFETCH(QString, shownText);
        QFETCH(int, applied);
        // Maps a setting name to its member so one test body serves all five integer settings.
        const std::pair<const char*, std::int32_t*> fields[] = {
            {"popuplevel", &m_settings.popuplevel},
            {"popup_delay", &m_settings.popup_delay},
            {"popup_alpha_val", &m_settings.popup_alpha_val},
            {"display_clks", &m_settings.display_clks},
            {"popups_what", &m_settings.popups_what},
        };
        std::int32_t* field = nullptr;
        for (const auto& [name, member] : fields)
            if (setting == QLatin1String(name))
                field = member;
        QVERIFY(field);
        *field = stored;
        openDialog();
        // Settings without a label fall through to lbl_alpha, but their rows carry an empty
        // shownText, so it is never read for them.
        const char* label = setting == QLatin1String("popuplevel")    ? "popup_status"
                            : setting == QLatin1String("popup_delay") ? "p_delay_lbl"
                                                                      : "lbl_alpha";
        if (!shownText.isEmpty())
            QCOMPARE(text(label), shownText);
        // A stored 0 must leave all thirteen display boxes clear.
        if (setting == QLatin1String("display_clks") && stored == 0)
            for (const char* box :
                 {"shw_gmt", "shw_ap", "shw_bld", "shw_plan", "shw_sb", "shw_em", "shw_tools",
                  "shw_news", "shw_cntrl", "chk_old_colors", "shw_ally", "shw_monster", "opt_top"})
                QVERIFY2(!checked(box), box);
        // 0x0F0F sets the nibbles of pp_B (0x000F) and pp_S (0x0F00) only.
        if (setting == QLatin1String("popups_what") && stored == 0x0F0F) {
            QVERIFY(checked("pp_B") && checked("pp_S"));
            QVERIFY(!checked("pp_P") && !checked("pp_E"));
        }
        apply();
        QCOMPARE(*field, applied);
        // Exactly one arrange call and no error for any row, including the clamped ones.
        QCOMPARE(m_arranged, 1);
        QVERIFY(m_errors.empty());
    }

    void applyCopiesEveryControl() {
        openDialog();
        child<QCheckBox>("dbg_mode")->setChecked(false);
        // "1:5" is accepted and stored exactly as typed, not rewritten to hh:mm:ss.
        child<QLineEdit>("dst_off")->setText(QStringLiteral("1:5"));
        setChecked("negoffs", true);
        setChecked("shw_gmt", false);
        setChecked("shw_monster", true);
        setChecked("opt_top", true);
        setChecked("use_tna_icon", true);
        setChecked("pp_P", false);
        child<QSlider>("popup_lvl")->setValue(2);
        child<QSlider>("popup_delay")->setValue(7);
        setChecked("chk_popup_trans", true);
        child<QSlider>("popup_alpha_val")->setValue(128);
        setChecked("chk_sound", true);
        // Set after the show to prove Apply leaves settings that have no control untouched.
        m_settings.clock_alpha_en = true;
        m_settings.clock_alpha_val = 99;
        apply();

        QVERIFY(m_errors.empty());
        QVERIFY(m_log.lines.empty());
        QVERIFY(!m_settings.debg_mode);
        QCOMPARE(m_settings.dstoffset, std::string("1:5"));
        QVERIFY(m_settings.negoff);
        // Default 63 less shw_gmt (2) plus shw_monster (4096) and opt_top (8192).
        QCOMPARE(m_settings.display_clks, 1 | 4 | 8 | 16 | 32 | 4096 | 8192);
        QVERIFY(m_settings.TNA_icon);
        // Only pp_P's nibble 0x00F0 is cleared; the other three nibbles stay set from the show.
        QCOMPARE(m_settings.popups_what, 0xFF0F);
        QCOMPARE(m_settings.popuplevel, 2);
        QCOMPARE(m_settings.popup_delay, 7);
        QVERIFY(m_settings.Popup_alpha_en);
        QCOMPARE(m_settings.popup_alpha_val, 128);
        QVERIFY(m_settings.play_sound);
        QVERIFY(m_settings.clock_alpha_en); // no control: left alone
        QCOMPARE(m_settings.clock_alpha_val, 99);
        QCOMPARE(m_arranged, 1);
        // Apply leaves the dialog open.
        QVERIFY(m_dialog->isVisible());
    }

    // Offsets that must be refused: empty, hours of 24 or more, non-digits and a single field.
    void badOffsetIsRefusedAndTheRestApplies_data() {
        QTest::addColumn<QString>("typed");
        QTest::addRow("empty") << "";
        QTest::addRow("24:00:00") << "24:00:00";
        QTest::addRow("25:00:00") << "25:00:00";
        QTest::addRow("letters") << "ab:cd";
        QTest::addRow("one field") << "7";
    }
    // A refused offset shows one error and writes one log line, both quoting what was typed, and
    // the field and setting fall back to 00:00:00 rather than the earlier 02:00:00, while the
    // other controls still apply.
    void badOffsetIsRefusedAndTheRestApplies() {
        QFETCH(QString, typed);
        m_settings.dstoffset = "02:00:00";
        openDialog();
        child<QLineEdit>("dst_off")->setText(typed);
        setChecked("shw_monster", true);
        apply();

        QCOMPARE(m_errors, std::vector<std::string>{typed.toStdString() + " is not a valid time!"});
        QCOMPARE(m_log.lines.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(m_log.lines[0]),
                 QStringLiteral("form2.applybutn : ERROR: dstoffset invalid ConvertError | '%1' "
                                "is not a valid time")
                     .arg(typed));
        QCOMPARE(child<QLineEdit>("dst_off")->text(), QStringLiteral("00:00:00"));
        QCOMPARE(m_settings.dstoffset, std::string("00:00:00"));
        // 63 plus shw_monster's 4096, proving the rest of Apply ran after the refusal.
        QCOMPARE(m_settings.display_clks, 63 | 4096);
        QCOMPARE(m_arranged, 1);
    }

    // Close hides the dialog without calling arrange or touching the settings; the next show
    // refills every control from them.
    void closeDiscardsTheEdits() {
        openDialog();
        // The next picker call returns this colour.
        m_chosen = 0x00123456;
        QTest::mouseClick(child("color_green"), Qt::LeftButton);
        QCOMPARE(background("color_green"), rgbColour(0x00123456));
        setChecked("shw_gmt", false);
        child<QLineEdit>("dst_off")->setText(QStringLiteral("03:00:00"));
        QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);

        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_arranged, 0);
        QCOMPARE(m_settings.green, ColourValue{0x00008000});
        QCOMPARE(m_settings.display_clks, 63);
        QCOMPARE(m_settings.dstoffset, std::string("00:00:00"));
        m_dialog->show();
        QCOMPARE(background("color_green"), rgbColour(0x00008000));
        QVERIFY(checked("shw_gmt"));
        QCOMPARE(child<QLineEdit>("dst_off")->text(), QStringLiteral("00:00:00"));
    }

    // A show on a visible dialog does not refill: the unchecked box stays unchecked and the slider
    // keeps the level read at the first show, not the 4 set afterwards.
    void showingTheOpenDialogKeepsTheEdits() {
        openDialog();
        setChecked("shw_gmt", false);
        m_settings.popuplevel = 4;
        m_dialog->show();
        QVERIFY(!checked("shw_gmt"));
        QCOMPARE(child<QSlider>("popup_lvl")->value(), 0);
    }

    void colourChoice_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("index");
        QTest::addRow("green") << "color_green" << 0;
        QTest::addRow("yellow") << "color_yellow" << 1;
        QTest::addRow("red") << "color_red" << 2;
        QTest::addRow("black") << "color_black" << 3;
        QTest::addRow("bg") << "color_bg" << 4;
    }
    // Each colour gets a distinct stored value so a panel wired to the wrong setting is caught.
    void colourChoice() {
        QFETCH(QString, panel);
        QFETCH(int, index);
        const QByteArray name = panel.toLatin1();
        m_settings.green = 0x00010203;
        m_settings.yellow = 0x00040506;
        m_settings.red = 0x00070809;
        m_settings.black = 0x000A0B0C;
        m_settings.bg = 0x000D0E0F;
        const ColourValue stored[] = {0x00010203, 0x00040506, 0x00070809, 0x000A0B0C, 0x000D0E0F};
        openDialog();

        // With m_chosen empty the picker cancels: it is offered the panel's stored colour and the
        // panel stays as it was.
        QTest::mouseClick(child(name.constData()), Qt::LeftButton); // cancelled
        QCOMPARE(m_offered, std::vector<ColourValue>{stored[index]});
        QCOMPARE(background(name.constData()), rgbColour(stored[index]));

        m_chosen = 0x00FF8040;
        QTest::mouseClick(child(name.constData()), Qt::LeftButton);
        QCOMPARE(background(name.constData()), rgbColour(0x00FF8040));
        // The caption is the per-component inverse of the background: 255 minus 0xFF, 0x80 and
        // 0x40 gives 0x00, 0x7F and 0xBF.
        QCOMPARE(captionColour(name.constData()), rgbColour(0x00007FBF));
        apply();
        const ColourValue applied[] = {m_settings.green, m_settings.yellow, m_settings.red,
                                       m_settings.black, m_settings.bg};
        // Only the clicked panel's setting changes on Apply; the other four keep their stored
        // values.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(applied[i], i == index ? ColourValue{0x00FF8040} : stored[i]);
    }

    void blackCaptionIsNearWhiteAtTheDefault() {
        openDialog();
        // The near-white caption shown for the default black value.
        QCOMPARE(captionColour("color_black"), QColor(0xF7, 0xFF, 0xFF));
        m_chosen = 0x00000000;
        QTest::mouseClick(child("color_black"), Qt::LeftButton);
        // After picking true black, the caption is its exact inverse, pure white.
        QCOMPARE(captionColour("color_black"), QColor(0xFF, 0xFF, 0xFF));
        // Green's caption inverts its default 0x00008000: 0x00, 0x80, 0x00 become 0xFF, 0x7F,
        // 0xFF.
        QCOMPARE(captionColour("color_green"), rgbColour(0x00FF7FFF));
    }

    // At the default bg value the panel is painted with the application palette's button colour,
    // and its caption is that colour inverted per component.
    void systemColourPanelsStayLegible() {
        openDialog();
        const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
        QCOMPARE(background("color_bg"), face);
        const QColor caption = captionColour("color_bg");
        QCOMPARE(caption, QColor(255 - face.red(), 255 - face.green(), 255 - face.blue()));
    }

    // Defaults resets the panels only; the settings keep their old colours until Apply writes the
    // defaults.
    void defaultsThenApplyRestoreTheColours() {
        m_settings.green = m_settings.yellow = m_settings.red = 0x00112233;
        m_settings.black = m_settings.bg = 0x00445566;
        openDialog();
        QTest::mouseClick(child<QPushButton>("color_set_def"), Qt::LeftButton);
        QCOMPARE(m_settings.green, ColourValue{0x00112233}); // not before Apply
        QCOMPARE(captionColour("color_black"), QColor(0xF7, 0xFF, 0xFF));
        apply();
        QCOMPARE(m_settings.green, ColourValue{0x00008000});
        QCOMPARE(m_settings.yellow, ColourValue{0x00008080});
        QCOMPARE(m_settings.red, ColourValue{0x000000FF});
        QCOMPARE(m_settings.black, ColourValue{0xFF000008});
        QCOMPARE(m_settings.bg, ColourValue{0xFF00000F});
    }

    // Moving a bar updates its label at once, without Apply: delay positions 0, 5 and 19 read 500,
    // 3000 and 10000 ms.
    void trackBarTextsFollowTheirBars() {
        openDialog();
        const QStringList levels = {"0 - None", "1 - Last Minute Popups", "2 - Popups on red",
                                    "3 - Popups on yellow", "4 - Popups on green"};
        for (int i = 0; i <= 4; ++i) {
            child<QSlider>("popup_lvl")->setValue(i);
            QCOMPARE(text("popup_status"), levels[i]);
        }
        for (const auto& [position, shown] :
             {std::pair{0, "500"}, std::pair{5, "3000"}, std::pair{19, "10000"}}) {
            child<QSlider>("popup_delay")->setValue(position);
            QCOMPARE(text("p_delay_lbl"), QStringLiteral("Popup Delay: %1ms").arg(shown));
        }
        child<QSlider>("popup_alpha_val")->setValue(100);
        QCOMPARE(text("lbl_alpha"), QStringLiteral("100"));
    }

    void aboutButtonAsksForTheAboutBox() {
        // The spy is attached before the show so no emission is missed; Button3 only emits the
        // signal and leaves the dialog open.
        QSignalSpy about(m_dialog.get(), &TForm2::aboutRequested);
        openDialog();
        QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton);
        QCOMPARE(about.count(), 1);
        QVERIFY(m_dialog->isVisible());
    }

    // The box reflects whether the entry file exists, read only when a fresh show happens.
    void startWithDesktopShowsWhetherTheEntryIsThere() {
        openDialog();
        QVERIFY(!checked("chk_autostart"));
        // init does not create the autostart folder, so the test makes it before writing an empty
        // entry.
        QVERIFY(QDir().mkpath(m_config->filePath(QStringLiteral("autostart"))));
        QFile entry(autostartEntry());
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QVERIFY(!checked("chk_autostart")); // read at the show, not stored in the dialog
        openDialog();
        QVERIFY(checked("chk_autostart"));
    }

    // Checking the box and applying writes a desktop entry whose Exec line quotes the program
    // path; unchecking and applying deletes it.
    void applyWritesAndRemovesTheDesktopEntry() {
        openDialog();
        setChecked("chk_autostart", true);
        apply();
        QFile entry(autostartEntry());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=\"/opt/Dudi raridav/bin/dudiraridav\"\n"));
        QVERIFY(checked("chk_autostart"));
        // The autostart choice lives only on disk; display_clks keeps its default.
        QCOMPARE(m_settings.display_clks, 63); // the settings record holds nothing of it

        apply(); // an entry that is there already is left as it is
        QVERIFY(QFile::exists(autostartEntry()));
        setChecked("chk_autostart", false);
        apply();
        QVERIFY(!QFile::exists(autostartEntry()));
        QVERIFY(m_errors.empty());
        QVERIFY(m_log.lines.empty());
    }

    // Close leaves the disk alone, so no entry appears even with the box checked.
    void closeLeavesTheDesktopEntryAlone() {
        openDialog();
        setChecked("chk_autostart", true);
        QTest::mouseClick(child<QPushButton>("Button2"), Qt::LeftButton);
        QVERIFY(!QFile::exists(autostartEntry()));
    }

    // How the entry is made to fail, whether the box asks for it, and how the shown error must
    // begin.
    void failedEntryIsLoggedAndShown_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<QString>("shown");
        QTest::addRow("read-only folder")
            << "read-only" << true << "Dudiraridav cannot be set to start with the desktop: ";
        QTest::addRow("a file where the folder goes")
            << "file" << true << "Dudiraridav cannot be set to start with the desktop: ";
        QTest::addRow("entry cannot be removed")
            << "stuck" << false << "Dudiraridav cannot be kept from starting with the desktop: ";
    }
    void failedEntryIsLoggedAndShown() {
        QFETCH(QString, situation);
        QFETCH(bool, wanted);
        QFETCH(QString, shown);
        const QString folder = m_config->filePath(QStringLiteral("autostart"));
        if (situation == QLatin1String("read-only")) {
            // Nobody, not even root, creates files in /proc.
            useAutostartFolder(QStringLiteral("/proc"));
        } else if (situation == QLatin1String("file")) {
            // A plain file at the folder's path keeps the folder from being created.
            QFile inTheWay(folder);
            QVERIFY(inTheWay.open(QIODevice::WriteOnly));
            useAutostartFolder(folder);
        } else {
            // A folder under the entry's name, with something in it, does not go away.
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/dudiraridav.desktop/inside")));
            useAutostartFolder(folder);
        }
        openDialog();
        // At the show the box is the opposite of what the test asks for; in the stuck case the
        // folder at the entry's path shows the box checked.
        QCOMPARE(checked("chk_autostart"), !wanted);
        setChecked("chk_autostart", wanted);
        setChecked("shw_monster", true);
        apply();

        // One error naming the entry or its folder, one log line with the autostart prefix, the
        // box reset to the real state, and the other settings still applied.
        QCOMPARE(m_errors.size(), std::size_t{1});
        QVERIFY2(QString::fromStdString(m_errors[0]).startsWith(shown), m_errors[0].c_str());
        QVERIFY2(m_errors[0].find("dudiraridav.desktop") != std::string::npos ||
                     m_errors[0].find("autostart") != std::string::npos,
                 m_errors[0].c_str());
        QCOMPARE(m_log.lines.size(), std::size_t{1});
        QVERIFY2(m_log.lines[0].starts_with("form2.autostart : ERROR: PlatformError | "),
                 m_log.lines[0].c_str());
        QCOMPARE(checked("chk_autostart"), !wanted);  // the box tells how things stand
        QCOMPARE(m_settings.display_clks, 63 | 4096); // the rest of Apply went through
        QCOMPARE(m_arranged, 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test; the .moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(OptionsDialogTest)
#include "OptionsDialogTest.moc"
