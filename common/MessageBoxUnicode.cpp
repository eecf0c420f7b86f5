#include "common/MessageBoxUnicode.h"

#include "common/Unattended.h"
#include "common/Window.h"
#include "platform/UnbrokenRuns.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace MessageBoxUnicode {

namespace {

qint16 messageAnswer = 0;

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonAnswer> buttonsOf(int style) {
    switch (style & 0xF) {
    case OKCancel:
        return {{QMessageBox::Ok, IdOK}, {QMessageBox::Cancel, IdCancel}};
    case AbortRetryIgnore:
        return {
            {QMessageBox::Abort, IdAbort}, {QMessageBox::Retry, IdRetry}, {QMessageBox::Ignore, IdIgnore}};
    case YesNoCancel:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
    case YesNo:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
    case RetryCancel:
        return {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
    default:
        return {{QMessageBox::Ok, IdOK}};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0xF0) {
    case Critical:
        return QMessageBox::Critical;
    case Question:
        return QMessageBox::Question;
    case Exclamation:
        return QMessageBox::Warning;
    case Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A message's text as it scrolls: a text box that keeps its text off the scroll bar.
class MessageText : public QPlainTextEdit {
public:
    explicit MessageText(QWidget* parent) : QPlainTextEdit(parent) {
        setViewportMargins(0, 0, qMax(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 6), 0);
    }
};

// A message box that keeps to the screen it is on. Qt fits the box to its whole text, whatever
// its length: a long report would reach below the screen with its buttons. Such a text scrolls
// inside a box as tall as the screen allows, so that the buttons stay in reach and nothing of
// the text is lost.
class ScreenBoundBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // Qt sizes the box to its text here, before the window is on the screen: it is placed once
        // it has its size.
        QMessageBox::showEvent(event);
        fitToScreen();
        Window::PlaceOnScreen(this);
    }

    bool event(QEvent* event) override {
        // Once the text scrolls the box keeps the size given below: Qt would size it to the whole
        // text again at every layout request.
        if (m_scrolls && event->type() == QEvent::LayoutRequest)
            return QDialog::event(event);
        const bool handled = QMessageBox::event(event);
        // The window manager's frame around the box is known once the box is on the screen.
        if (event->type() == QEvent::WindowActivate)
            fitToScreen();
        return handled;
    }

private:
    void fitToScreen() {
        if (screen() == nullptr)
            return;
        const QRect available = screen()->availableGeometry();
        // The window manager's frame: before the box is on the screen only the owner's is known,
        // which is the same.
        QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        if (frame.isNull() && parentWidget() != nullptr &&
            parentWidget()->window()->windowHandle() != nullptr)
            frame = parentWidget()->window()->windowHandle()->frameMargins();
        const int maxHeight = available.height() - frame.top() - frame.bottom();
        const int maxWidth = available.width() - frame.left() - frame.right();
        const bool tooTall = height() > maxHeight;
        if (m_scrolls && !tooTall)
            return;

        int boxWidth = width();
        int boxHeight = maxHeight;
        if (!m_scrolls) {
            auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            auto* grid = qobject_cast<QGridLayout*>(layout());
            if (label == nullptr || grid == nullptr)
                return;
            // The controls as they stand at the size Qt has just given the box.
            grid->setGeometry(rect());
            // A label breaks no word: one wider than the box (an address, a path, a word of absurd
            // length) would run on past its edge, where nothing scrolls to it.
            const bool wordCut = label->wordWrap() && label->minimumSizeHint().width() > label->width();
            if (!tooTall && !wordCut)
                return;
            // The text goes into a text box in the label's place, which breaks such a word where its
            // line is full; a text taller than the screen scrolls in it.
            auto* text = new MessageText(this);
            text->setObjectName(QStringLiteral("TextBox_Message"));
            text->setReadOnly(true);
            text->setTextInteractionFlags(label->textInteractionFlags());
            text->setFrameShape(QFrame::NoFrame);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            text->setFocusPolicy(Qt::NoFocus);
            text->viewport()->setAutoFillBackground(false);
            text->document()->setDocumentMargin(0);
            // Prompts carry service replies, scraped pages and other members' texts.
            SetPlainTextWithinBounds(text, label->text());
            const QRect place = label->geometry();
            delete grid->replaceWidget(label, text);
            label->hide();
            // The text keeps its width beside the scroll bar where the screen has room; else it
            // wraps a little narrower.
            boxWidth = qMin(boxWidth + text->verticalScrollBar()->sizeHint().width(), maxWidth);
            if (!tooTall) {
                // The box as tall as its text needs in the label's place, widened as the box is,
                // within the screen: the text laid out as the text box lays it out, and a pixel more
                // for the rounding of its lines.
                text->setGeometry(QRect(place.topLeft(), place.size() + QSize(boxWidth - width(), 0)));
                QResizeEvent resized(text->size(), QSize());
                QCoreApplication::sendEvent(text, &resized);
                QTextOption option;
                option.setWrapMode(text->wordWrapMode());
                qreal textHeight = 0;
                for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
                    QTextLayout lines(block.text(), text->font());
                    lines.setTextOption(option);
                    lines.beginLayout();
                    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
                        line.setLeadingIncluded(true);
                        line.setLineWidth(text->viewport()->width());
                        textHeight += line.height();
                    }
                    lines.endLayout();
                }
                boxHeight = qMin(maxHeight, height() + qCeil(textHeight) + 1 - text->viewport()->height());
            }
            m_scrolls = true;
        }
        setFixedSize(boxWidth, boxHeight);
        Window::PlaceOnScreen(this);
    }

