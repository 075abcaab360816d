#include "ui/syncunit.h"

#include <QLabel>
#include <QPushButton>

#include "core/SyncTexts.h"
#include "platform/SntpClient.h"
#include "ui/BarFont.h"
#include "ui/CaptionFit.h"

namespace dudi {
namespace {

constexpr QPoint kDesignedPosition{192, 107};
constexpr int kClientWidth = 120;
// The designed 48 pixels, and room below the button for three lines of status.
constexpr QRect kStatusGeometry{8, 44, 105, 42};
constexpr int kClientHeight = 90;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

Tsyncfrm::Tsyncfrm(SntpClient& ntpclient, LocaleFacts locale,
                   std::function<void(const QString& text)> showError, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_ntpclient(ntpclient),
      m_locale(std::move(locale)), m_showError(std::move(showError)) {
    setObjectName(QStringLiteral("syncfrm"));
    setWindowTitle(QStringLiteral("QTX Sync"));
    setFixedSize(kClientWidth, kClientHeight);
    widenForCaption(this);
    move(kDesignedPosition);
    // Narrow enough that the longest offset line, a 12-hour one, fits the 105-pixel label.
    setFont(barFont());

    lbl = new QLabel(QStringLiteral("--:--:--"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setGeometry(8, 0, 105, 13);
    lbl->setAccessibleDescription(QStringLiteral("How far off the clock was"));

    Syncclockbtn = new QPushButton(QStringLiteral("&Sync now!"), this);
    Syncclockbtn->setObjectName(QStringLiteral("Syncclockbtn"));
    Syncclockbtn->setGeometry(8, 16, 105, 25);
    Syncclockbtn->setAccessibleDescription(QStringLiteral("Sync now!"));
    connect(Syncclockbtn, &QPushButton::clicked, this, &Tsyncfrm::SyncclockbtnClick);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("syncstatus"));
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_status->setWordWrap(true);
    m_status->setGeometry(kStatusGeometry);
    m_status->setAccessibleDescription(QStringLiteral("What became of the computer's clock"));
}

Tsyncfrm::~Tsyncfrm() {
    m_ntpclient.cancel();
}

void Tsyncfrm::SyncclockbtnClick() {
    if (m_ntpclient.busy())
        return;
    Syncclockbtn->setEnabled(false);
    setStatus(text(clockFateText(ClockFate::Waiting)));
    m_ntpclient.synchronise([this](const SyncReport& report) { synchronised(report); },
                            [this](ClockFate fate) { setStatus(text(clockFateText(fate))); });
}

void Tsyncfrm::synchronised(const SyncReport& report) {
    Syncclockbtn->setEnabled(true);
    if (isActiveWindow())
        Syncclockbtn->setFocus(); // disabling it handed the focus on
    setStatus(text(clockFateText(report.clock.fate, report.clock.detail)));
    if (report.kind == ExchangeResult::Kind::Failed) {
        m_showError(QString::fromLatin1(kSyncErrorText));
        return;
    }
    lbl->setText(text(offsetText(m_locale, m_ntpclient.offsetUs())));
}

void Tsyncfrm::setStatus(const QString& status) {
    m_status->setText(status);
    m_status->setToolTip(status); // three narrow lines may not hold a long reason
}

} // namespace dudi
