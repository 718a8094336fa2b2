#include "rvnamedimages.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Placeholder until the artwork table is in: every name is unknown.
const QImage &findImage(const QString &)
{
    static const QImage empty;
    return empty;
}

const QByteArray &findData(const QString &)
{
    static const QByteArray empty;
    return empty;
}
