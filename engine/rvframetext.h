#pragma once

#include <QString>

// The texts of the prompt-helper panel's information area.

// Elapsed prompting time as minutes and seconds, each at least two digits ("75:03");
// minutes do not wrap at the hour.
QString elapsedText(qint64 milliseconds);

// "Speed: " and the speed number that step and tick stand for; "Speed: 0" while stopped.
QString speedText(int step, int tick);
