#include "rvnamedimages.h"
#include "rvnamedimages_table.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QtEndian>

namespace {

// Name -> object made for it. The objects are never freed: callers hold references to them
// until the program ends, and a rehash of the hash must not move them.
template<typename T>
QHash<QString, const T *> &cache()
{
    static QHash<QString, const T *> *hash = [] {
        auto *h = new QHash<QString, const T *>;
        h->reserve(17);
        return h;
    }();
    return *hash;
}

QImage *imageFromEntry(const RvImageEntry &entry)
{
    const QImage::Format format = entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const qsizetype bytesPerLine = qsizetype(entry.width) * 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The table's byte order is the native one of QImage's 32-bit formats: wrap it, no copy.
    return new QImage(entry.pixels, entry.width, entry.height, bytesPerLine, format);
#else
    auto *image = new QImage(entry.width, entry.height, format);
    for (int y = 0; y < entry.height; ++y) {
        const unsigned char *src = entry.pixels + y * bytesPerLine;
        auto *dst = reinterpret_cast<quint32 *>(image->scanLine(y));
        for (int x = 0; x < entry.width; ++x)
            dst[x] = qFromLittleEndian<quint32>(src + 4 * x);
    }
    return image;
#endif
}

} // namespace

const QImage &findImage(const QString &name)
{
    static const QImage empty;
    auto &images = cache<QImage>();
    if (const QImage *cached = images.value(name))
        return *cached;

    const QByteArray key = name.toLatin1();
    for (const RvImageEntry *entry = rvImageTable; entry->pixels; ++entry) {
        if (key == entry->name) {
            const QImage *image = imageFromEntry(*entry);
            images.insert(name, image);
            return *image;
        }
    }
    return empty;
}

const QByteArray &findData(const QString &name)
{
    static const QByteArray empty;
    auto &items = cache<QByteArray>();
    if (const QByteArray *cached = items.value(name))
        return *cached;

    const QByteArray key = name.toLatin1();
    for (const RvDataEntry *entry = rvDataTable; entry->data; ++entry) {
        if (key == entry->name) {
            const auto *bytes = new QByteArray(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(entry->data), qsizetype(entry->size)));
            items.insert(name, bytes);
            return *bytes;
        }
    }
    return empty;
}
