#pragma once

#include "platform/UnbrokenRuns.h"
#include "presentation/ActionLinks.h"

#include <QList>
#include <QPlainTextEdit>
#include <QString>

#include <functional>

// The text box of the question and answer views and of the content viewer: plain text with a
// caret, read-only unless made editable. It keeps the table of action ranges built with its
// text; a mouse release reports the caret position (the start of the selection) with that
// table. Positions are those of the text as given, provided every line break is a single
// character (renderers write CR): Qt counts a CR LF pair as one break, which would shift every
// later position by one. What the view leaves out of an over-long cluster it counts back in; a
// click on the note that stands for the part of a long text left out is at no position (-1).
class TextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextView(QWidget* parent = nullptr);

    // A text of the view with its action ranges.
    struct Content {
        QString Text;
        Miscelleanous::TextCommands Commands;
    };

    // Shows `text` and takes `commands` as the view's action ranges. Text given any other way
    // (typed, or set on the box directly) has no action ranges. `whole` renders the same text with
    // every field whole, as the content viewer shows the view; without it the view's own text is
    // whole.
    void SetContent(const QString& text, Miscelleanous::TextCommands commands = {},
                    std::function<Content()> whole = {});
    // The text as given, or as it stands after any other change (line breaks as LF).
    QString Text() const;
    const Miscelleanous::TextCommands& Commands() const { return m_commands; }
    // What the view stands for, every field whole, with its action ranges.
    Content Whole() const;

    // Whether the Enter key starts a new line; when it does not, Enter goes to the window (its
    // default button) and Ctrl+Enter breaks the line of an editable view.
    void SetEnterKeyBehavior(bool newLine) { m_enterStartsNewLine = newLine; }

signals:
    void MouseUp(qint32 selectionStart, const Miscelleanous::TextCommands& commands);
    void DoubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    Miscelleanous::TextCommands m_commands;
    std::function<Content()> m_whole;
    // The document shows `m_text` as SetContent gave it.
    bool m_showsContent = true;
    // What the document leaves out of `m_text`: of its clusters, and all past its first
    // `m_shownLength` characters, where a note stands for the rest.
    QList<UnbrokenRuns::LeftOut> m_leftOut;
    qsizetype m_shownLength = 0;
    bool m_settingContent = false;
    bool m_enterStartsNewLine = false;
};
