#include "presentation/TextView.h"

#include "platform/UnbrokenRuns.h"

#include <QKeyEvent>
#include <QTextDocument>

#include <utility>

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
        m_whole = {};
    });
}

void TextView::SetContent(const QString& text, Miscelleanous::TextCommands commands,
                          std::function<Content()> whole) {
    m_text = text;
    m_commands = std::move(commands);
    m_whole = std::move(whole);
    // A position of the text shown is told as the position of the text given.
    m_leftOut.clear();
    m_shownLength = text.size();
    if (isReadOnly()) {
        m_shownLength = ShownText::ShownLength(text);
        UnbrokenRuns::WithinClusterBound(text.left(m_shownLength), &m_leftOut);
    }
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

TextView::Content TextView::Whole() const {
    if (m_showsContent && m_whole)
        return m_whole();
    return {Text(), m_commands};
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    qsizetype position = textCursor().selectionStart();
    if (m_showsContent) {
        position = UnbrokenRuns::GivenPosition(position, m_leftOut);
        // The note that stands for the part left out stands for no position of the text given:
        // its links are not shown.
        if (m_shownLength < m_text.size() && position >= m_shownLength)
            position = -1;
    }
    emit MouseUp(qint32(position), m_commands);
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
