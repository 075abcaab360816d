/*
 * Builds the tray's tip text from four countdowns and picks the tray picture from the seconds to
 * the nearest alarm. TrayIconChoice keeps the last band picture so that iconToShow still has one
 * between updates.
 */
#include "core/TrayContent.h"

namespace dudi {

namespace {

constexpr int kGreenLimit = 1800;
constexpr int kOliveLimit = 1200;
constexpr int kRedLimit = 600;

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string trayTip(const TrayCountdowns& countdowns) {
    static constexpr std::array<std::string_view, 4> kLabels{"B:", "P:", "S:", "E:"};
    std::string tip;
    for (std::size_t k = 0; k < kLabels.size(); ++k) {
        tip += kLabels[k];
        tip += countdowns[k];
        tip += "\n\r";
    }
    tip += "Click restores";
    // Byte 63 is the first one dropped. If it continues a multi-byte character, cut steps back to
    // that character's lead byte, so the whole character goes.
    if (tip.size() > kTrayTipLimit) {
        std::size_t cut = kTrayTipLimit;
        while (cut > 0 && isContinuationByte(tip[cut]))
            --cut;
        tip.resize(cut);
    }
    return tip;
}

std::optional<TrayIcon> alarmBand(int nearestSeconds) {
    // Each test is strictly greater: 1500 seconds gives Green, 900 gives Olive, and exactly 600
    // gives Red.
    if (nearestSeconds > kGreenLimit)
        return std::nullopt;
    if (nearestSeconds > kOliveLimit)
        return TrayIcon::Green;
    if (nearestSeconds > kRedLimit)
        return TrayIcon::Olive;
    return TrayIcon::Red;
}

void TrayIconChoice::pickAlarmImage(int nearestSeconds) {
    if (const auto band = alarmBand(nearestSeconds))
        alarmImage = band;
}

TrayIcon TrayIconChoice::iconToShow(int nearestSeconds) const {
    if (nearestSeconds > kGreenLimit || !alarmImage)
        return TrayIcon::Application;
    return *alarmImage;
}

} // namespace dudi
