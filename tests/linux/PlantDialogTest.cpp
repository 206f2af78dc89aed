/*
 * Drives a whole PlantDialog. Covered are how slider values set the animator's fade, the window's
 * template size and its layout when resized, maximised or full screen, and the keys handled while
 * the slider holds focus. Also covered are double-click on the view, saving pictures and the help
 * box. ShownDialog shows the dialog, waits until it is active and finds its view, panel and
 * slider; its spy on finished records whether and how the dialog ended. Keys go to the slider, so
 * most tests first require ready and the slider's focus.
 */
#include <initializer_list>

#include <QtTest>

#include <QMessageBox>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>

#include "linux/window/PlantDialog.h"
#include "tests/linux/QtTestMain.h"

namespace {

// A main window shown and active, with the slider holding the focus as at
// start-up.
struct ShownDialog {
    ShownDialog()
    {
        // ready stays false if the window never becomes active, and each test checks it before
        // sending keys.
        dialog.show();
        ready = QTest::qWaitForWindowActive(&dialog);
        view = dialog.findChild<PlantView*>();
        panel = dialog.findChild<ControlPanel*>();
        slider = dialog.findChild<QSlider*>();
    }

    PlantDialog dialog;
    // Declared after dialog, so the spy is built once the dialog exists and destroyed before it.
    QSignalSpy finished{&dialog, &QDialog::finished};
    bool ready = false;
    PlantView* view = nullptr;
    ControlPanel* panel = nullptr;
    QSlider* slider = nullptr;
};

// A key held down: the first press and then a repeat from the keyboard; an
// even number of presses, so a toggle that took the repeat would end undone.
void HoldKey(QWidget* widget, Qt::Key key)
{
    for (const bool repeat : {false, true}) {
        // The second press carries the auto-repeat flag.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(widget, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

class PlantDialogTest : public QObject {
    Q_OBJECT

private slots:
    void SliderValuesBecomeThePlantsFade()
    {
        PlantDialog dialog;
        const PlantAnimator& animator = dialog.findChild<PlantView*>()->Animator();
        // The panel's report at creation already reaches the animator. Raising the slider lowers
        // the fade: 0 gives 255, 150 gives 64, 200 gives 0.
        QCOMPARE(int(animator.Fade()), 64); // from the panel's first report
        auto* slider = dialog.findChild<QSlider*>();
        slider->setValue(0);
        QCOMPARE(int(animator.Fade()), 255);
        slider->setValue(200);
        QCOMPARE(int(animator.Fade()), 0);
    }

    void WindowOpensAtItsTemplateSize()
    {
        PlantDialog dialog;
        // 268 by 257 dialog units give 469 by 418. The view takes all but the 78-pixel panel
        // strip, so 340.
        QCOMPARE(dialog.size(), QSize(469, 418));
        QCOMPARE(dialog.findChild<PlantView*>()->geometry(), QRect(0, 0, 469, 340));
        QCOMPARE(dialog.findChild<ControlPanel*>()->geometry(), QRect(0, 340, 469, 78));
    }

    void PanelStripStaysAtTheBottomAndTheViewTakesTheRest_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("viewHeight");
        // A 700-high window leaves 622 for the view. One lower than the panel leaves the view 0
        // high and puts the panel's top at -28.
        QTest::newRow("wide") << QSize(1200, 700) << 622;
        QTest::newRow("lower than the panel") << QSize(200, 50) << 0;
    }

    void PanelStripStaysAtTheBottomAndTheViewTakesTheRest()
    {
        QFETCH(QSize, client);
        QFETCH(int, viewHeight);
        PlantDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        dialog.resize(client);

        const auto* panel = dialog.findChild<ControlPanel*>();
        QCOMPARE(panel->geometry(), QRect(0, client.height() - 78, client.width(), 78));
        QCOMPARE(dialog.findChild<PlantView*>()->geometry(), QRect(0, 0, client.width(), viewHeight));
    }

    void EscapeAndEnterOnTheSliderEndTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    }

    void EscapeAndEnterOnTheSliderEndTheDialog()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        ShownDialog d;
        QVERIFY(d.ready);
        QCOMPARE(QApplication::focusWidget(), d.slider);

        QTest::keyClick(d.slider, Qt::Key(key));

        QCOMPARE(d.finished.count(), 1);
        QCOMPARE(d.finished.first().first().toInt(), result);
        // Ending the dialog leaves the panel shown.
        QVERIFY(!d.panel->isHidden());
    }

    void SpacePausesAndResumesThePlant()
    {
        ShownDialog d;
        QVERIFY(d.ready);
        QCOMPARE(QApplication::focusWidget(), d.slider); // the slider lets Space through
        const PlantAnimator& animator = d.view->Animator();
        QTest::keyClick(d.slider, Qt::Key_Space);
        QVERIFY(animator.IsPaused());
        QTest::keyClick(d.slider, Qt::Key_Space);
        QVERIFY(!animator.IsPaused());
        // Space leaves the slider at its starting 150.
        QCOMPARE(d.slider->value(), 150); // Space is not a slider key
    }

