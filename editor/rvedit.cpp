#include "rvedit.h"

#include "artpalette.h"
#include "editorlayout.h"
#include "rvcuemarks.h"
#include "rvimagebutton.h"
#include "rvlinefile.h"
#include "rvnamedimages.h"
#include "rvscriptarea.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace {

// The artwork's dark console colours, as in the queue window, so that the button strip is
// part of the window and the script reads light on dark like the queue list.
QPalette editorPalette()
{
    QPalette pal(Art::Palette::faceBottom, Art::Palette::deep); // button, window
    pal.setColor(QPalette::WindowText, Art::Palette::text);
    pal.setColor(QPalette::ButtonText, Art::Palette::text);
    Art::Palette::setWellColors(pal);
    return pal;
}

} // namespace

RvEdit::RvEdit(QString path)
    : QWidget(nullptr)
{
    move(20, 20);
    resize(600, 400);
    setFont(QFont(QStringLiteral("Helvetica"), 12, QFont::Normal, false));
    setMinimumSize(500, 200);
    setPalette(editorPalette());
    // Editors stay alive hidden; an open one must not keep the program running once the
    // queue window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    textEdit = new RvScriptArea(this);
    if (!path.isEmpty()) {
        // A file that cannot be read leaves a new, empty script on that path.
        QByteArray bytes;
        if (readScriptBytes(path, &bytes))
            textEdit->setScriptText(decodeScriptText(bytes));
        else if (QFileInfo::exists(path))
            unreadablePath = path;
        fileName = path;
    } else {
        fileName = scratchScriptPath();
    }
    updateCaption();

    textEdit->move(0, EditorLayout::textTop);
    textEdit->resize(width() - textEdit->x(), height() - textEdit->y());
    textEdit->show();
    textEdit->document()->setModified(false);

    saveButton = makeButton("e_save", tr("Save changes to the current file"));
    connect(saveButton, &QToolButton::clicked, this, &RvEdit::saveFile);
    saveAsButton = makeButton("e_save_as", tr("Save this text to a different file"));
    connect(saveAsButton, &QToolButton::clicked, this, [this] { saveFileAs(); });
    undoButton = makeButton("e_undo", tr("Undo the last text change"));
    connect(undoButton, &QToolButton::clicked, this, &RvEdit::undoText);
    addCueButton =
            makeButton("e_add_cue", tr("Add a cue-point to the beginning of every sentence"));
    connect(addCueButton, &QToolButton::clicked, this, &RvEdit::addCuePoints);
    noCueButton = makeButton("e_no_cue", tr("Remove all cue-points from this document"));
    connect(noCueButton, &QToolButton::clicked, this, &RvEdit::removeCuePoints);
    closeButton = makeButton("e_close", tr("Close the script-editor"));
    connect(closeButton, &QToolButton::clicked, this, &RvEdit::closeWindow);
    copyButton = makeButton("e_copy", tr("Copy the selected text to the clipboard"));
    connect(copyButton, &QToolButton::clicked, this, &RvEdit::copyText);
    pasteButton = makeButton("e_paste", tr("Paste text from the clipboard"));
    connect(pasteButton, &QToolButton::clicked, this, &RvEdit::pasteText);
    cutButton = makeButton("e_cut", tr("Cut the selected text"));
    connect(cutButton, &QToolButton::clicked, this, &RvEdit::cutText);
    selectButton = makeButton("e_select", tr("Select the entire document"));
    connect(selectButton, &QToolButton::clicked, this, &RvEdit::selectAllText);
}

RvImageButton *RvEdit::makeButton(const char *image, const QString &toolTip)
{
    auto *button = new RvImageButton(findImage(QLatin1String(image)), this);
    button->setToolTip(toolTip);
    m_placedButtons.append({button, &EditorLayout::button(image)});
    return button;
}

void RvEdit::updateCaption()
{
    // A literal "[*]" in a path would otherwise be taken for the modified-state placeholder.
    setWindowTitle(QString(fileName).replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

void RvEdit::showInfo(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, this);
    box.exec();
}

void RvEdit::saveFile()
{
    // The scratch script is what the next Paste replaces: text written here is kept under a
    // name of its own instead.
    if (isScratchScript(fileName)) {
        saveFileAs();
        return;
    }
    writeFile();
}

void RvEdit::saveFileAs(QString path)
{
    if (path.isEmpty()) {
        // From the scratch script, the dialog starts in its folder with no name filled in,
        // so that accepting it at once does not pick the scratch script again.
        const QFileInfo current(fileName);
        const QString start =
                isScratchScript(fileName) ? current.absolutePath() : current.absoluteFilePath();
        path = QFileDialog::getSaveFileName(this, QString(), start,
                                            tr("Scripts (*.txt);;All Files (*.*)"));
        if (path.isEmpty())
            return;
    }
    if (!path.contains(u'.'))
        path += QLatin1String(".txt");
    fileName = path;
    writeFile();
}

void RvEdit::writeFile()
{
    // A file that exists but could not be read is not shown here, so saving over it would
    // destroy it unseen; it takes Save As to another name. Every other save goes through a
    // temporary file that replaces the old one only when complete; where none can be made,
    // the save fails and the text stays here for Save As elsewhere.
    const bool overUnread =
            !unreadablePath.isEmpty() && fileName == unreadablePath && QFileInfo::exists(fileName);
    if (!overUnread && writeTextFile(fileName, textEdit->scriptText().toUtf8())) {
        textEdit->document()->setModified(false);
        showInfo(tr("Saved changes to: ") + fileName);
        emit fileSaved(fileName);
    } else {
        showInfo(tr("Error: Could not save changes"));
    }
    updateCaption();
}

void RvEdit::closeWindow()
{
    if (textEdit->document()->isModified() && !confirmAbandon())
        return;
    m_abandonConfirmed = true;
    close();
    m_abandonConfirmed = false;
}

bool RvEdit::confirmAbandon()
{
    QMessageBox box(QMessageBox::Question, tr("Close without saving changes?"),
                    tr("You have altered this file since saving.\nClosing now will abandon "
                       "all changes.\n\nClose without saving changes?"),
                    QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("&No"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void RvEdit::closeEvent(QCloseEvent *event)
{
    // The window's own close control asks as well: a closed editor is never shown again, so
    // closing it without the question would silently lose the edits.
    if (!m_abandonConfirmed && textEdit->document()->isModified() && !confirmAbandon()) {
        event->ignore();
        return;
    }
    event->accept();
}

void RvEdit::addCuePoints()
{
    textEdit->setScriptText(withCueMarks(textEdit->scriptText()));
}

void RvEdit::removeCuePoints()
{
    textEdit->setScriptText(withoutCueMarks(textEdit->scriptText()));
}

void RvEdit::cutText()
{
    textEdit->cut();
}

void RvEdit::copyText()
{
    textEdit->copy();
}

void RvEdit::pasteText()
{
    textEdit->paste();
}

void RvEdit::selectAllText()
{
    textEdit->selectAll();
}

void RvEdit::undoText()
{
    textEdit->undo();
}

void RvEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(EditorLayout::stripX(width()), 0, findImage(QStringLiteral("e_bg")));
}

void RvEdit::resizeEvent(QResizeEvent *)
{
    if (!textEdit)
        return; // not built yet
    textEdit->resize(width() - textEdit->x(), height() - textEdit->y());
    for (const PlacedButton &placed : std::as_const(m_placedButtons))
        placed.button->move(EditorLayout::position(*placed.place, width()));
}
