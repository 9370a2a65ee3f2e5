// Decoding the pictures. libjpeg decodes them straight into the pixel layout of a screen
// image, so neither an image-format plugin nor a conversion is needed, and it needs no
// toolkit set-up, so the banner's decode can run on another core from the program's first
// moment. The pixmap cache lets later windows share a picture instead of decoding it again.
// The icon is the one the build draws for the menu entry, in the sizes it carries.
#include "Pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPixmapCache>
#include <QResource>
#include <QString>
#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <future>

#include <jpeglib.h>

namespace Pictures {

namespace {

constexpr const char* bannerPath = ":/pictures/banner.jpg";
constexpr const char* logoPath = ":/pictures/logo.jpg";

// libjpeg reports a fault by calling error_exit, which must not return.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf faulted;
};

[[noreturn]] void leaveDecode(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->faulted, 1);
}

// Decodes a JPEG into an image of the screen's 32-bit layout; a null image if it cannot.
QImage decodeJpeg(const QByteArray& bytes)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = leaveDecode;
    QImage image;
    if (setjmp(errors.faulted) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // QImage::Format_RGB32 keeps each pixel as one 32-bit 0xffRRGGBB word.
    info.out_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

QImage decode(const char* path)
{
    return decodeJpeg(QResource(QString::fromLatin1(path)).uncompressedData());
}

// The start-up decode of the banner, until a window takes it.
std::future<QImage>& bannerDecoding()
{
    static std::future<QImage> decoding;
    return decoding;
}

QImage takeBanner(const char* path)
{
    std::future<QImage>& decoding = bannerDecoding();
    return decoding.valid() ? decoding.get() : decode(path);
}

QPixmap cached(const char* path, QImage (*decodeNow)(const char*))
{
    const QString key = QString::fromLatin1(path);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(decodeNow(path));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

} // namespace

void startDecoding()
{
    if (!bannerDecoding().valid()) {
        bannerDecoding() = std::async(std::launch::async, decode, bannerPath);
    }
}

void finishDecoding()
{
    if (bannerDecoding().valid()) {
        bannerDecoding().wait();
    }
}

QPixmap banner()
{
    return cached(bannerPath, takeBanner);
}

QPixmap logo()
{
    return cached(logoPath, decode);
}

QIcon icon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icon"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

} // namespace Pictures
