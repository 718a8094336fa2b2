#pragma once

#include <QByteArray>
#include <QList>

struct Picture;

// The C++ source of the two named tables: every picture's pixels as 32-bit values 0xAARRGGBB
// stored least significant byte first, and the data items' bytes.
struct DataItem
{
    QByteArray name;
    QByteArray bytes;
};

QByteArray writeTables(const QList<Picture> &pictures, const QList<DataItem> &data);
