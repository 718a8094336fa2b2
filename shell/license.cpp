/*
 * Builds a dialog with a heading, a scrollable text from the compiled-in data and two answer
 * buttons. Both slots report through the Response signal and then close the dialog; nothing is
 * stored here. Layouts arrange the widgets inside vboxMain, whose own size follows the dialog
 * through resizeEvent.
 */
#include "license.h"

#include "rvnamedimages.h"

#include <QBoxLayout>
#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBrowser>

License::License(QWidget *parent, const char *name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(QString());

    // The column is not the dialog's layout: resizeEvent sizes it, 6 pixels short of the
    // dialog at the right and bottom.
    vboxMain = new QWidget(this);
    vboxMain->setObjectName(QStringLiteral("vboxMain"));
    auto *column = new QVBoxLayout(vboxMain);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);

    labelHeading = new QLabel(tr("IMPORTANT - READ CAREFULLY: "), vboxMain);
    QFont headingFont = labelHeading->font();
    headingFont.setBold(true);
    labelHeading->setFont(headingFont);
    column->addWidget(labelHeading);

    hboxText = new QWidget(vboxMain);
    hboxText->setObjectName(QStringLiteral("hboxText"));
    auto *textRow = new QHBoxLayout(hboxText);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(0);
    // The text row alone has a stretch factor, so it takes the extra height when the dialog grows.
    column->addWidget(hboxText, 100);

    browser = new QTextBrowser(hboxText);
    browser->setObjectName(QStringLiteral("browser"));
    textRow->addWidget(browser);
    // Plain-ASCII HTML, shown as rich text.
    browser->setText(QString::fromLatin1(findData(QStringLiteral("license.html"))));

    hboxButtons = new QWidget(vboxMain);
    hboxButtons->setObjectName(QStringLiteral("hboxButtons"));
    auto *buttonRow = new QHBoxLayout(hboxButtons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    column->addWidget(hboxButtons);

    labelSpacerLeft = new QLabel(hboxButtons);
    labelSpacerLeft->setObjectName(QStringLiteral("labelSpacerLeft"));
    buttonAccept = new QPushButton(tr("Accept"), hboxButtons);
    buttonDecline = new QPushButton(tr("Decline"), hboxButtons);
    // The empty label takes the spare width and so pushes both buttons to the right.
    buttonRow->addWidget(labelSpacerLeft, 100);
    buttonRow->addWidget(buttonAccept);
    buttonRow->addWidget(buttonDecline);

    connect(buttonAccept, &QPushButton::clicked, this, &License::slotAccept);
    connect(buttonDecline, &QPushButton::clicked, this, &License::slotDecline);

    resize(400, 400);
}

License::~License() = default;

void License::slotAccept()
{
    // The signal goes out before close(), so directly connected slots run while the dialog is
    // still open.
    emit Response(true);
    close();
}

void License::slotDecline()
{
    emit Response(false);
    close();
}

void License::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The constructor creates vboxMain before it calls resize(), so the pointer is set by the time
    // a resize event arrives. At 400 by 400 the column gets 394 by 394.
    vboxMain->resize(width() - 6, height() - 6);
    update();
}
