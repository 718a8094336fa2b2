/*
 * Checks where the view places its row of buttons when the prompting width is odd and halving it
 * has to round down. A data row names a button by its tooltip, and buttonRow searches a new view's
 * children for it and compares its position.
 */
#include "rvimagebutton.h"
#include "rvtextmapper.h"
#include "rvviewer.h"
#include "testenv.h"

#include <QtTest>

// Runs on a 1279 x 1024 desktop: an odd prompting width of 1281.
class TestViewerWide : public QObject
{
    Q_OBJECT

private slots:
    void buttonRow_data();
    void buttonRow();
};

void TestViewerWide::buttonRow_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("x");

    // The menu button at 1281 / 2 - 44 / 2 = 640 - 22, the others side by side around it.
    QTest::newRow("previous") << "Open the previous script in the queue" << 455;
    // The widths add up from left to right: 455 + 89 = 544, 544 + 74 = 618, 618 + 44 = 662, 662 +
    // 76 = 738.
    QTest::newRow("top") << "Go to the top of this script" << 544;
    QTest::newRow("menu") << "Stop prompting and return to menu" << 618;
    QTest::newRow("bottom") << "Go to the bottom of this script" << 662;
    QTest::newRow("next") << "Open the next script in the queue" << 738;
}

void TestViewerWide::buttonRow()
{
    QFETCH(QString, tip);
    QFETCH(int, x);

    TestEnv::clearSettings();
    RvViewer view;
    view.hide();
    // Both sides are 2 larger than the desktop: 1279 + 2 and 1024 + 2.
    QCOMPARE(view.promptWidth(), 1281);
    QCOMPARE(view.promptHeight(), 1026);
    QCOMPARE(view.mapper->screenWidth, 1281);

    RvImageButton *button = nullptr;
    for (RvImageButton *candidate : view.findChildren<RvImageButton *>()) {
        if (candidate->toolTip() == tip)
            button = candidate;
    }
    QVERIFY(button);
    QCOMPARE(button->x(), x);
    QCOMPARE(button->y(), 1026 - 52);
}

QTEST_MAIN(TestViewerWide)
#include "tst_viewer_wide.moc"
