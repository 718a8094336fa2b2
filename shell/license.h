#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QResizeEvent;
class QTextBrowser;

// The user-agreement dialog. It only asks: Response(bool) says which button was pressed (true
// for "Accept"), and the caller records the answer. Closing it any other way says nothing.
class License : public QDialog
{
    Q_OBJECT

public:
    explicit License(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags f = {});
    ~License() override;

signals:
    void Response(bool accepted);

public slots:
    void slotAccept();
    void slotDecline();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *vboxMain;
    QLabel *labelHeading;
    QWidget *hboxText;
    QTextBrowser *browser;
    QWidget *hboxButtons;
    QLabel *labelSpacerLeft;
    QPushButton *buttonAccept;
    QPushButton *buttonDecline;
};
