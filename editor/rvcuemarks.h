#pragma once

#include <QString>

// Cue marks are '*' characters; the prompting view jumps between the lines that hold them.

// Puts a mark at the start of every sentence that follows a sentence end and a blank, tab or
// line end, and at the start of the line after an empty line, joining doubled marks. The text
// is settled as the editor's text area keeps it after every replacement step.
QString withCueMarks(const QString &text);

// Removes every '*'.
QString withoutCueMarks(const QString &text);
