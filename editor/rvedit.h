#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace EditorLayout {
struct Button;
}
class RvImageButton;
class RvScriptArea;

// The script editor: one script in a plain-text area under a bar of picture buttons. Every
// successful save is announced with fileSaved(), so that the queue window can add the script.
class RvEdit : public QWidget
{
    Q_OBJECT

public:
    // An empty path opens a new script on the scratch script's path; its first Save asks for a
    // name. The window is not shown.
    explicit RvEdit(QString path);

signals:
    void fileSaved(QString path);

public slots:
    void saveFile();
    void saveFileAs(QString path = QString());
    void closeWindow();
    void addCuePoints();
    void removeCuePoints();
    void cutText();
    void copyText();
    void pasteText();
    void selectAllText();
    void undoText();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RvImageButton *makeButton(const char *image, const QString &toolTip);
    void showInfo(const QString &text);
    void writeFile();
    bool confirmAbandon();
    void updateCaption();

    QString fileName;
    QString unreadablePath; // opened on a file that exists but could not be read
    bool m_abandonConfirmed = false;
    RvScriptArea *textEdit = nullptr;
    RvImageButton *saveButton = nullptr;
    RvImageButton *saveAsButton = nullptr;
    RvImageButton *closeButton = nullptr;
    RvImageButton *addCueButton = nullptr;
    RvImageButton *noCueButton = nullptr;
    RvImageButton *cutButton = nullptr;
    RvImageButton *copyButton = nullptr;
    RvImageButton *pasteButton = nullptr;
    RvImageButton *selectButton = nullptr;
    RvImageButton *undoButton = nullptr;

    // Every button with its place in the bar, which follows the window's width.
    struct PlacedButton
    {
        RvImageButton *button;
        const EditorLayout::Button *place;
    };
    QList<PlacedButton> m_placedButtons;
};
