#include "license.h"

#include "modaldriver.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

namespace {

QPushButton *button(License &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class tst_License : public QObject
{
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void contents();
    void geometry_data();
    void geometry();
};

void tst_License::answer_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("responses");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Accept") << QStringLiteral("Accept") << 1 << true;
    QTest::newRow("Decline") << QStringLiteral("Decline") << 1 << false;
    QTest::newRow("close box") << QStringLiteral("close") << 0 << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << 0 << false;
}

// Run modally as the main window does; each way out ends the run, and only the two buttons
// answer, each exactly once.
void tst_License::answer()
{
    QFETCH(QString, how);
    QFETCH(int, responses);
    QFETCH(bool, accepted);

    QWidget owner;
    License dialog(&owner, "", true);
    QSignalSpy spy(&dialog, &License::Response);

    // A dialog the answer leaves open is dismissed and reported, so the test cannot hang.
    ModalDriver modals;
    modals.expect([&](QWidget *modal) {
        QVERIFY(modal == &dialog);
        if (how == QLatin1String("close"))
            dialog.close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(button(dialog, how), Qt::LeftButton);
    });
    dialog.exec();

    QCOMPARE(modals.pending(), 0);
    QVERIFY2(modals.unexpected().isEmpty(), qPrintable(modals.unexpected().join(u", ")));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(spy.count(), responses);
    if (responses)
        QCOMPARE(spy.at(0).at(0).toBool(), accepted);
}

void tst_License::contents()
{
    License dialog;
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.windowTitle().isEmpty());

    auto *browser = dialog.findChild<QTextBrowser *>(QStringLiteral("browser"));
    QVERIFY(browser);
    // Shown as rich text: the markup is rendered, not printed.
    const QString text = browser->toPlainText();
    QVERIFY(text.contains(QLatin1String("Velora")));
    QVERIFY(!text.contains(QLatin1String("<html>")));
    QVERIFY(!text.contains(QLatin1String("<p>")));

    bool heading = false;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        heading |= label->text() == QLatin1String("IMPORTANT - READ CAREFULLY: ");
    QVERIFY(heading);
    QVERIFY(button(dialog, QStringLiteral("Accept")));
    QVERIFY(button(dialog, QStringLiteral("Decline")));
}

void tst_License::geometry_data()
{
    QTest::addColumn<QSize>("dialogSize");
    QTest::newRow("initial 400x400") << QSize();
    QTest::newRow("600x500") << QSize(600, 500);
    QTest::newRow("300x250") << QSize(300, 250);
}

// The column follows the dialog 6 pixels short; inside it the heading and the button row keep
// their natural heights, the browser takes the rest and the buttons sit at the right.
void tst_License::geometry()
{
    QFETCH(QSize, dialogSize);

    License dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (dialogSize.isValid())
        dialog.resize(dialogSize);
    else
        dialogSize = QSize(400, 400);
    QCOMPARE(dialog.size(), dialogSize);

    auto *column = dialog.findChild<QWidget *>(QStringLiteral("vboxMain"));
    auto *textBox = dialog.findChild<QWidget *>(QStringLiteral("hboxText"));
    auto *buttonBox = dialog.findChild<QWidget *>(QStringLiteral("hboxButtons"));
    auto *spacer = dialog.findChild<QLabel *>(QStringLiteral("labelSpacerLeft"));
    QLabel *heading = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->parentWidget() == column)
            heading = label;
    }
    QPushButton *accept = button(dialog, QStringLiteral("Accept"));
    QPushButton *decline = button(dialog, QStringLiteral("Decline"));
    QVERIFY(column && textBox && buttonBox && spacer && heading && accept && decline);

    QCOMPARE(column->geometry(), QRect(QPoint(0, 0), dialogSize - QSize(6, 6)));
    QTRY_COMPARE(buttonBox->geometry().bottom(), column->height() - 7);

    QCOMPARE(heading->geometry().top(), 6);
    QCOMPARE(heading->height(), heading->sizeHint().height());
    QCOMPARE(textBox->geometry().top(), heading->geometry().bottom() + 7);
    QCOMPARE(buttonBox->geometry().top(), textBox->geometry().bottom() + 7);
    QCOMPARE(buttonBox->height(), buttonBox->sizeHint().height());
    QCOMPARE(textBox->width(), column->width() - 12);

    // Buttons at the right end, Accept left of Decline, the spacer taking the free width.
    QCOMPARE(decline->geometry().right(), buttonBox->width() - 1);
    QCOMPARE(accept->geometry().right() + 1, decline->geometry().left());
    QCOMPARE(spacer->geometry().left(), 0);
    QCOMPARE(spacer->geometry().right() + 1, accept->geometry().left());
}

QTEST_MAIN(tst_License)
#include "tst_license.moc"
