#pragma once

#include <atomic>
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

    void lock()
    {
        if (m_mutex.try_lock())
            return;
        m_waiting.fetch_add(1, std::memory_order_relaxed);
        m_mutex.lock();
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
    }
    void unlock() { m_mutex.unlock(); }
    // Takes the lock only if it is free (or already held by this thread); never waits.
    bool tryLock() { return m_mutex.try_lock(); }
    bool try_lock() { return m_mutex.try_lock(); }

    // Whether some thread is blocked waiting for the lock. The worker lets such a thread go
    // first, because the platform's mutex is not fair: a worker whose passes follow each other
    // without a pause could otherwise keep the GUI thread out for many passes.
    bool hasWaiters() const { return m_waiting.load(std::memory_order_relaxed) > 0; }

private:
    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiting { 0 };
};
