#pragma once

#include <QPlainTextEdit>

// The editor's plain-text area. It hands back exactly the text it was given, less the
// carriage returns that end a line (see withoutLineEndReturns): a carriage return inside a
// line is kept (shown as a visible symbol) and non-breaking spaces and line separators are not
// converted, so that a script survives being opened, marked and saved.
class RvScriptArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    // How a carriage return kept inside a line is shown: a return arrow.
    static constexpr char16_t carriageReturnSymbol = 0x21B5;

    explicit RvScriptArea(QWidget *parent = nullptr);

    // Replaces the whole text; the undo history is emptied and the modified flag cleared.
    void setScriptText(const QString &text);
    QString scriptText() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void untagInsertion();
};
