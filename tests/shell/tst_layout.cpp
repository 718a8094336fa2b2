// Every button of the queue window and the script editor stands where the shared layout puts
// it, the layout the art generator cut the pictures for.
#include "editorlayout.h"
#include "queuelayout.h"
#include "rvedit.h"
#include "rvimagebutton.h"
#include "rvnamedimages.h"
#include "rvui.h"
#include "shellfixture.h"

#include "testenv.h"

#include <QListWidget>
#include <QTest>

using namespace ShellFixture;

namespace {

// The button that shows the named picture; null when none or more than one does.
RvImageButton *buttonShowing(QWidget *window, const QStringList &pictures)
{
    RvImageButton *found = nullptr;
    for (RvImageButton *button : window->findChildren<RvImageButton *>()) {
        for (const QString &name : pictures) {
            if (button->image().cacheKey() != findImage(name).cacheKey())
                continue;
            if (found)
                return nullptr;
            found = button;
        }
    }
    return found;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::clearSettings(); }
    void cleanup() { closeAll(); }

    void buttonGeometry_data();
    void buttonGeometry();
    void everyButtonHasAPlace();
};

void TestLayout::buttonGeometry_data()
{
    QTest::addColumn<QString>("window"); // "queue" or an editor's width
    QTest::addColumn<QStringList>("pictures"); // what the button may show
    QTest::addColumn<QRect>("geometry");

    for (const QueueLayout::Place &place : QueueLayout::places) {
        const QString name = QString::fromLatin1(place.name);
        // A mirror button shows one of two pictures, whichever tells its mode's state.
        const QStringList pictures =
                findImage(name).isNull()
                        ? QStringList{name + QLatin1String("_0"), name + QLatin1String("_1")}
                        : QStringList{name};
        QTest::addRow("queue %s", place.name) << "queue" << pictures << place.rect;
    }
    // The editor at its initial width and at an odd one, whose middle truncates.
    for (const int width : {600, 501}) {
        for (const EditorLayout::Button &button : EditorLayout::buttons) {
            const QString name = QString::fromLatin1(button.name);
            QTest::addRow("editor %d %s", width, button.name)
                    << QString::number(width) << QStringList{name}
                    << QRect(EditorLayout::position(button, width), findImage(name).size());
        }
    }
}

void TestLayout::buttonGeometry()
{
    QFETCH(QString, window);
    QFETCH(QStringList, pictures);
    QFETCH(QRect, geometry);
    for (const QString &name : pictures)
        QVERIFY2(!findImage(name).isNull(), qPrintable(name + " is not in the artwork"));

    if (window == QLatin1String("queue")) {
        RvUI *queueWindow = makeWindow();
        RvImageButton *button = buttonShowing(queueWindow, pictures);
        QVERIFY(button);
        QCOMPARE(button->geometry(), geometry);
        // The picture fills the button at 1:1.
        QCOMPARE(button->image().size(), geometry.size());
        return;
    }
    RvEdit editor{QString()};
    editor.resize(window.toInt(), 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTRY_COMPARE(editor.width(), window.toInt());
    RvImageButton *button = buttonShowing(&editor, pictures);
    QVERIFY(button);
    QCOMPARE(button->geometry(), geometry);
}

// No button stands outside the layout, and the queue list fills its well.
void TestLayout::everyButtonHasAPlace()
{
    RvUI *window = makeWindow();
    QCOMPARE(window->size(), QueueLayout::windowSize);
    QCOMPARE(window->queueListWidget()->geometry(), QueueLayout::list);
    QCOMPARE(window->findChildren<RvImageButton *>().size(), int(std::size(QueueLayout::places)));

    RvEdit editor{QString()};
    QCOMPARE(editor.findChildren<RvImageButton *>().size(), int(std::size(EditorLayout::buttons)));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
