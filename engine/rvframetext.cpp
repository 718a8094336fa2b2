/*
 * Formats a time and a speed by integer arithmetic.
 */
#include "rvframetext.h"

#include <cstdlib>

namespace {

QString twoDigits(qint64 value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

} // namespace

QString elapsedText(qint64 milliseconds)
{
    const qint64 minutes = milliseconds / 60000;
    // Part seconds are cut off: 75999 gives 15.
    const qint64 seconds = (milliseconds / 1000) % 60;
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString speedText(int step, int tick)
{
    // Direction is dropped: step -3 with tick 500 gives 3 + 10 - 5 = 8.
    const int number = step == 0 ? 0 : std::abs(step) + 10 - tick / 100;
    return QStringLiteral("Speed: ") + QString::number(number);
}
