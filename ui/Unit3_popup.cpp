/*
 * Shows a small frameless, always-on-top alert window with a picture for the alert kind and the
 * alert text, without taking focus from the window the user is in. popup_show places it, starts
 * the countdown with a step count and a sound flag, and starts a half-second timer. Each tick
 * advances the countdown, plays the sound when the step asks for it, and hides the window when the
 * countdown finishes. A left-button release on the panel, picture or text hides it at once. Focus
 * is handed back both right after the show and whenever a window system activates the pop-up
 * anyway.
 */
#include "ui/Unit3_popup.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "platform/Pictures.h"
#include "ports/AlertSound.h"

namespace dudi {
namespace {

constexpr int kStepMs = 500;

// Indexed by the alert kind that popup_show receives: 0 building, 1 planet, 2 starbase, 3
// E-matter.
constexpr std::array<const char*, kAlertKinds> kPicturePaths = {
    ":/popup/building.png", ":/popup/planet.png", ":/popup/starbase.png", ":/popup/ematter.png"};

// The alert text breaks its lines with LF then CR; on screen that pair is one line break.
QString shownText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // The pair is replaced first; otherwise LF CR would become two breaks. Example: "a\n\rb" shows
    // as two lines, and a lone CR, as in "a\rb", becomes a break too.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

TForm3::TForm3(AlertSound* sound, Logger& log, const TClockSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_sound(sound), m_log(log), m_settings(settings) {
    setObjectName(QStringLiteral("Form3_popup"));
    setWindowTitle(QStringLiteral("Form3_popup"));
    // Both this attribute and WindowDoesNotAcceptFocus ask the window system not to take focus;
    // event() covers systems that ignore the request.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(216, 47);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setGeometry(0, 0, 216, 47);

    bild = new QLabel(Panel1);
    bild->setObjectName(QStringLiteral("bild"));
    bild->setGeometry(8, 8, 32, 32);
    bild->setAlignment(Qt::AlignCenter);

    popup_msg = new QLabel(Panel1);
    popup_msg->setObjectName(QStringLiteral("popup_msg"));
    popup_msg->setGeometry(56, 8, 153, 33);
    // The label cannot grow; text longer than the box is cut off at its edges.
    popup_msg->setFixedSize(153, 33);
    popup_msg->setTextFormat(Qt::PlainText);
    popup_msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    popup_msg->setForegroundRole(QPalette::WindowText);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    popup_msg->setFont(font);

    // The four pictures are loaded once here and reused by every pop-up.
    for (std::size_t i = 0; i < bildeR_list.size(); ++i)
        bildeR_list[i] = programIcon(QString::fromLatin1(kPicturePaths[i]));

    for (QWidget* clickable : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(bild),
                               static_cast<QWidget*>(popup_msg)})
        clickable->installEventFilter(this);

    popuptimer = new QTimer(this);
    popuptimer->setObjectName(QStringLiteral("popuptimer"));
    popuptimer->setInterval(kStepMs);
    connect(popuptimer, &QTimer::timeout, this, &TForm3::popuptimerTimer);
}

void TForm3::popup_show(int left, int top, const std::string& text, int index, int steps,
                        bool withSound) {
    move(left, top);
    m_countdown.start(steps, withSound);
    popup_msg->setText(shownText(text));
    // An index outside 0 to 3 clears the picture instead of reading past the list.
    if (index >= 0 && index < kAlertKinds)
        bild->setPixmap(bildeR_list[static_cast<std::size_t>(index)].pixmap(
            bild->size(), bild->devicePixelRatioF()));
    else
        bild->clear();
    applyTranslucency();
    showKeepingFocus();
    // A pop-up raised while another still counts keeps the running half-second rhythm.
    if (!popuptimer->isActive())
        popuptimer->start();
}

void TForm3::applyTranslucency() {
    const int alpha = m_settings.Popup_alpha_en ? (m_settings.popup_alpha_val & 0xFF) : 255;
    setWindowOpacity(alpha / 255.0);
}

void TForm3::showKeepingFocus() {
    QWidget* active = QApplication::activeWindow();
    // The window to return to is recorded only while the pop-up is not itself active, so a pop-up
    // shown over a visible one keeps the window saved earlier instead of saving itself.
    if (active != this) {
        m_activeBefore = active;
        m_focusBefore = QApplication::focusWidget();
    }
    show();
    raise();
    giveFocusBack();
}

void TForm3::giveFocusBack() {
    // Activation is handed back only while the pop-up holds it, and focus is reset only when it
    // has moved.
    if (m_activeBefore && QApplication::activeWindow() == this)
        m_activeBefore->activateWindow();
    if (m_focusBefore && QApplication::focusWidget() != m_focusBefore)
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

void TForm3::popuptimerTimer() {
    const PopupCountdown::Step step = m_countdown.tick();
    // Without a sound device the pop-up stays silent. A failure while playing is logged with its
    // own prefix and does not stop the countdown.
    if (step.playSound && m_sound)
        guarded(
            m_log, "form3.popuptimer", [this] { m_sound->play(); }, "ERROR: playing sound: ");
    // The timer stops only here, so the next popup_show finds it inactive and starts a new
    // half-second rhythm.
    if (step.finished) {
        hide();
        popuptimer->stop();
        bild->clear();
    }
}

// Only hides the window; the countdown and the timer keep running until the countdown finishes.
void TForm3::popup_msgClick() {
    hide();
}

bool TForm3::event(QEvent* event) {
    // The base handling runs first, so the activation has taken effect before focus is given back.
    const bool handled = QWidget::event(event);
    // Some window systems activate every window they show, whatever it asks for; the
    // activation arrives after the show, so it is handed back when it comes.
    if (event->type() == QEvent::WindowActivate)
        giveFocusBack();
    return handled;
}

// Any left-button release on a filtered widget dismisses the pop-up and is consumed. Panel1 covers
// the whole window, so a click anywhere on it counts.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        popup_msgClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dudi
