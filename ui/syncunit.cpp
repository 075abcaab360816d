/*
 * Builds the clock sync window and runs one time-server exchange per button press through the
 * SntpClient. SyncclockbtnClick disables the button and passes two callbacks. One rewrites the
 * status at each step. The other, synchronised, re-enables the button, writes the final status and
 * the measured offset, and shows an error box on failure. Once offerCorrections has supplied the
 * settings, a measured offset can lead to a correction offer. showOffer reveals the offer and
 * grows the window, and correctionClick writes the change into the settings, logs it and calls the
 * applied callback.
 */
#include "ui/syncunit.h"

#include <QLabel>
#include <QPushButton>

#include "core/SyncTexts.h"
#include "core/TimeBase.h"
#include "platform/SntpClient.h"
#include "ui/BarFont.h"
#include "ui/CaptionFit.h"

namespace dudi {
namespace {

constexpr QPoint kDesignedPosition{192, 107};
constexpr int kClientWidth = 120;
// The designed 48 pixels, and room below the button for three lines of status.
constexpr QRect kStatusGeometry{8, 44, 105, 42};
// The status spans y = 44 to 86, leaving a 4-pixel margin in the 90-pixel window.
constexpr int kClientHeight = 90;
// With a correction on offer: its text on two lines and its button below the status.
constexpr QRect kOfferTextGeometry{8, 88, 105, 28};
constexpr QRect kOfferButtonGeometry{8, 118, 105, 25};
// The offer button ends at 118 + 25 = 143, so 150 leaves room below it.
constexpr int kOfferHeight = 150;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The correction as the player reads it: "+00:00:03".
std::string correctionText(const std::string& dstoffset, bool negoff) {
    // A dstoffset that does not parse counts as zero seconds; negoff flips the sign, so "00:00:03"
    // with negoff set gives -3 seconds.
    const int seconds = parseTimeOfDay(dstoffset).value_or(0);
    return signedCorrectionText(negoff ? -seconds : seconds);
}

} // namespace

Tsyncfrm::Tsyncfrm(SntpClient& ntpclient, LocaleFacts locale,
                   std::function<void(const QString& text)> showError, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_ntpclient(ntpclient),
      m_locale(std::move(locale)), m_showError(std::move(showError)) {
    setObjectName(QStringLiteral("syncfrm"));
    setWindowTitle(QStringLiteral("QTX Sync"));
    // Only the height changes later, in showOffer; the width stays as set here and by
    // widenForCaption.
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

    m_offerText = new QLabel(this);
    m_offerText->setObjectName(QStringLiteral("correctionoffer"));
    m_offerText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_offerText->setWordWrap(true);
    m_offerText->setGeometry(kOfferTextGeometry);
    m_offerText->setAccessibleDescription(
        QStringLiteral("The Correction-Offset now and after the change"));
    // Named from the start, as a screen reader may meet it before the first offer.
    m_offerButton = new QPushButton(QStringLiteral("&Correct countdowns"), this);
    m_offerButton->setObjectName(QStringLiteral("correctionbtn"));
    m_offerButton->setGeometry(kOfferButtonGeometry);
    connect(m_offerButton, &QPushButton::clicked, this, &Tsyncfrm::correctionClick);
    // Starts hidden at 90 pixels; m_settings may still be null here, and showOffer returns before
    // reading it when there is no offer.
    showOffer(std::nullopt);
}

void Tsyncfrm::offerCorrections(TClockSettings& settings, Logger& log,
                                std::function<void()> applied) {
    // Only pointers are kept, so settings and log must outlive the window; until this is called,
    // synchronised never makes an offer and correctionClick does nothing.
    m_settings = &settings;
    m_log = &log;
    m_applied = std::move(applied);
}

void Tsyncfrm::showOffer(std::optional<CorrectionChange> change) {
    m_offer = std::move(change);
    m_offerText->setVisible(m_offer.has_value());
    m_offerButton->setVisible(m_offer.has_value());
    // Keeps the current width and switches only the height between 150 with an offer and 90
    // without.
    setFixedSize(width(), m_offer ? kOfferHeight : kClientHeight);
    if (!m_offer)
        return;
    // Sets the current setting, read from m_settings, against the offered one.
    m_offerText->setText(QStringLiteral("Correction-Offset %1 \u2192 %2")
                             .arg(text(correctionText(m_settings->dstoffset, m_settings->negoff)),
                                  text(correctionText(m_offer->dstoffset, m_offer->negoff))));
    // A nonzero folded value offers to correct the countdowns; zero offers to take the correction
    // back out.
    m_offerButton->setText(m_offer->folded != 0 ? QStringLiteral("&Correct countdowns")
                                                : QStringLiteral("&Take it back out"));
    // The description repeats the offer text, so a screen reader hears both values on the button.
    m_offerButton->setAccessibleDescription(m_offerText->text());
}

void Tsyncfrm::correctionClick() {
    // Without an offer or settings the click is ignored, which also covers a press after the offer
    // was hidden.
    if (!m_offer || !m_settings)
        return;
    // Captured before the settings are overwritten, for the log line.
    const std::string before = correctionText(m_settings->dstoffset, m_settings->negoff);
    m_settings->dstoffset = m_offer->dstoffset;
    m_settings->negoff = m_offer->negoff;
    m_settings->folded_offset = m_offer->folded;
    m_log->debuglog("syncfrm.correction", "Correction-Offset " + before + " -> " +
                                              correctionText(m_offer->dstoffset, m_offer->negoff) +
                                              " (" + std::to_string(m_offer->stepSeconds) +
                                              " s for the clock's offset)");
    // Hiding the offer consumes it: the window shrinks back and a second click finds no offer to
    // apply.
    showOffer(std::nullopt);
    if (m_applied)
        m_applied();
}

Tsyncfrm::~Tsyncfrm() {
    // Both callbacks handed to synchronise capture this, so the running exchange is cancelled
    // before the window goes.
    m_ntpclient.cancel();
}

void Tsyncfrm::SyncclockbtnClick() {
    // A press while an exchange runs is ignored, so only one exchange runs at a time.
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
    // When the system keeps its clock synchronised automatically, the status says so with the
    // measured offset instead of the fate and its detail.
    if (report.clock.fate == ClockFate::AutomaticSyncOn)
        setStatus(text(keptBySystemText(report.clock.systemSynchronised, m_ntpclient.offsetUs())));
    else
        setStatus(text(clockFateText(report.clock.fate, report.clock.detail)));
    // On failure the offset label keeps its earlier text and no offer is made.
    if (report.kind == ExchangeResult::Kind::Failed) {
        m_showError(QString::fromLatin1(kSyncErrorText));
        return;
    }
    lbl->setText(text(offsetText(m_locale, m_ntpclient.offsetUs())));
    // Only a trusted answer measures the clock; a clock the program could not set keeps its
    // offset, which the countdowns can take up instead.
    const ClockFate fate = report.clock.fate;
    // The last argument to correctionChange tells it whether the program set the clock itself.
    const bool measured = report.kind == ExchangeResult::Kind::Reply &&
                          fate != ClockFate::ServerUnsynchronised && fate != ClockFate::NoReply;
    // Without offerCorrections or without a measurement, any offer already shown stays as it was.
    if (m_settings && measured)
        showOffer(correctionChange(m_settings->dstoffset, m_settings->negoff,
                                   m_settings->folded_offset, m_ntpclient.offsetUs(),
                                   fate == ClockFate::Set));
}

void Tsyncfrm::setStatus(const QString& status) {
    m_status->setText(status);
    m_status->setToolTip(status); // three narrow lines may not hold a long reason
}

} // namespace dudi
