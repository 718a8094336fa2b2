#include "rvscriptarea.h"

#include "rvlineends.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The document turns every carriage return into a paragraph break, so one kept inside a
// line is stored as carriageReturnSymbol, tagged so that a symbol typed by the user stays
// as it is.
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

void RvScriptArea::setScriptText(const QString &text)
{
    const QString kept = withoutLineEndReturns(text);
    QTextDocument *doc = document();
    doc->setUndoRedoEnabled(false);
    if (!kept.contains(u'\r')) {
        setPlainText(kept);
    } else {
        setPlainText(QString());
        QTextCharFormat tagged = textCursor().charFormat();
        const QTextCharFormat plain = tagged;
        tagged.setProperty(carriageReturnProperty, true);
        const QString symbol = QChar(carriageReturnSymbol);
        // One edit block, so the text is laid out once and not after every return.
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        qsizetype start = 0;
        for (qsizetype cr = kept.indexOf(u'\r'); cr >= 0; cr = kept.indexOf(u'\r', start)) {
            cursor.insertText(kept.mid(start, cr - start), plain);
            cursor.insertText(symbol, tagged);
            start = cr + 1;
        }
        cursor.insertText(kept.mid(start), plain);
        cursor.endEditBlock();
        moveCursor(QTextCursor::Start);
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
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().boolProperty(carriageReturnProperty))
                continue;
            const int end = fragment.position() + fragment.length();
            for (int pos = fragment.position(); pos < end; ++pos) {
                if (text.at(pos) == QChar(carriageReturnSymbol))
                    text[pos] = u'\r';
            }
        }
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
