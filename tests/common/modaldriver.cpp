#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace {

constexpr int PollMs = 5;
constexpr int StuckPolls = 400; // two seconds

QString classOf(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className());
}

} // namespace

ModalDriver::ModalDriver()
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

void ModalDriver::expect(Handler handler)
{
    m_handlers.append(std::move(handler));
}

void ModalDriver::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void ModalDriver::onNext(Handler action)
{
    auto *driver = new ModalDriver;
    driver->m_oneShot = true;
    driver->expect(std::move(action));
}

void ModalDriver::dismiss(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        // Gone: the same widget shown again later is a new dialog to answer.
        m_last = nullptr;
        return;
    }
    if (modal == m_last) {
        // An answer that failed before closing its dialog would leave the test blocked.
        if (++m_stuckPolls == StuckPolls) {
            m_unexpected.append(QStringLiteral("unanswered ") + classOf(modal));
            dismiss(modal);
        }
        return;
    }
    m_last = modal;
    m_stuckPolls = 0;
    // Answered straight from the poll, before the events queued behind the dialog's showing
    // (focus among them, which decides what a file dialog takes from selectFile()).
    if (!m_handlers.isEmpty()) {
        const Handler handler = m_handlers.takeFirst();
        if (m_oneShot) {
            m_timer.stop();
            deleteLater();
        }
        handler(modal);
    } else if (m_fallback) {
        m_fallback(modal);
    } else {
        m_unexpected.append(classOf(modal));
        dismiss(modal);
    }
}
