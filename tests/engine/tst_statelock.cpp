#include "rvstatelock.h"

#include <QtTest>

#include <mutex>
#include <thread>

class tst_StateLock : public QObject
{
    Q_OBJECT

private slots:
    void servesInTheOrderAsked();
    void tryLockNeverWaits();
};

namespace {

// The order in which threads got the lock.
class Log
{
public:
    void add(char who)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += who;
    }
    QByteArray text() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    QByteArray m_text;
};

} // namespace

void tst_StateLock::servesInTheOrderAsked()
{
    // The worker asks again right after its turn; a thread already waiting must go before it,
    // however quick the worker is. Without that the GUI thread could wait for many passes.
    RvStateLock lock;
    Log log;
    lock.lock();
    std::thread worker([&] {
        for (const char turn : {'w', 'W'}) {
            RvStateLocker locker(lock);
            log.add(turn);
        }
    });
    QTRY_COMPARE(lock.waiters(), 1);
    std::thread gui([&] {
        RvStateLocker locker(lock);
        log.add('g');
    });
    QTRY_COMPARE(lock.waiters(), 2);
    QCOMPARE(log.text(), QByteArray());
    lock.unlock();
    worker.join();
    gui.join();
    QCOMPARE(log.text(), QByteArray("wgW"));
    QCOMPARE(lock.waiters(), 0);
}

void tst_StateLock::tryLockNeverWaits()
{
    RvStateLock lock;
    const auto freeElsewhere = [&lock] {
        bool taken = false;
        std::thread probe([&] {
            taken = lock.tryLock();
            if (taken)
                lock.unlock();
        });
        probe.join();
        return taken;
    };
    QVERIFY(freeElsewhere());
    {
        RvStateLocker locker(lock);
        QVERIFY(!freeElsewhere());
        // Not re-entrant: the holder cannot take it again either.
        QVERIFY(!lock.tryLock());
        locker.unlock();
        QVERIFY(freeElsewhere());
        locker.relock();
        QVERIFY(!freeElsewhere());
    }
    QVERIFY(freeElsewhere());
}

QTEST_GUILESS_MAIN(tst_StateLock)
#include "tst_statelock.moc"
