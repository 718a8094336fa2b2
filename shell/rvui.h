#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class QListWidget;
class RvImageButton;
class RvModeButton;
class RvViewer;

// The queue window: the script queue with its list and the 26 tool buttons that edit it,
// start prompting and change the prompting appearance. Its constructor brings the program
// up: the splash window, the one prompting view and, until it is accepted, the agreement.
class RvUI : public QWidget
{
    Q_OBJECT

public:
    RvUI();
    ~RvUI() override;

    RvViewer *promptingView() const { return viewer.get(); }
    const QStringList &queue() const { return queuePaths; }
    QListWidget *queueListWidget() const { return queueList; }

public slots:
    void licenseClicked(bool accepted);
    void startPrompting();
    void h0v0Mirror();
    void h1v0Mirror();
    void h1v1Mirror();
    void h0v1Mirror();
    void fontSet();
    void fontColor();
    void bgColor();
    void cueColor();
    void getHelp();
    void showAbout();
    void gotoWebPage();
    void luAdd(QString path = QString());
    void luPaste();
    void luRemove();
    void luCut();
    void luMoveUp();
    void luMoveTop();
    void luMoveDown();
    void luMoveBottom();
    void luLoad(QString path = QString());
    void luSave();
    void luEdit();
    void luNewScript();
    void showPreferences();
    void checkPreferences();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RvImageButton *addButton(const char *image, const QString &toolTip);
    void refreshQueueList();
    void refreshMirrorButtons();
    void openEditor(const QString &path);
    void replaceQueue(const QStringList &paths, int select);
    void addFromDialog();
    void loadFromDialog();

    std::unique_ptr<RvViewer> viewer;
    RvModeButton *h0v0Button;
    RvModeButton *h1v0Button;
    RvModeButton *h1v1Button;
    RvModeButton *h0v1Button;
    RvImageButton *fontColorButton;
    RvImageButton *bgColorButton;
    RvImageButton *cueColorButton;
    QStringList queuePaths;
    QListWidget *queueList;
};
