/*
 * Tracks two flags over D-Bus: whether the machine runs on battery, from UPower on the system bus,
 * and whether the screensaver is active, from the session bus. Each flag is first asked for
 * without blocking, then kept current by change signals. Every update goes through Set, which
 * emits Changed only when a value actually flips, so listeners never see a repeat. A bus that
 * cannot be reached leaves its flag as it was.
 */
#include "linux/wallpaper/MachineWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kOnBattery = QStringLiteral("OnBattery");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

MachineWatch::MachineWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        // The change signal is subscribed before the first Get is sent, so a change made after the
        // question is still heard.
        system.connect(kUPower, kUPowerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(OnPowerChanged(QString, QVariantMap, QStringList)));
        // UPower restarted is asked again; UPower gone leaves the machine
        // taken to be on mains, as where it never ran.
        auto* owner = new QDBusServiceWatcher(kUPower, system, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString& /*service*/, const QString& /*before*/, const QString& now) {
                    // An empty new owner means UPower has left the bus.
                    if (now.isEmpty()) {
                        Set(m_onBattery, false);
                    } else {
                        AskOnBattery();
                    }
                });
        AskOnBattery();
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        session.connect(kScreenSaver, kScreenSaverPath, kScreenSaver, QStringLiteral("ActiveChanged"), this,
                        SLOT(OnScreenSaverActive(bool)));
        // GetActive is asked without blocking; its answer only sets m_locked, and an error reply
        // leaves that flag as it was.
        auto* active =
            new QDBusPendingCallWatcher(session.asyncCall(QDBusMessage::createMethodCall(
                                            kScreenSaver, kScreenSaverPath, kScreenSaver, QStringLiteral("GetActive"))),
                                        this);
        connect(active, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            // deleteLater frees the watcher after this handler returns, not while it runs.
            call->deleteLater();
            const QDBusPendingReply<bool> reply = *call;
            if (!reply.isError()) {
                Set(m_locked, reply.value());
            }
        });
    }
}

void MachineWatch::AskOnBattery()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kUPower, kUPowerPath, kProperties, QStringLiteral("Get"));
    // Properties.Get takes the interface name, then the property name; the reply is a variant
    // holding the bool.
    get << kUPower << kOnBattery;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError()) {
            Set(m_onBattery, reply.value().variant().toBool());
        }
    });
}

void MachineWatch::OnPowerChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != kUPower) {
        return;
    }
    // A new value carried in the signal is used directly; a property that is only named as
    // invalidated must be fetched again.
    if (const auto value = changed.find(kOnBattery); value != changed.end()) {
        Set(m_onBattery, value->toBool());
    } else if (invalidated.contains(kOnBattery)) {
        AskOnBattery();
    }
}

void MachineWatch::OnScreenSaverActive(bool active)
{
    Set(m_locked, active);
}

void MachineWatch::Set(bool& field, bool value)
{
    if (field != value) {
        field = value;
        emit Changed();
    }
}
