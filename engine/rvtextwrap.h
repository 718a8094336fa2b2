#pragma once

#include <QStringList>
#include <QStringView>

class QFontMetrics;

// Word wrapping of one script line into display lines.

// The width of text as the layout measures it.
int textAdvance(const QFontMetrics &metrics, QStringView text);

// The fitting length of piece: one less than the first length, counting up from 0, whose
// prefix is at least limit wide (0 when that length is 0); piece must be wider than limit.
// Found by bisection on prefix widths where they grow with length, and by a scan elsewhere.
qsizetype fittingLength(const QFontMetrics &metrics, QStringView piece, int limit);

// Breaks line into display lines no wider than limit and appends them to *out: at the last
// blank or tab that fits, inside a word where none does, and at least one character per
// display line. Continuation lines are stripped of white space at both ends; every line gives
// at least one display line.
void wrapScriptLine(const QFontMetrics &metrics, const QString &line, int limit, QStringList *out);
