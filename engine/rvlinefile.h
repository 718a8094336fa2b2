#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Line files: scripts and saved queues, handled as lists of lines.

// Turns a file's bytes into text the way every script is read: UTF-16 of either byte order
// after its byte-order mark, otherwise UTF-8 (the local 8-bit encoding here), and, for bytes
// that are not valid UTF-8, Windows-1252, so that an old script keeps its accented letters.
QString decodeScriptText(const QByteArray &bytes);

// Splits text at LF, CR LF and lone CR; a line end at the very end starts no further line.
QStringList splitTextLines(const QString &text);

// The lines of a file's bytes, as splitTextLines(decodeScriptText(bytes)) gives them, without
// holding the whole decoded text; the bytes are released when it returns.
QStringList decodeScriptLines(QByteArray bytes);

// The largest file read as lines. No script or queue comes near it; reading a larger file (a
// video queued by mistake) would freeze the program for a long time and take gigabytes of
// memory, and the layout could never reach its end.
constexpr qint64 maxLineFileSize = 128 * 1024 * 1024;

// Reads a whole script file's bytes: only a regular file of at most maxLineFileSize bytes,
// since a device or pipe could block the reader or never end. False when it cannot be read.
bool readScriptBytes(const QString &path, QByteArray *bytes);

// Reads the file into *lines (emptied first). A name under which nothing exists is tried
// under the working directory's absolute path. Fails silently: an unreadable file, or one
// larger than maxLineFileSize, leaves *lines empty.
void readTextLines(QString path, QStringList *lines);

// Writes every entry followed by one LF, in UTF-8 without a byte-order mark. A null path
// touches nothing. The file is replaced whole or not at all: the bytes go to a temporary file
// beside it, which takes its place only when complete. Where that temporary file cannot be
// made (a read-only folder holding a writable file), nothing is written and the old file stays
// as it was; a full disk or a crash half-way leaves it as it was too. Fails silently.
void writeTextLines(QString path, const QStringList *lines);

// The same write, telling whether it succeeded; callers that must report a failure use it.
bool writeTextFile(const QString &path, const QByteArray &bytes);

// The scratch script, under the working directory: the file that Paste fills with the
// clipboard's text and that a new script stands on until it is saved under a name.
inline constexpr char scratchScriptName[] = "data/_slate_";

// The scratch script's path under the working directory made absolute.
QString scratchScriptPath();

// True for a path that names the scratch script.
bool isScratchScript(const QString &path);
