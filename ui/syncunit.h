#pragma once
// The clock sync window: asks a time server for the time, sets the computer's clock from its
// answer and shows how far off the clock was.

#include <QWidget>

#include <functional>
#include <optional>

#include "core/AppError.h"
#include "core/ClockSettings.h"
#include "core/CorrectionFold.h"
#include "core/LocaleFacts.h"

class QLabel;
class QPushButton;

namespace dudi {

class SntpClient;
struct SyncReport;

inline constexpr const char* kSyncErrorText = "An Error occured";

class Tsyncfrm : public QWidget {
    Q_OBJECT

public:
    /// The client must outlive the window; showError shows a modal error box with one OK
    /// button.
    Tsyncfrm(SntpClient& ntpclient, LocaleFacts locale,
             std::function<void(const QString& text)> showError, QWidget* parent = nullptr);
    ~Tsyncfrm() override;

    /// Starts one synchronisation; the window stays responsive while it runs.
    void SyncclockbtnClick();

    /// Lets the window offer to fold an offset it could not correct into the bar's
    /// Correction-Offset, and to take it back out once the clock is right; applied applies
    /// the settings as the options dialog's Apply does.
    void offerCorrections(TClockSettings& settings, Logger& log, std::function<void()> applied);
    /// Applies the change on offer.
    void correctionClick();

private:
    void synchronised(const SyncReport& report);
    void setStatus(const QString& status);
    void showOffer(std::optional<CorrectionChange> change);

    SntpClient& m_ntpclient;
    LocaleFacts m_locale;
    std::function<void(const QString&)> m_showError;
    QLabel* lbl = nullptr;
    QPushButton* Syncclockbtn = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_offerText = nullptr;
    QPushButton* m_offerButton = nullptr;
    TClockSettings* m_settings = nullptr;
    Logger* m_log = nullptr;
    std::function<void()> m_applied;
    std::optional<CorrectionChange> m_offer;
};

} // namespace dudi
