/*
 * Posts a private low-priority event and runs the stored function on its arrival. m_pending merges
 * requests made before delivery into one event.
 */
#include "highlight/afterrepaint.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type RunEvent = QEvent::Type(QEvent::registerEventType());

} // namespace

AfterRepaint::AfterRepaint(std::function<void()> run, QObject* parent)
    : QObject(parent)
    , m_run(std::move(run)) {}

void AfterRepaint::request() {
    if (m_pending)
        return;
    m_pending = true;
    QCoreApplication::postEvent(this, new QEvent(RunEvent), Qt::LowEventPriority);
}

bool AfterRepaint::event(QEvent* event) {
    if (event->type() != RunEvent)
        return QObject::event(event);
    // Cleared before the run, so a request made inside m_run posts a new event.
    m_pending = false;
    m_run();
    return true;
}