    bool m_scrolls = false;
};

int showBox(const QString& text, int style, const QString& title, const QStringList& buttonTexts) {
    const QList<ButtonAnswer> buttons = buttonsOf(style);
    // Texts break their lines with CR ("{p}" in the text table); a label breaks only at LF. A prompt
    // names texts from outside, whose clusters the label would shape whole before the box shows.
    QString shown = UnbrokenRuns::WithinClusterBound(text);
    shown.replace("\r\n", "\n").replace('\r', '\n');
    ScreenBoundBox box(iconOf(style), title, shown, QMessageBox::NoButton);
    // Prompts carry service replies, scraped pages and other members' texts: never render markup.
    box.setTextFormat(Qt::PlainText);
    QList<QPushButton*> added;
    for (const ButtonAnswer& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        if (added.size() < buttonTexts.size())
            button->setText(buttonTexts.at(added.size()));
        added.append(button);
    }
    const int defaultIndex = (style & 0xF00) >> 8;
    if (defaultIndex < added.size())
        box.setDefaultButton(added.at(defaultIndex));
    Window::ExecOwned(&box);

    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        clicked = box.escapeButton();
    const int index = added.indexOf(qobject_cast<QPushButton*>(clicked));
    return index < 0 ? NoAnswer : buttons.at(index).answer;
}

} // namespace

int MsgBoxW(const QVariant& prompt, int style, const QString& title, const QStringList& buttonTexts) {
    const QString text = ShownText::Bounded(prompt.toString(), MaxShownPrompt);
    const QString caption = title.isEmpty() ? QStringLiteral("Treva.NET") : title;
    // Nobody would click: the message goes to the log, and the question counts as not answered.
    if (Unattended::Active()) {
        Unattended::Log(caption, text);
        return NoAnswer;
    }
    // Widgets exist only in a widget application and on its thread; elsewhere no box can be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QThread::currentThread() != qApp->thread())
        return NoAnswer;
    try {
        return showBox(text, style, caption, buttonTexts);
    } catch (...) {
        return NoAnswer;
    }
}

qint16 MessageAnswer() {
    return messageAnswer;
}

void SetMessageAnswer(qint16 answer) {
    messageAnswer = answer;
}

} // namespace MessageBoxUnicode
