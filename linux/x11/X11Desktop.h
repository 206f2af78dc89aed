#pragma once

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>

#include "core/animator/RestPolicy.h"

// The X11 desktop as a window manager keeps it: windows of the desktop's
// own type, and the window that has the focus. On the X11 platform only;
// elsewhere nothing happens.
namespace X11Desktop {

// Before the window is first shown: a window of the desktop's type, below
// every other, on every virtual desktop, in no taskbar or pager.
void MarkAsDesktop(quint32 window);

} // namespace X11Desktop

// Follows the active window (_NET_ACTIVE_WINDOW): where it is on the root
// window, and whether it is full screen or maximised. Told again whenever
// any of it may have changed.
class ActiveWindowWatch : public QAbstractNativeEventFilter {
public:
    // Its frame on the root window, in the root window's pixels.
    using Active = RestPolicy::ActiveWindow;

    // `changed` with nothing when no window is active.
    explicit ActiveWindowWatch(std::function<void(const std::optional<Active>&)> changed);
    ~ActiveWindowWatch() override;
    ActiveWindowWatch(const ActiveWindowWatch&) = delete;
    ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Follow();

    std::function<void(const std::optional<Active>&)> m_changed;
    quint32 m_activeAtom = 0;
    quint32 m_stateAtom = 0;
    quint32 m_active = 0; // the window followed; 0: none
};
