/*
 * Routes every alert through present, which shows the own pop-up, a desktop notification, or both,
 * by the effective display choice. Without a notifier the pop-up always shows. Each notification
 * replaces the previous one of its alert kind by id. When the notifier reports a failure, the
 * alert falls back to the pop-up, and only the first failure reason is logged.
 */
#include "ui/AlertPresenter.h"

#include <QPointer>

#include "core/AppError.h"
#include "ports/DesktopNotifier.h"
#include "ui/Unit3_popup.h"

namespace dudi {

AlertPresenter::AlertPresenter(TForm3& popup, DesktopNotifier* notifier,
                               const TClockSettings& settings, bool placesWindows, Logger& log)
    : m_popup(popup), m_notifier(notifier), m_settings(settings), m_placesWindows(placesWindows),
      m_log(log) {}

AlertDisplay AlertPresenter::display() const {
    return effectiveAlertDisplay(m_settings.popup_display, m_placesWindows);
}

void AlertPresenter::popup_show(int left, int top, const std::string& text, int index, int steps,
                                bool withSound) {
    present([&] { m_popup.popup_show(left, top, text, index, steps, withSound); }, left, top, text,
            index, steps, withSound);
}

void AlertPresenter::popup_preview(const std::string& text, int index, const AlertLook& look) {
    present([&] { m_popup.popup_preview(text, index, look); }, 0, 0, text, index, look.steps,
            look.sound);
}

void AlertPresenter::present(const std::function<void()>& showOwnPopup, int left, int top,
                             const std::string& text, int index, int steps, bool withSound) {
    const AlertDisplay d = display();
    // A missing notifier forces the own pop-up, so a notification-only choice still shows the
    // alert.
    const bool popupShown = showsOwnPopup(d) || !m_notifier;
    if (popupShown)
        showOwnPopup();
    if (!sendsNotification(d))
        return;
    if (!m_notifier) {
        fallBack("this system has no desktop notifications");
        return;
    }
    // The sound keeps its schedule whatever shows the alert.
    if (!popupShown)
        m_popup.countWithoutWindow(steps, withSound);
    notify(left, top, text, index, steps, withSound, popupShown);
}

void AlertPresenter::notify(int left, int top, const std::string& text, int index, int steps,
                            bool withSound, bool popupShown) {
    const bool known = index >= 0 && index < kAlertKinds;
    // An index outside 0 to kAlertKinds-1 never stores an id and replaces 0, meaning no earlier
    // notice; e.g. index 2 with stored id 17 asks the notifier to replace notice 17.
    const std::uint32_t replaces = known ? m_noticeIds[static_cast<std::size_t>(index)] : 0;
    // The answer comes later; the pop-up may be gone by then, the presenter lives as long.
    QPointer<TForm3> popup(&m_popup);
    m_notifier->notify(
        alertNotice(text, steps), replaces,
        [this, index, known](std::uint32_t id) {
            if (known)
                m_noticeIds[static_cast<std::size_t>(index)] = id;
        },
        [=, this](const std::string& why) {
            fallBack(why);
            // Only when the pop-up was not already shown, and only if the form still exists, so a
            // failed notification never shows the pop-up twice.
            if (!popupShown && popup)
                popup->popup_show(left, top, text, index, steps, withSound);
        });
}

void AlertPresenter::fallBack(const std::string& why) {
    // One log line for the presenter's whole lifetime, whatever later failures say.
    if (m_toldFallBack)
        return;
    m_toldFallBack = true;
    m_log.debuglog("form3.notify",
                   "Desktop notification not shown (" + why + "); alerts show in the pop-up");
}

} // namespace dudi
