/*
 * Hold stores the wanted state at once and talks to the bus only when that state changes. While
 * held, the cookie from Inhibit's answer is kept, so the destructor's Hold(false) can hand it
 * back. m_asking marks one Inhibit awaiting its answer, and that answer checks on arrival whether
 * the hold still stands.
 */
#include "linux/window/ScreenSaverInhibition.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QDBusMessage Call(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

} // namespace

ScreenSaverInhibition::ScreenSaverInhibition(QObject* parent) : QObject(parent) {}

ScreenSaverInhibition::~ScreenSaverInhibition()
{
    Hold(false);
}

void ScreenSaverInhibition::Hold(bool held)
{
    // Repeated calls with the same state send nothing, so callers may call on every window-state
    // or pause change.
    if (held == m_held) {
        return;
    }
    m_held = held;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    if (!held) {
        if (m_cookie) {
            Release(*m_cookie);
            m_cookie.reset();
        }
        return; // an answer still on its way is let go when it comes
    }
    // A cookie already held, or one on its way, covers the new hold as well.
    if (m_cookie || m_asking) {
        return;
    }
    QDBusMessage inhibit = Call(QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Quillbrook") << tr("The plant is shown full screen");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
    m_asking = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        m_asking = false;
        const QDBusPendingReply<std::uint32_t> reply = *call;
        if (reply.isError()) {
            return; // nobody keeps the screen awake here
        }
        // Still held: keep the cookie. Released meanwhile: hand it back at once.
        if (m_held) {
            m_cookie = reply.value();
        } else {
            Release(reply.value());
        }
    });
}

void ScreenSaverInhibition::Release(std::uint32_t cookie)
{
    QDBusMessage release = Call(QStringLiteral("UnInhibit"));
    release << cookie;
    QDBusConnection::sessionBus().asyncCall(release);
}
