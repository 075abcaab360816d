#include "ui/BarFont.h"

namespace dudi {

QFont barFont() {
    // fontconfig lists the condensed face both under its own family and as a narrower
    // "DejaVu Sans"; asking for both keeps the narrow digits whichever name Qt matches.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setFamilies(
        QStringList{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setStretch(QFont::SemiCondensed);
    font.setPixelSize(10);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont barBoldFont() {
    QFont font = barFont();
    font.setBold(true);
    return font;
}

} // namespace dudi
