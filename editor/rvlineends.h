#pragma once

#include <QString>

// The text as the editor's text area keeps it: a carriage return just before a line feed, or
// at the very end, is dropped; every other character stays (a carriage return inside a line
// too). The cue-mark rules settle their text this way after each step.
QString withoutLineEndReturns(const QString &text);
