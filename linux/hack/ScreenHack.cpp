/*
 * Runs the plant inside another program's X11 window, or the root window, as an xscreensaver hack.
 * Run builds the hack and calls Show, which checks the target, puts the plant view inside it and
 * watches it for changes. Run then runs the event loop until something quits it. When Show fails,
 * Run prints its reason and returns 1. The morph worker is started only after the view is shown
 * and the watch is in place.
 */
#include "linux/hack/ScreenHack.h"

#include <iostream>

#include <QCoreApplication>

#include "options/FadeSlider.h"

int ScreenHack::Run(std::optional<quint32> window, const WindowOptions& options, std::int32_t seed,
                    X11WindowWatch& watch)
{
    ScreenHack hack(seed, options.slider, options.view);
    // `error` lives only in this if, and Show fills it only on failure.
    if (std::string error; !hack.Show(window, watch, error)) {
        std::cerr << "quillbrook: " << error << '\n';
        return 1;
    }
    return QCoreApplication::exec();
}

ScreenHack::ScreenHack(std::int32_t seed, int slider, const ViewSettings& view) : m_view(seed, view)
{
    m_view.setFrameStyle(QFrame::NoFrame);
    m_view.setWindowFlag(Qt::FramelessWindowHint);
    FadeSlider::Apply(slider, m_view.Animator());
}

bool ScreenHack::Show(std::optional<quint32> window, X11WindowWatch& watch, std::string& error)
{
    if (!X11WindowWatch::IsAvailable()) {
        error = "a window of another program can only be filled on X11";
        return false;
    }
    // Without a window from -window-id or XSCREENSAVER_WINDOW, the root window is filled.
    const quint32 target = window.value_or(X11WindowWatch::RootWindow());
    const QSize size = X11WindowWatch::SizeOf(target);
    // E.g. window 255 is named "X11 window 0xff" in the messages.
    const std::string name = "X11 window " + QStringLiteral("0x%1").arg(target, 0, 16).toStdString();
    // An empty size is taken to mean that no such window exists.
    if (size.isEmpty()) {
        error = "there is no " + name + " to fill";
        return false;
    }
    if (X11WindowWatch::TakesInputOnly(target)) {
        error = "the " + name + " only takes input; nothing can be drawn on it";
        return false;
    }
    // fromWinId wraps the other program's window so that Qt can parent to it; m_host owns that
    // wrapper.
    m_host.reset(QWindow::fromWinId(target));
    // winId makes the native window now, so windowHandle below is not null.
    m_view.winId(); // a native window of its own, to put inside the other
    m_view.windowHandle()->setParent(m_host.get());
    // The view fills the host from its origin at the current size; later sizes come through the
    // watch's resized callback.
    m_view.setGeometry(QRect(QPoint(), size));
    m_view.show();
    // A window that is not shown lets the plant rest; shown again, it is
    // exposed, and its paint tells the plant so.
    watch.Watch(target, {.resized = [this](QSize newSize) { m_view.resize(newSize); },
                         .destroyed = [] { QCoreApplication::exit(0); },
                         .mapped =
                             [this](bool mapped) {
                                 if (!mapped) {
                                     m_view.Animator().SetSeen(false);
                                 }
                             }});
    // Started last, once the view has a parent, a size and a watch.
    m_view.Animator().StartMorphWorker();
    return true;
}
