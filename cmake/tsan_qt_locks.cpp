// ThreadSanitizer builds only: Qt's thread ending as TSan must see it. libQt6Core is not
// instrumented, so what it orders with locks inside the library is invisible to TSan.
// (Velora's own locks are standard ones, which TSan sees; it takes no Qt mutex or wait
// condition.) Checked against Qt 6.4.2 (Debian's qt6-base-dev 6.4.2+dfsg-10): the wrapped
// functions' symbols and behaviour are those of that version.
// - QThread::wait learns that the thread has finished under a lock inside the library, so
//   nothing orders what the thread did before it with what the waiter does after: TSan would
//   report the waiter's clean-up as racing with the thread. Each thread started here announces
//   its end (its finished() signal, raised on the thread just before it ends), and a wait that
//   saw the thread finish takes that announcement.
#include <QtCore/qdeadlinetimer.h>
#include <QtCore/qobject.h>
#include <QtCore/qthread.h>
#include <QtCore/qvariant.h>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

QT_BEGIN_NAMESPACE

namespace {

template<typename Function>
Function libraryVersion(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        qFatal("TSan support: %s not found in Qt", symbol);
    return reinterpret_cast<Function>(found);
}

} // namespace

void QThread::start(Priority priority)
{
    using Start = void (*)(QThread *, Priority);
    static const Start start = libraryVersion<Start>("_ZN7QThread5startENS_8PriorityE");
    // Connected once per thread object: finished() runs on the ending thread itself.
    if (!property("_velora_tsan").toBool()) {
        setProperty("_velora_tsan", true);
        QThread *thread = this;
        connect(
                this, &QThread::finished, this, [thread] { __tsan_release(thread); },
                Qt::DirectConnection);
    }
    start(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    using Wait = bool (*)(QThread *, QDeadlineTimer);
    static const Wait wait = libraryVersion<Wait>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = wait(this, deadline);
    if (finished)
        __tsan_acquire(this);
    return finished;
}

QT_END_NAMESPACE
