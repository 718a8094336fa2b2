#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class RvTextMapper;

namespace BenchScript {

// A script of about the given size in bytes, the same on every run: prose in paragraphs of
// several sentences, one paragraph per line as an editor writes it, blank lines between
// paragraphs and a cue mark at the start of each. Lines are ASCII, so bytes = characters.
QStringList prose(qsizetype bytes);

// The prompting font at its defaults: Arial (Liberation Sans here), 100 points, weight 50.
QFont promptFont();

// A text-layout object for the given prompting area, furnished as the prompting view does it
// (font, metrics, white on black, green cue), with the script laid out.
std::unique_ptr<RvTextMapper> mapper(int width, int height, bool panel, const QStringList &lines);

// The length of one worker pass at the given speed, in milliseconds: (tick + 1000) / 60.
double passMilliseconds(int speed);
// Pixels a second that the speed moves the text by that pacing: |step| pixels a pass.
double nominalPixelsPerSecond(int speed);

// CPU time this process has used, all threads, in seconds.
double processCpuSeconds();

// Peak and current resident memory of this process, in bytes (0 where unknown).
qint64 peakResidentBytes();
qint64 residentBytes();

} // namespace BenchScript
