#include "rvlinefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes keep
// their Latin-1 (C1 control) meaning so that no byte is ever lost.
const char16_t cp1252High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const uchar b = uchar(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace

QString decodeScriptText(const QByteArray &bytes)
{
    if (bytes.size() >= 2) {
        const uchar b0 = uchar(bytes[0]);
        const uchar b1 = uchar(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            QStringDecoder utf16(b0 == 0xFF ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
            return utf16.decode(QByteArrayView(bytes).sliced(2));
        }
    }
    // Only the UTF-16 marks are recognised: a UTF-8 mark stays part of the first line.
    // Stateless, so that a sequence cut off at the end of the file is an error, not dropped.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                        | QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool readScriptBytes(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxLineFileSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Bounded also when the file grows after the size was looked at.
    *bytes = file.read(maxLineFileSize + 1);
    if (bytes->size() > maxLineFileSize || file.error() != QFileDevice::NoError) {
        bytes->clear();
        return false;
    }
    return true;
}

QStringList decodeScriptLines(QByteArray bytes)
{
    if (bytes.size() >= 2
        && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
            || (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF))) {
        QString text = decodeScriptText(bytes);
        bytes = QByteArray();
        return splitTextLines(text);
    }
    // Line by line, so that the whole text is never held besides its lines. A line end never
    // falls inside a UTF-8 sequence, so the lines decode as the whole would; any error sends
    // the whole file to Windows-1252, as decodeScriptText does.
    const auto split = [&bytes](auto decode) {
        QStringList lines;
        const char *data = bytes.constData();
        const qsizetype size = bytes.size();
        lines.reserve(bytes.count('\n') + 1);
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n' || c == '\r') {
                if (!decode(QByteArrayView(data + start, i - start), &lines))
                    return QStringList();
                if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < size && !decode(QByteArrayView(data + start, size - start), &lines))
            return QStringList();
        return lines;
    };
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                        | QStringConverter::Flag::Stateless);
    bool valid = true;
    QStringList lines = split([&](QByteArrayView line, QStringList *out) {
        out->append(utf8.decode(line));
        valid = !utf8.hasError();
        return valid;
    });
    if (!valid) {
        lines = split([](QByteArrayView line, QStringList *out) {
            out->append(decodeWindows1252(line));
            return true;
        });
    }
    return lines;
}

void readTextLines(QString path, QStringList *lines)
{
    if (!QFileInfo::exists(path))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    lines->clear();
    QByteArray bytes;
    if (readScriptBytes(path, &bytes))
        *lines = decodeScriptLines(std::move(bytes));
}

bool writeTextFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    // No direct-write fallback: writing in place would empty the old file first, and a full
    // disk or a crash would then leave it cut short.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void writeTextLines(QString path, const QStringList *lines)
{
    if (path.isNull())
        return;
    QByteArray bytes;
    for (const QString &line : *lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    writeTextFile(path, bytes);
}

QString scratchScriptPath()
{
    return QDir(QStringLiteral(".")).absolutePath() + QLatin1Char('/')
           + QLatin1String(scratchScriptName);
}

bool isScratchScript(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).absoluteFilePath() == scratchScriptPath();
}
