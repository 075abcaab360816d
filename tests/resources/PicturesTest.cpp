/*
 * Checks the carried pictures. Each listed picture and its double-size drawing must load at its
 * square size, with a transparent corner and enough opaque pixels. The list must match exactly
 * what the :/icons and :/popup folders hold, and each @2x drawing must shrink back to its small
 * drawing. The three alarm icons must share one outline in clearly different hues. everyPicture()
 * expands the table into the full list that feeds both the parameterised test and the listing
 * check.
 */
#include <QColor>
#include <QDirIterator>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One resource path with its expected width, which the tests also require as its height.
struct Picture {
    std::string path;
    int size;
};

// Lets gtest name each parameterised case by its path in failure messages instead of printing the
// struct's raw bytes.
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

// The window icon's other sizes serve the desktop only; everything else the windows show comes
// also drawn at twice its size, NAME@2x.png, for screens scaled to 200 %.
const std::string withoutDoubleSize[] = {":/icons/app-16.png", ":/icons/app-48.png"};

std::vector<Picture> everyPicture() {
    std::vector<Picture> all(std::begin(pictures), std::end(pictures));
    for (const Picture& picture : pictures) {
        if (std::ranges::find(withoutDoubleSize, picture.path) != std::end(withoutDoubleSize))
            continue;
        std::string larger = picture.path;
        larger.insert(larger.rfind('.'), "@2x");
        all.push_back({larger, 2 * picture.size});
    }
    return all;
}

class PictureResource : public testing::TestWithParam<Picture> {};

TEST_P(PictureResource, LoadsAtItsSizeOnATransparentBackground) {
    const QImage image(QString::fromStdString(GetParam().path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam().size);
    EXPECT_EQ(image.height(), GetParam().size);
    ASSERT_TRUE(image.hasAlphaChannel());
    // Only the top-left pixel is required to be fully transparent; the rest of the border is not
    // checked.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner should show what lies beneath";

    // Counts fully opaque pixels. At least a row's worth must be solid, 32 for a 32-pixel icon, so
    // a drawing that is only faint or blurred fails.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) == 255;
    EXPECT_GE(opaque, image.width()) << "the picture should have solid strokes, not a haze";
}

// The list is computed once at registration, and each path becomes its own named test case.
INSTANTIATE_TEST_SUITE_P(All, PictureResource, testing::ValuesIn(everyPicture()));

TEST(PictureResources, EveryCarriedPictureIsListedAbove) {
    QSet<QString> listed;
    for (const Picture& picture : everyPicture())
        listed.insert(QString::fromStdString(picture.path));
    QSet<QString> carried;
    // Subfolders are walked too, so a nested file must also be listed. The set comparison fails
    // both on a carried file missing from the list and on a listed file that is not carried.
    for (const QString& folder : {QStringLiteral(":/icons"), QStringLiteral(":/popup")}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            carried.insert(it.next());
    }
    EXPECT_EQ(carried, listed);
}

// The larger drawing is the same picture: shrunk to the small size, its coverage matches the
// small drawing's closely (a few pixels' worth differ, as anti-aliasing falls differently).
TEST(PictureResources, DoubleSizeDrawingIsTheSamePicture) {
    for (const Picture& picture : everyPicture()) {
        // Only @2x entries are compared; erasing those three characters yields the small drawing's
        // path.
        const std::size_t at = picture.path.find("@2x");
        if (at == std::string::npos)
            continue;
        SCOPED_TRACE(picture.path);
        std::string smallPath = picture.path;
        smallPath.erase(at, 3);
        const QImage small(QString::fromStdString(smallPath));
        // The large drawing is smoothly scaled to exactly the small drawing's size, so the two can
        // be compared pixel by pixel.
        const QImage shrunk =
            QImage(QString::fromStdString(picture.path))
                .scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_FALSE(small.isNull());
        double difference = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                difference += std::abs(qAlpha(small.pixel(x, y)) - qAlpha(shrunk.pixel(x, y)));
        // The summed alpha difference is averaged per pixel. A mean under 12 out of 255 allows
        // scattered edge differences but not a changed shape; for a 16×16 drawing that is a total
        // under 3072.
        EXPECT_LT(difference / (small.width() * small.height()), 12.0)
            << "mean coverage difference out of 255";
    }
}

// The tray tells the approach bands apart by colour alone, so the three alarm icons must be
// the same picture (the same outline) in colours that differ clearly.
TEST(PictureResources, AlarmIconsAreOnePictureInThreeDistinctColours) {
    const QImage icons[] = {QImage(":/icons/alarm_green.png"), QImage(":/icons/alarm_olive.png"),
                            QImage(":/icons/alarm_red.png")};
    for (const QImage& icon : icons)
        ASSERT_FALSE(icon.isNull());

    // Averages only fully opaque pixels, so anti-aliased edges and the transparent background do
    // not pull the hue. Each channel sum is divided by the pixel count and by 255, giving the 0 to
    // 1 range that fromRgbF takes.
    auto averageOfOpaque = [](const QImage& image) {
        long long r = 0, g = 0, b = 0;
        long long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 255) {
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                    ++n;
                }
            }
        const auto share = [n](long long sum) {
            return static_cast<float>(sum) / static_cast<float>(n) / 255;
        };
        return QColor::fromRgbF(share(r), share(g), share(b));
    };

    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            SCOPED_TRACE(testing::Message() << "icons " << a << " and " << b);
            // The outline check compares alpha over a 32×32 grid, matching the alarm icons' listed
            // size; the first differing pixel stops that pair.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    ASSERT_EQ(qAlpha(icons[a].pixel(x, y)), qAlpha(icons[b].pixel(x, y)))
                        << "at " << x << "," << y;
            const QColor ca = averageOfOpaque(icons[a]);
            const QColor cb = averageOfOpaque(icons[b]);
            // Hue is circular, so the distance is taken the short way round. Hues 350 and 10 are
            // 20 apart, not 340, and would fail the 25-degree minimum.
            const int hueDistance = std::abs(ca.hsvHue() - cb.hsvHue());
            EXPECT_GE(std::min(hueDistance, 360 - hueDistance), 25);
        }
}

} // namespace
