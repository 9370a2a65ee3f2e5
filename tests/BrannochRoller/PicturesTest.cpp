// The pictures as the program decodes them: the same pixels as the toolkit's own JPEG
// reader gives (so no colour channel is swapped), whether the banner was decoded at
// start-up on another core or when the first window asked for it.
#include "Pictures.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of any colour channel of any pixel; -1 when the sizes differ.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return -1;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

QImage readByToolkit(const char* path)
{
    QImageReader reader(QString::fromLatin1(path));
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void logoHasTheToolkitsPixels()
    {
        const QImage logo = Pictures::logo().toImage();
        QCOMPARE(logo.size(), QSize(158, 116));
        QCOMPARE(largestDifference(logo, readByToolkit(":/pictures/logo.jpg")), 0);
    }

    // Decoded at start-up on another core, then taken by the first window; later windows
    // get the same picture.
    void bannerDecodedAtStartUpHasTheToolkitsPixels()
    {
        Pictures::startDecoding();
        Pictures::finishDecoding();
        const QImage banner = Pictures::banner().toImage();
        QCOMPARE(banner.size(), QSize(2271, 360));
        QCOMPARE(largestDifference(banner, readByToolkit(":/pictures/banner.jpg")), 0);
        QCOMPARE(largestDifference(Pictures::banner().toImage(), banner), 0);
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
