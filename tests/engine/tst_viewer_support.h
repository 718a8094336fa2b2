#pragma once

// Shared fixtures of the prompting view's tests: scripts on disk, a catcher for modal message
// boxes, and a snapshot of the text-layout object's moving state.

#include "rvtextmapper.h"
#include "rvviewer.h"

#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace ViewerTest {

// The offscreen platform cannot stack windows and says so at every raise(); the view raises
// itself at every script load. Everything else still reaches the test log.
inline void muteRaiseWarning()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (message == QLatin1String("This plugin does not support raise()"))
                    return;
                if (previous)
                    previous(type, context, message);
            });
}

// Writes a script whose lines are short enough never to wrap, so display line n is script
// line n. Lines listed in cues carry a "*".
inline QString writeScript(const QTemporaryDir &dir, const QString &name, int lineCount,
                           const QList<int> &cues = {})
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int i = 0; i < lineCount; ++i) {
        const QByteArray line = (cues.contains(i) ? "*Line " : "Line ") + QByteArray::number(i);
        file.write(line + '\n');
    }
    return path;
}

inline QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// Answers every modal message box that comes up with its OK button (or by rejecting it),
// recording what it showed. Any other modal widget is dismissed and recorded as a box whose
// text names its class, so that a test expecting no box, or one box, notices it.
class ModalCatcher
{
public:
    struct Box
    {
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool okButton = false;
        QWidget *parent = nullptr;
        bool modal = false;
    };

    ModalCatcher()
    {
        m_driver.setFallback([this](QWidget *modal) { answer(modal); });
    }

    QList<Box> boxes;

private:
    void answer(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            Box other;
            other.text = QStringLiteral("not a message box: ")
                         + QString::fromLatin1(modal->metaObject()->className());
            boxes.append(other);
            ModalDriver::dismiss(modal);
            return;
        }
        Box seen;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.buttonCount = box->buttons().size();
        seen.okButton = box->button(QMessageBox::Ok) != nullptr;
        seen.parent = box->parentWidget();
        seen.modal = box->isModal();
        boxes.append(seen);
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    ModalDriver m_driver;
};

// The part of the text-layout object's state that the operator's input moves.
struct MotionState
{
    int scrollY = 0;
    int firstLine = 0;
    int readingY = 0;
    int step = 0;
    int tick = 0;
    bool running = false;
    bool looping = false;
    bool vMirror = false;

    static MotionState of(RvTextMapper *m)
    {
        RvStateLocker lock(m->stateLock);
        MotionState s;
        s.scrollY = m->scrollY;
        s.firstLine = m->firstLine;
        s.readingY = m->readingY;
        s.step = m->step;
        s.tick = m->tick;
        s.running = m->running;
        s.looping = m->looping;
        s.vMirror = m->vMirror;
        return s;
    }

    void applyTo(RvTextMapper *m) const
    {
        RvStateLocker lock(m->stateLock);
        m->scrollY = scrollY;
        m->firstLine = firstLine;
        m->readingY = readingY;
        m->step = step;
        m->tick = tick;
        m->running = running;
        m->looping = looping;
    }

    bool operator==(const MotionState &o) const
    {
        return scrollY == o.scrollY && firstLine == o.firstLine && readingY == o.readingY
               && step == o.step && tick == o.tick && running == o.running && looping == o.looping
               && vMirror == o.vMirror;
    }
};

inline char *toString(const MotionState &s)
{
    return qstrdup(QStringLiteral("scrollY %1 firstLine %2 readingY %3 step %4 tick %5 "
                                  "running %6 looping %7 vMirror %8")
                           .arg(s.scrollY)
                           .arg(s.firstLine)
                           .arg(s.readingY)
                           .arg(s.step)
                           .arg(s.tick)
                           .arg(s.running)
                           .arg(s.looping)
                           .arg(s.vMirror)
                           .toLocal8Bit()
                           .constData());
}

// The placement that toTop gives: display line 0 at the first whole line below the reading line.
inline bool atTopPlacement(RvTextMapper *m)
{
    RvStateLocker lock(m->stateLock);
    return m->scrollY == m->lineHeight && m->firstLine == -(m->readingY / m->lineHeight);
}

} // namespace ViewerTest
