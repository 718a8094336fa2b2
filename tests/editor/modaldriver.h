#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal dialogs a test opens, one handler per dialog in order. A dialog that no
// handler expects is rejected and recorded, so a test never blocks on an unexpected box.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;

    ModalDriver()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }

    void expect(Handler handler) { m_handlers.append(std::move(handler)); }
    int pending() const { return int(m_handlers.size()); }
    const QStringList &unexpected() const { return m_unexpected; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == m_last && modal->isVisible()) {
            // A handler that failed before answering would leave the test blocked.
            if (++m_stuckPolls == 400) {
                m_unexpected.append(QStringLiteral("unanswered ")
                                    + QString::fromLatin1(modal->metaObject()->className()));
                close(modal);
            }
            return;
        }
        m_last = modal;
        m_stuckPolls = 0;
        if (m_handlers.isEmpty()) {
            m_unexpected.append(QString::fromLatin1(modal->metaObject()->className()));
            close(modal);
            return;
        }
        m_handlers.takeFirst()(modal);
    }

    static void close(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QStringList m_unexpected;
    QPointer<QWidget> m_last;
    int m_stuckPolls = 0;
};
