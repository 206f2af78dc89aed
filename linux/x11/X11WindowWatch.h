#pragma once

#include <functional>
#include <map>

#include <QAbstractNativeEventFilter>
#include <QSize>

// What Qt does not report of X11 windows: a window of another program
// changing size or shown and hidden, and any window, our own included,
// destroyed from outside. Only on the X11 platform; elsewhere IsAvailable()
// is false and Watch does nothing.
class X11WindowWatch : public QAbstractNativeEventFilter {
public:
    struct Reactions {
        std::function<void(QSize)> resized{}; // may be empty, as the others
        std::function<void()> destroyed{};
        std::function<void(bool)> mapped{}; // false: unmapped
        std::function<void(bool)> seen{};   // false: fully covered by other windows
    };

    X11WindowWatch();
    ~X11WindowWatch() override;
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    [[nodiscard]] static bool IsAvailable();
    // The first screen's root window.
    [[nodiscard]] static quint32 RootWindow();
    // The window's size now; empty when there is no such window.
    [[nodiscard]] static QSize SizeOf(quint32 window);
    // Whether the window only takes input (InputOnly) and cannot be drawn on.
    [[nodiscard]] static bool TakesInputOnly(quint32 window);
    // Whether a window manager runs on the display (one that says so, as
    // every current one does). On other platforms the window system itself
    // places windows: true.
    [[nodiscard]] static bool WindowManagerRuns();

    void Watch(quint32 window, Reactions reactions);
    void Unwatch(quint32 window) { m_watched.erase(window); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::map<quint32, Reactions> m_watched;
};
