#include "presentation/TextView.h"

#include "platform/UnbrokenRuns.h"

#include <QKeyEvent>
#include <QTextDocument>

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // A read-only box still shows its caret, which the links are found by.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_settingContent)
            return;
        m_showsContent = false;
        m_commands.clear();
    });
}

void TextView::SetContent(const QString& text, Miscelleanous::TextCommands commands) {
    m_text = text;
    m_commands = std::move(commands);
    // A position of the text shown is told as the position of the text given.
    m_leftOut.clear();
    if (isReadOnly())
        UnbrokenRuns::WithinClusterBound(text, &m_leftOut);
    m_settingContent = true;
    SetPlainTextWithinBounds(this, text);
    m_settingContent = false;
    m_showsContent = true;
}

QString TextView::Text() const {
    if (m_showsContent)
        return m_text;
    QString edited = document()->toRawText();
    return edited.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    const qsizetype position = textCursor().selectionStart();
    emit MouseUp(qint32(m_showsContent ? UnbrokenRuns::GivenPosition(position, m_leftOut) : position),
                 m_commands);
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void TextView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_enterStartsNewLine) {
        if (event->modifiers() & Qt::ControlModifier) {
            if (!isReadOnly())
                insertPlainText(QStringLiteral("\n"));
            event->accept();
        } else {
            // Left to the window, which presses its default button.
            event->ignore();
        }
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
