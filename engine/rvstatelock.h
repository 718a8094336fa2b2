#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Clang's thread-safety analysis (-Wthread-safety) checks these: what a lock guards, and which
// functions need it held or must not hold it. Other compilers ignore them.
#if defined(__clang__)
#    define RV_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#    define RV_THREAD_ATTRIBUTE(x)
#endif
#define CAPABILITY(x) RV_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY RV_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) RV_THREAD_ATTRIBUTE(guarded_by(x))
#define REQUIRES(...) RV_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) RV_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) RV_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) RV_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) RV_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))

// The lock over the text-layout object's state. It is fair: threads get it in the order they
// asked for it, so the worker, whose passes can follow each other without a pause, never keeps
// the GUI thread waiting for more than the pass under way. It is not re-entrant: a function
// that needs it held says so (REQUIRES), and only the outermost caller takes it.
// Built on the standard mutex and condition variable, whose every step thread checkers see.
class CAPABILITY("mutex") RvStateLock
{
public:
    RvStateLock() = default;
    RvStateLock(const RvStateLock &) = delete;
    RvStateLock &operator=(const RvStateLock &) = delete;

    void lock() ACQUIRE()
    {
        Q_ASSERT_X(m_owner.load(std::memory_order_relaxed) != std::this_thread::get_id(),
                   "RvStateLock::lock", "already held by this thread");
        std::unique_lock<std::mutex> guard(m_mutex);
        const unsigned ticket = m_nextTicket++;
        m_turn.wait(guard, [&] { return m_serving == ticket; });
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    void unlock() RELEASE()
    {
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            ++m_serving;
        }
        m_turn.notify_all();
    }

    // Takes the lock only if it is free and nobody is waiting for it; never waits.
    bool tryLock() TRY_ACQUIRE(true)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_serving != m_nextTicket)
            return false;
        ++m_nextTicket;
        m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
        return true;
    }

    // How many threads are waiting for the lock, held or not.
    int waiters() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const unsigned queued = m_nextTicket - m_serving;
        return queued > 0 ? int(queued - 1) : 0;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_turn;
    // Tickets in the order of asking; the holder is the one being served. Wrapping round is
    // harmless: only equality is compared.
    unsigned m_nextTicket = 0;
    unsigned m_serving = 0;
    // For the debug check against taking the lock twice, which would wait forever.
    std::atomic<std::thread::id> m_owner{};
};

// Holds an RvStateLock for its scope, as QMutexLocker does, in a way the analysis follows.
class SCOPED_CAPABILITY RvStateLocker
{
public:
    explicit RvStateLocker(RvStateLock &lock) ACQUIRE(lock)
        : m_lock(lock)
    {
        m_lock.lock();
    }
    ~RvStateLocker() RELEASE()
    {
        if (m_held)
            m_lock.unlock();
    }
    RvStateLocker(const RvStateLocker &) = delete;
    RvStateLocker &operator=(const RvStateLocker &) = delete;

    void unlock() RELEASE()
    {
        m_held = false;
        m_lock.unlock();
    }
    void relock() ACQUIRE()
    {
        m_lock.lock();
        m_held = true;
    }

private:
    RvStateLock &m_lock;
    bool m_held = true;
};
