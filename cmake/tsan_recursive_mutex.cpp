// ThreadSanitizer builds only. QRecursiveMutex locks inside libQt6Core, which is not
// instrumented, so TSan cannot see that it orders anything and would report every access the
// lock guards as a race. These definitions take the place of the library's for our own
// executables: the same algorithm as Qt's, on the same members, built with TSan so that it
// announces each lock and unlock (QMutex's inline fast paths already do).
#include <QtCore/qmutex.h>
#include <QtCore/qthread.h>

#include <sanitizer/tsan_interface.h>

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

QT_END_NAMESPACE
