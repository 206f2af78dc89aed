/*
 * Drives a ControlPanel created inside a bare host widget and checks its slider, label,
 * ValueReported signal, layout and accessible text. The Panel helper builds the panel, may record
 * its reports, and finds its slider and label with findChild. Expected label text comes from
 * FadeSlider::LabelFor, so the panel is held to the shared wording rule rather than to fixed
 * strings.
 */
#include <initializer_list>
#include <memory>

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QSlider>

#include "linux/window/ControlPanel.h"
#include "options/FadeSlider.h"
#include "tests/linux/QtTestMain.h"

namespace {

// What the label must read for the slider's position.
QString LabelFor(int value)
{
    return QString::fromStdString(FadeSlider::LabelFor(value));
}

// A panel created inside a host window, as the main window creates it, with
// its reports recorded from the start or not listened to at all.
struct Panel {
    explicit Panel(bool listened = true)
    {
        // The spy is attached before Create so the report made during creation is caught. With
        // listened false, reports stays null and Reported must not be called.
        if (listened) {
            reports = std::make_unique<QSignalSpy>(&panel, &ControlPanel::ValueReported);
        }
        panel.Create(&host);
        slider = panel.findChild<QSlider*>();
        label = panel.findChild<QLabel*>();
    }

    [[nodiscard]] QList<int> Reported() const
    {
        QList<int> values;
        // Each spy entry holds one emission's arguments, and the first argument is the reported
        // value.
        for (const QList<QVariant>& report : *reports) {
            values.append(report.first().toInt());
        }
        return values;
    }

    QWidget host;
    ControlPanel panel;
    std::unique_ptr<QSignalSpy> reports;
    QSlider* slider = nullptr;
    QLabel* label = nullptr;
};

} // namespace

class ControlPanelTest : public QObject {
    Q_OBJECT

private slots:
    void CreationReportsTheStartingValueOnce()
    {
        Panel p;
        // Creation reports the starting value 150 exactly once.
        QCOMPARE(p.Reported(), QList<int>{150});
        QCOMPARE(p.label->text(), LabelFor(150));
    }

    void KeysMoveTheSliderAsOnATrackbar_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // From these rows, arrows move by 5 and pages by 25 within 0 to 200. Right, Down and Page
        // Down raise the value, and 190 plus a page stops at 200.
        QTest::newRow("Right") << 150 << int(Qt::Key_Right) << 155;
        QTest::newRow("Down") << 150 << int(Qt::Key_Down) << 155;
        QTest::newRow("Left") << 150 << int(Qt::Key_Left) << 145;
        QTest::newRow("Up") << 150 << int(Qt::Key_Up) << 145;
        QTest::newRow("Page Down") << 150 << int(Qt::Key_PageDown) << 175;
        QTest::newRow("Page Up") << 150 << int(Qt::Key_PageUp) << 125;
        QTest::newRow("Home") << 150 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 150 << int(Qt::Key_End) << 200;
        QTest::newRow("Page Down near the top") << 190 << int(Qt::Key_PageDown) << 200;
        QTest::newRow("Page Up near the bottom") << 10 << int(Qt::Key_PageUp) << 0;
    }

    void KeysMoveTheSliderAsOnATrackbar()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        Panel p;
        p.slider->setValue(start);
        // Drops the creation report and whatever setValue reported, so only the key's report is
        // compared.
        p.reports->clear();

        QTest::keyClick(p.slider, Qt::Key(key));

        QCOMPARE(p.slider->value(), expected);
        QCOMPARE(p.Reported(), QList<int>{expected});
        QCOMPARE(p.label->text(), LabelFor(expected));
    }

    void PanelNobodyListensToStillUpdatesItsLabel()
    {
        // With nobody connected to ValueReported, the label must still follow the slider.
        Panel p(false);
        QCOMPARE(p.label->text(), LabelFor(150));
        QTest::keyClick(p.slider, Qt::Key_End);
        QCOMPARE(p.label->text(), LabelFor(200));
    }

    void StretchedPanelKeepsItsControlsInPlace()
    {
        // In DejaVu Sans 8 pt, the dialog font here, a dialog unit is 7/4
        // pixels across and 13/8 down, each position rounded to the nearest.
        Panel p;
        // 48 dialog units of 13/8 pixel give 78.
        QCOMPARE(p.panel.height(), 78);
        p.host.resize(1000, 300);
        // Stretched to 1000 wide at the host's bottom, as the dialog places it.
        p.panel.setGeometry(0, 300 - 78, 1000, 78);

        // Label at 7 units across (12.25 becomes 12) and 7 down (11.375 becomes 11), 171 units
        // wide (299). The width stays 299 however wide the panel gets. The slider's 22 and 19
        // units down give 36 and 31.
        QCOMPARE(p.label->geometry(), QRect(12, 11, 299, 13));
        QCOMPARE(p.slider->geometry(), QRect(12, 36, 299, 31));
    }

    void ScreenReadersHearTheSliderAsTheLabelReads()
    {
        Panel p;
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(p.slider);
        QVERIFY(slider != nullptr);
        // The accessible name stays fixed while the description carries the label's text.
        QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Trail length"));
        QCOMPARE(slider->text(QAccessible::Description), LabelFor(150));

        // End, then Page Up, then Home, so the description ends at the label for 0.
        for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home}) {
            QTest::keyClick(p.slider, key);
            QCOMPARE(slider->text(QAccessible::Description), p.label->text());
        }
        QCOMPARE(slider->text(QAccessible::Description), LabelFor(0));
    }
};

QUILLBROOK_QT_TEST(ControlPanelTest)
#include "ControlPanelTest.moc"
