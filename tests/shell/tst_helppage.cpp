// The user guide names every button as the button itself reads, so a reader can find it.
#include "editorlayout.h"
#include "queuelayout.h"

#include <QFile>
#include <QTest>

class TestHelpPage : public QObject
{
    Q_OBJECT

private slots:
    void namesEveryButton_data();
    void namesEveryButton();
};

void TestHelpPage::namesEveryButton_data()
{
    QTest::addColumn<QString>("label");
    // The words drawn on the pictures come from the layouts.
    for (const QueueLayout::Place &place : QueueLayout::places)
        QTest::addRow("queue %s", place.name) << QString::fromLatin1(place.label);
    for (const EditorLayout::Button &button : EditorLayout::buttons)
        QTest::addRow("editor %s", button.name) << QString::fromLatin1(button.label);
}

void TestHelpPage::namesEveryButton()
{
    QFETCH(QString, label);
    QFile page(QStringLiteral(VELORA_HELP_PAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString html = QString::fromUtf8(page.readAll());
    // In bold, as the page names every control, and exactly: case and all.
    const QString named = QLatin1String("<b>") + label.toHtmlEscaped() + QLatin1String("</b>");
    QVERIFY2(html.contains(named, Qt::CaseSensitive), qPrintable(named + " is not on the page"));
}

QTEST_GUILESS_MAIN(TestHelpPage)
#include "tst_helppage.moc"
