#pragma once

#include <functional>

#include <QApplication>

class X11WindowWatch;

// The application object of every run mode that shows Qt windows: names the
// program, and starts Qt so that a display it cannot open, or a thread it
// cannot start, ends the program with one line and status 1.
class PlantApp : public QApplication {
    Q_OBJECT

public:
    // What the user can run instead where no window can be had.
    static constexpr const char* kWithoutDisplay = "quillbrook-render draws the plant without a display";

    // Makes a run mode's windows and runs the event loop while they are
    // there (QApplication::exec), watching other programs' windows with
    // `watch`; the exit status.
    using Windows = std::function<int(X11WindowWatch& watch)>;

    // Starts the application and runs `windows` until they close or a
    // signal asks the program to end; the program's exit status. A thread
    // that cannot be started ends it with a message (1).
    static int Run(int& argc, char** argv, const Windows& windows);

private:
    PlantApp(int& argc, char** argv);
};
