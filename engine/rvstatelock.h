#pragma once

#include <mutex>

// The re-entrant lock over the text-layout object's state, with QRecursiveMutex's names so
// QMutexLocker takes it. It rests on the platform's recursive mutex so that thread checkers see
// every lock and unlock (QRecursiveMutex locks inside Qt's library, where they cannot).
class RvStateLock
{
public:
    RvStateLock() = default;
    RvStateLock(const RvStateLock &) = delete;
    RvStateLock &operator=(const RvStateLock &) = delete;

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    // Takes the lock only if it is free (or already held by this thread); never waits.
    bool tryLock() { return m_mutex.try_lock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};
