#pragma once

class QByteArray;
class QImage;
class QString;

// The artwork and the agreement text compiled into the program, looked up by exact name.
// Each result stays valid until the program ends; an unknown name gives a shared empty one.
const QImage &findImage(const QString &name);
const QByteArray &findData(const QString &name);
