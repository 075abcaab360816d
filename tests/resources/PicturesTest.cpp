#include <QColor>
#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace {

struct Picture {
    const char* path;
    int size;
};

std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << picture.path;
}

const Picture pictures[] = {
    {":/icons/app.png", 32},         {":/icons/app-16.png", 16},      {":/icons/app-48.png", 48},
    {":/icons/alarm_green.png", 32}, {":/icons/alarm_olive.png", 32}, {":/icons/alarm_red.png", 32},
    {":/icons/options.png", 12},     {":/icons/close_menu.png", 12},  {":/icons/news1.png", 16},
    {":/icons/news2.png", 16},       {":/icons/news3.png", 16},       {":/icons/news4.png", 16},
    {":/icons/news5.png", 16},       {":/icons/news6.png", 16},       {":/icons/news7.png", 16},
    {":/popup/building.png", 32},    {":/popup/planet.png", 32},      {":/popup/starbase.png", 32},
    {":/popup/ematter.png", 32},
};

class PictureResource : public testing::TestWithParam<Picture> {};

TEST_P(PictureResource, LoadsAtItsSizeOnATransparentBackground) {
    const QImage image(QString::fromLatin1(GetParam().path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam().size);
    EXPECT_EQ(image.height(), GetParam().size);
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner should show what lies beneath";

    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    EXPECT_GE(opaque, image.width()) << "the picture should have solid strokes, not a haze";
}

INSTANTIATE_TEST_SUITE_P(All, PictureResource, testing::ValuesIn(pictures));

TEST(PictureResources, EveryCarriedPictureIsListedAbove) {
    QSet<QString> listed;
    for (const Picture& picture : pictures)
        listed.insert(QString::fromLatin1(picture.path));
    QSet<QString> carried;
    for (const QString& folder : {QStringLiteral(":/icons"), QStringLiteral(":/popup")}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            carried.insert(it.next());
    }
    EXPECT_EQ(carried, listed);
}

// The tray tells the approach bands apart by colour alone, so the three alarm icons must be
// the same picture (the same outline) in colours that differ clearly.
TEST(PictureResources, AlarmIconsAreOnePictureInThreeDistinctColours) {
    const QImage icons[] = {QImage(":/icons/alarm_green.png"), QImage(":/icons/alarm_olive.png"),
                            QImage(":/icons/alarm_red.png")};
    for (const QImage& icon : icons)
        ASSERT_FALSE(icon.isNull());

    auto averageOfOpaque = [](const QImage& image) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 255) {
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                    ++n;
                }
            }
        return QColor::fromRgbF(r / n / 255, g / n / 255, b / n / 255);
    };

    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "icons " << a << " and " << b);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(qAlpha(icons[a].pixel(x, y)), qAlpha(icons[b].pixel(x, y)))
                        << "at " << x << "," << y;
            const QColor ca = averageOfOpaque(icons[a]);
            const QColor cb = averageOfOpaque(icons[b]);
            const int hueDistance = std::abs(ca.hsvHue() - cb.hsvHue());
            EXPECT_GE(std::min(hueDistance, 360 - hueDistance), 25);
        }
}

} // namespace
