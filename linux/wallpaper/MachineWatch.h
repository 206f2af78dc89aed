#pragma once

#include <QObject>
#include <QVariantMap>

// What makes every plant of the wallpaper rest at once: the machine running
// on battery (UPower's OnBattery, on the system bus), the session locked or
// its screen saver running (org.freedesktop.ScreenSaver's ActiveChanged, on
// the session bus). Where a bus or a service is missing, that part holds
// false, and a service that comes later is asked. Nothing waits on a bus:
// the answers come to the event loop.
class MachineWatch : public QObject {
    Q_OBJECT

public:
    explicit MachineWatch(QObject* parent = nullptr);

    [[nodiscard]] bool OnBattery() const { return m_onBattery; }
    [[nodiscard]] bool Locked() const { return m_locked; }

signals:
    void Changed();

private slots:
    void OnPowerChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void OnScreenSaverActive(bool active);

private:
    void AskOnBattery();
    void Set(bool& field, bool value);

    bool m_onBattery = false;
    bool m_locked = false;
};
