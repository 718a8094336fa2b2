#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal widgets a test opens, so that a dialog run inside the call under test never
// blocks it. It polls from the event loop, and hands each new modal widget to the next queued
// answer; one that no answer waits for goes to the fallback, which by default records it in
// unexpected() and dismisses it. A modal widget that an answer leaves open is dismissed after
// two seconds and recorded as unanswered.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;

    ModalDriver();

    // Queues the answer to the next modal widget that comes up.
    void expect(Handler handler);
    // Replaces what is done with a modal widget no queued answer waits for.
    void setFallback(Handler handler);

    // Queued answers still waiting for their modal widget.
    int pending() const { return int(m_handlers.size()); }
    // Class names of the modal widgets that no answer expected or that were left unanswered.
    const QStringList &unexpected() const { return m_unexpected; }

    // Runs action once on the next modal widget, from a driver of its own that goes away once
    // it has.
    static void onNext(Handler action);

    // Closes a modal widget as Escape would: a dialog is rejected, anything else closed.
    static void dismiss(QWidget *modal);

private:
    void poll();

    QTimer m_timer;
    QList<Handler> m_handlers;
    Handler m_fallback;
    QStringList m_unexpected;
    QPointer<QWidget> m_last;
    int m_stuckPolls = 0;
    bool m_oneShot = false;
};