    void F11AndDoubleClickSwitchFullScreen_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("F11") << false;
        QTest::newRow("double-click on the plant") << true;
    }

    void F11AndDoubleClickSwitchFullScreen()
    {
        QFETCH(bool, doubleClick);
        ShownDialog d;
        QVERIFY(d.ready);
        const QRect normal = d.dialog.geometry();
        // One toggle for both rows, so F11 and double-click go through the same checks.
        const auto toggle = [&] {
            if (doubleClick) {
                QTest::mouseDClick(d.view, Qt::LeftButton);
            } else {
                QTest::keyClick(d.slider, Qt::Key_F11);
            }
        };

        toggle();
        QVERIFY(d.dialog.isFullScreen());
        const QRect screen = d.dialog.screen()->geometry();
        // QTRY_COMPARE polls until the window system has applied the new geometry.
        QTRY_COMPARE(d.dialog.geometry(), screen);
        // In full screen, too, the panel keeps its 78-pixel strip at the bottom.
        QCOMPARE(d.view->geometry(), QRect(0, 0, screen.width(), screen.height() - 78));
        QCOMPARE(d.panel->geometry(), QRect(0, screen.height() - 78, screen.width(), 78));

        toggle();
        QVERIFY(!d.dialog.isFullScreen());
        QTRY_COMPARE(d.dialog.geometry(), normal);
        // Switching full screen never ends the dialog.
        QCOMPARE(d.finished.count(), 0);
    }

    void MaximiseThenRestore()
    {
        ShownDialog d;
        QVERIFY(d.ready);
        const QRect normal = d.dialog.geometry();

        // As the window manager asks: showMaximized() and showNormal() keep the
        // maximised size of a QDialog on Qt 6.8, a state change does not.
        d.dialog.setWindowState(Qt::WindowMaximized);
        // The available geometry leaves out the screen's reserved areas, and the maximised window
        // must fit inside it.
        const QRect available = d.dialog.screen()->availableGeometry();
        QTRY_VERIFY(d.dialog.width() > normal.width() && d.dialog.height() > normal.height());
        QVERIFY(available.contains(d.dialog.geometry()));
        QCOMPARE(d.view->geometry(), QRect(0, 0, d.dialog.width(), d.dialog.height() - 78));
        QCOMPARE(d.panel->geometry(), QRect(0, d.dialog.height() - 78, d.dialog.width(), 78));

        d.dialog.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(d.dialog.geometry(), normal);
        // Restored, the view is back to its template size.
        QCOMPARE(d.view->geometry(), QRect(0, 0, 469, 340));
    }

    void ControlSSavesThePictureWithWhatRendersItAgain()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        // With a temporary HOME and no user-dirs.dirs, the picture goes to its Pictures folder.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config"));
        ShownDialog d;
        QVERIFY(d.ready);
        // Waits for a first frame, so there is a picture to save.
        QTRY_VERIFY(d.view->Animator().FramesRendered() > 0);

        QTest::keyClick(d.slider, Qt::Key_S, Qt::ControlModifier);

        const QDir pictures(home.path() + "/Pictures");
        const QStringList saved = pictures.entryList({QStringLiteral("*.png")});
        QCOMPARE(saved.size(), 1);
        const QString seed = QString::number(d.view->Animator().Seed());
        QVERIFY2(saved.constFirst().startsWith("quillbrook-" + seed + "-"), qPrintable(saved.constFirst()));
        const QImage picture(pictures.filePath(saved.constFirst()));
        // The PNG's text entries hold the seed, frame count and slider value that render it again.
        QCOMPARE(picture.size(), d.view->PictureSize());
        QCOMPARE(picture.text("Seed"), seed);
        QVERIFY(picture.text("Frames").toLongLong() > 0);
        QCOMPARE(picture.text("Slider"), QStringLiteral("150"));
        QVERIFY2(picture.text("Software").startsWith(QStringLiteral("quillbrook ")),
                 qPrintable(picture.text("Software")));
        auto* told = d.dialog.findChild<QMessageBox*>();
        QVERIFY(told != nullptr && told->isVisible());
        QVERIFY2(told->text().contains(pictures.filePath(saved.constFirst())), qPrintable(told->text()));
        told->close();
        // The box is deleted on close, not merely hidden.
        QTRY_VERIFY(d.dialog.findChild<QMessageBox*>() == nullptr);

        // A save never replaces a file: the names of this second and the
        // next are taken, and the picture goes beside them.
        QVERIFY(QFile::remove(pictures.filePath(saved.constFirst())));
        // The names for this second and the next are taken by files of "mine". The save must
        // choose another, and one ending in -2 is expected.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (const int second : {0, 1}) {
            taken << QStringLiteral("quillbrook-%1-%2.png")
                         .arg(seed, now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss")));
            QFile file(pictures.filePath(taken.constLast()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        QTest::keyClick(d.slider, Qt::Key_S, Qt::ControlModifier);
        for (const QString& name : taken) {
            QFile file(pictures.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        // The two taken files and the new picture.
        QCOMPARE(pictures.entryList({QStringLiteral("*.png")}).size(), 3);
        QVERIFY(!pictures.entryList({QStringLiteral("*-2.png")}).isEmpty());
        d.dialog.findChild<QMessageBox*>()->close();
        QTRY_VERIFY(d.dialog.findChild<QMessageBox*>() == nullptr);

        // With nowhere to put it, the window says why.
        qputenv("HOME", "/dev/null");
        // With HOME at /dev/null the pictures folder cannot be made, and the box that appears
        // starts "Could not save".
        QTest::keyClick(d.slider, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(d.dialog.findChild<QMessageBox*>() != nullptr);
        QVERIFY(d.dialog.findChild<QMessageBox*>()->text().startsWith(QStringLiteral("Could not save")));
        qputenv("HOME", oldHome);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void EscapeLeavesFullScreenFirstAndThenEndsTheDialog()
    {
        ShownDialog d;
        QVERIFY(d.ready);
        // Escape first leaves full screen, and only a second Escape rejects the dialog.
        QTest::keyClick(d.slider, Qt::Key_F11);
        QVERIFY(d.dialog.isFullScreen());

        QTest::keyClick(d.slider, Qt::Key_Escape);
        QVERIFY(!d.dialog.isFullScreen());
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.finished.count(), 0);

        QTest::keyClick(d.slider, Qt::Key_Escape);
        QCOMPARE(d.finished.count(), 1);
        QCOMPARE(d.finished.first().first().toInt(), int(QDialog::Rejected));
    }

    void HeldKeysActOncePerPress()
    {
        ShownDialog d;
        QVERIFY(d.ready);
        // Two presses of Space would pause and resume; the paused state shows the repeat was
        // ignored.
        HoldKey(d.slider, Qt::Key_Space);
        QVERIFY(d.view->Animator().IsPaused());
        HoldKey(d.slider, Qt::Key_F11);
        QVERIFY(d.dialog.isFullScreen());
        // Held too long, Escape must not go on to end the program.
        HoldKey(d.slider, Qt::Key_Escape);
        QVERIFY(!d.dialog.isFullScreen());
        QCOMPARE(d.finished.count(), 0);
    }

    void HelpShowsTheSeedAndClosesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void HelpShowsTheSeedAndClosesFromTheKeyboard()
    {
        QFETCH(int, key);
        ShownDialog d;
        QVERIFY(d.ready);
        QString text;
        bool boxHadFocus = false;
        bool closedByKey = false;
        // A zero timer fires only in an event loop. The checks after the F1 click rely on it
        // having fired while the box was open.
        QTimer::singleShot(0, &d.dialog, [&] {
            auto* box = d.dialog.findChild<QMessageBox*>();
            // Without a box, text and both flags stay empty or false, and the checks below fail.
            if (box == nullptr) {
                return;
            }
            text = box->text();
            // Polls until a widget in the box's window holds focus, so the key goes to the box.
            boxHadFocus = QTest::qWaitFor([box] {
                const QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && focus->window() == box;
            });
            if (boxHadFocus) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            }
            closedByKey = !box->isVisible();
            if (!closedByKey) {
                box->reject(); // let the test go on and fail below
            }
        });

        // End moves the slider to 200, which the command must then carry.
        QTest::keyClick(d.slider, Qt::Key_End);
        QTest::keyClick(d.slider, Qt::Key_F1);

        // The command renders the picture on the screen: its seed, size and
        // slider value.
        const QString seed = QString::number(d.view->Animator().Seed());
        const QSize size = d.view->PictureSize();
        // The frame count must be at least 1, without a leading zero.
        const QRegularExpression command(QStringLiteral("quillbrook-render --seed %1 --frames [1-9][0-9]* --size %2x%3 "
                                                        "--slider 200 --png plant.png")
                                             .arg(seed)
                                             .arg(size.width())
                                             .arg(size.height()));
        QVERIFY2(text.contains(QStringLiteral("seed ") + seed), qPrintable(text));
        QVERIFY2(text.contains(command), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1.0.0.1")));
        QVERIFY(boxHadFocus);
        QVERIFY(closedByKey);
        // When the box closes, focus returns to the slider.
        QTRY_COMPARE(QApplication::focusWidget(), d.slider);
        QCOMPARE(d.finished.count(), 0); // the key closed the box, not the window
    }
};

QUILLBROOK_QT_TEST(PlantDialogTest)
#include "PlantDialogTest.moc"
