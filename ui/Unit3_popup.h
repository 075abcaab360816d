#pragma once
// The tick alert pop-up: a small always-on-top window in the screen's corner that names the
// coming event, shows its picture for a while and repeats the sonar sound.

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

#include "core/Alerts.h"
#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/PopupCountdown.h"

class QFrame;
class QLabel;
class QTimer;

namespace dudi {

class AlertSound;

class TForm3 : public QWidget, public PopupShower {
    Q_OBJECT

public:
    /// sound may be null (the pop-ups stay silent); settings is the bar's record, read on
    /// every show.
    TForm3(AlertSound* sound, Logger& log, const TClockSettings& settings,
           QWidget* parent = nullptr);

    void popup_show(int left, int top, const std::string& text, int index, int steps,
                    bool withSound) override;
    /// Runs the display time and the sound schedule of an alert shown elsewhere (a desktop
    /// notification) without the window.
    void countWithoutWindow(int steps, bool withSound);
    void popup_preview(const std::string& text, int index, const AlertLook& look) override;
    void popuptimerTimer();
    void popup_msgClick();

    const PopupCountdown& countdown() const { return m_countdown; }

    /// Where the window system places windows itself (native Wayland), the pop-up cannot stand
    /// on its own without taking the keyboard: it then shows as a pop-up surface of the bar,
    /// which never takes the focus, and only while the bar is on screen. Without the bar the
    /// alert still counts and sounds, and the first such alert is logged.
    void attachToBar(QWidget* bar);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAlert(int left, int top, const std::string& text, int index, const AlertLook& look);
    void showKeepingFocus();
    void showOnBar();
    void startCounting(int steps, bool withSound);
    void announce();
    void giveFocusBack();

    AlertSound* m_sound;
    Logger& m_log;
    const TClockSettings& m_settings;
    PopupCountdown m_countdown;
    // Where the keyboard was when the pop-up came up; it goes back there.
    QPointer<QWidget> m_activeBefore;
    QPointer<QWidget> m_focusBefore;
    QPointer<QWidget> m_bar;
    bool m_toldNoBar = false;

    QFrame* Panel1 = nullptr;
    QLabel* bild = nullptr;
    QLabel* popup_msg = nullptr;
    QTimer* popuptimer = nullptr;
    std::array<QIcon, kAlertKinds> bildeR_list;
};

} // namespace dudi
