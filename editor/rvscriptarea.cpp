#include "rvscriptarea.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document turns every carriage return into a paragraph break, so one kept inside a
// line is stored as this symbol, tagged so that a symbol typed by the user stays as it is.
constexpr char16_t carriageReturnSymbol = 0x240D;
constexpr int carriageReturnProperty = QTextFormat::UserProperty + 1;

} // namespace

RvScriptArea::RvScriptArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void RvScriptArea::untagInsertion()
{
    // Text inserted just after a kept carriage return would take over its tag.
    const QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection() || !format.hasProperty(carriageReturnProperty))
        return;
    format.clearProperty(carriageReturnProperty);
    setCurrentCharFormat(format);
}

void RvScriptArea::keyPressEvent(QKeyEvent *event)
{
    untagInsertion();
    QPlainTextEdit::keyPressEvent(event);
}

void RvScriptArea::inputMethodEvent(QInputMethodEvent *event)
{
    untagInsertion();
    QPlainTextEdit::inputMethodEvent(event);
}

void RvScriptArea::insertFromMimeData(const QMimeData *source)
{
    untagInsertion();
    QPlainTextEdit::insertFromMimeData(source);
}

QString RvScriptArea::settled(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && (i + 1 == size || text.at(i + 1) == u'\n'))
            continue;
        out.append(c);
    }
    return out;
}

void RvScriptArea::setScriptText(const QString &text)
{
    QString shown = settled(text);
    QList<qsizetype> returns;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == u'\r') {
            returns.append(i);
            shown[i] = QChar(carriageReturnSymbol);
        }
    }

    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    setPlainText(shown);
    if (!returns.isEmpty()) {
        // Every line feed becomes one paragraph break, so positions match string indices.
        QTextCharFormat tag;
        tag.setProperty(carriageReturnProperty, true);
        QTextCursor cursor(doc);
        for (const qsizetype pos : std::as_const(returns)) {
            cursor.setPosition(int(pos));
            cursor.setPosition(int(pos) + 1, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(tag);
        }
    }
    // Re-enabling starts a fresh, empty history.
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

QString RvScriptArea::scriptText() const
{
    const QTextDocument *doc = document();
    // The raw text keeps non-breaking spaces and line separators, which toPlainText() would
    // convert; its only paragraph marks are the breaks between lines.
    QString text = doc->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    if (!text.contains(QChar(carriageReturnSymbol)))
        return text;
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar(carriageReturnSymbol))
            continue;
        cursor.setPosition(int(i) + 1); // the format of the character before the cursor
        if (cursor.charFormat().boolProperty(carriageReturnProperty))
            text[i] = u'\r';
    }
    return text;
}

QMimeData *RvScriptArea::createMimeDataFromSelection() const
{
    // Plain text exactly as it will be saved, not the document's converted fragment.
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(scriptText().mid(cursor.selectionStart(),
                                   cursor.selectionEnd() - cursor.selectionStart()));
    return data;
}
