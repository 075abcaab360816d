#pragma once
// The clock sync window: asks a time server for the time, sets the computer's clock from its
// answer and shows how far off the clock was.

#include <QWidget>

#include <functional>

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

private:
    void synchronised(const SyncReport& report);
    void setStatus(const QString& status);

    SntpClient& m_ntpclient;
    LocaleFacts m_locale;
    std::function<void(const QString&)> m_showError;
    QLabel* lbl = nullptr;
    QPushButton* Syncclockbtn = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace dudi
