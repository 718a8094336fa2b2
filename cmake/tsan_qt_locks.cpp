// ThreadSanitizer builds only: Qt's locking as TSan must see it. libQt6Core is not
// instrumented, so two things it does with locks are invisible to TSan:
// - QRecursiveMutex locks inside the library: TSan would report every access it guards as a
//   race. These definitions take the place of the library's for our own executables: the same
//   algorithm as Qt's, on the same members, built with TSan so that it announces each lock and
//   unlock (QMutex's inline fast paths already do).
// - QWaitCondition::wait unlocks and relocks the caller's QMutex inside the library: TSan
//   would take the next lock of that mutex by another thread for a double lock. The wrappers
//   below announce the unlock and the relock around the library's own wait.
// - QThread::wait learns that the thread has finished under a lock inside the library, so
//   nothing orders what the thread did before it with what the waiter does after: TSan would
//   report the waiter's clean-up as racing with the thread. Each thread started here announces
//   its end (its finished() signal, raised on the thread just before it ends), and a wait that
//   saw the thread finish takes that announcement.
#include <QtCore/qdeadlinetimer.h>
#include <QtCore/qmutex.h>
#include <QtCore/qobject.h>
#include <QtCore/qthread.h>
#include <QtCore/qvariant.h>
#include <QtCore/qwaitcondition.h>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

QT_BEGIN_NAMESPACE

bool QRecursiveMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    unsigned flags = __tsan_mutex_write_reentrant | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const Qt::HANDLE self = QThread::currentThreadId();
    if (owner.loadRelaxed() == self) {
        ++count;
        __tsan_mutex_post_lock(this, flags, 1);
        return true;
    }
    bool success = true;
    if (timeout == -1)
        mutex.lock();
    else
        success = mutex.tryLock(timeout);
    if (success)
        owner.storeRelaxed(self);
    else
        flags |= __tsan_mutex_try_lock_failed;
    __tsan_mutex_post_lock(this, flags, 0);
    return success;
}

void QRecursiveMutex::unlock() noexcept
{
    __tsan_mutex_pre_unlock(this, 0);
    if (count) {
        --count;
    } else {
        owner.storeRelaxed(nullptr);
        mutex.unlock();
    }
    __tsan_mutex_post_unlock(this, 0);
}

namespace {

template<typename Function>
Function libraryVersion(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        qFatal("TSan support: %s not found in Qt", symbol);
    return reinterpret_cast<Function>(found);
}

// The caller's mutex is released for the wait and held again when it returns.
struct ReleasedForWait
{
    explicit ReleasedForWait(QMutex *m)
        : mutex(m)
    {
        __tsan_mutex_pre_unlock(mutex, 0);
        __tsan_mutex_post_unlock(mutex, 0);
    }
    ~ReleasedForWait()
    {
        __tsan_mutex_pre_lock(mutex, 0);
        __tsan_mutex_post_lock(mutex, 0, 0);
    }
    QMutex *mutex;
};

} // namespace

bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    using Wait = bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer);
    static const Wait wait =
            libraryVersion<Wait>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    ReleasedForWait released(lockedMutex);
    return wait(this, lockedMutex, deadline);
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    using Wait = bool (*)(QWaitCondition *, QMutex *, unsigned long);
    static const Wait wait = libraryVersion<Wait>("_ZN14QWaitCondition4waitEP6QMutexm");
    ReleasedForWait released(lockedMutex);
    return wait(this, lockedMutex, time);
}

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
