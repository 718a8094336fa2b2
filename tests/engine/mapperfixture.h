#pragma once

#include "rvtextmapper.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <memory>

// A text-layout object furnished the way the prompting view furnishes it.
namespace MapperFixture {

inline QFont font(int pixelSize = 40, const QString &family = QStringLiteral("Arial"))
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    return f;
}

// Each character of this font is 12 pixels wide at 20 pixels, so widths can be counted.
inline QFont monoFont(int pixelSize = 20)
{
    return font(pixelSize, QStringLiteral("Liberation Mono"));
}

inline std::unique_ptr<RvTextMapper> make(int width, int height, const QFont &f = font())
{
    auto mapper = std::make_unique<RvTextMapper>(width, height);
    mapper->promptFont = f;
    mapper->fontMetrics = QFontMetrics(f);
    mapper->fgColor = QColor(255, 255, 255);
    mapper->bgColor = QColor(0, 0, 0);
    mapper->cueColor = QColor(0, 255, 0);
    return mapper;
}

inline void layout(RvTextMapper *mapper, const QStringList &lines, bool helper = false)
{
    mapper->inputLines = lines;
    mapper->setPromptHelper(helper);
    mapper->layoutText();
}

inline QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

// The figures the motion cases use: a 770-pixel-high area (reading line 360) with 20
// display lines 150 pixels apart.
inline std::unique_ptr<RvTextMapper> twentyLines(int width = 1026)
{
    auto mapper = make(width, 770);
    layout(mapper.get(), numberedLines(20));
    mapper->lineHeight = 150;
    return mapper;
}

inline int baselineOf(const RvTextMapper &mapper, int line)
{
    return mapper.scrollY + (line - mapper.firstLine) * mapper.lineHeight;
}

} // namespace MapperFixture
