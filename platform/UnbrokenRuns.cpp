#include "platform/UnbrokenRuns.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <QTreeWidgetItem>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace UnbrokenRuns {

void Counter::Take(QStringView text, bool blanksBreak) {
    if (TooLong())
        return;
    if (!blanksBreak) {
        m_run += text.size();
        m_longest = std::max(m_longest, m_run);
        return;
    }
    for (const QChar c : text) {
        // Most characters lie between the blank and the line separator: one comparison for them.
        if ((c.unicode() > u' ' && c.unicode() < 0x2028) || !EndsRun(c)) {
            ++m_run;
            continue;
        }
        m_longest = std::max(m_longest, m_run);
        m_run = 0;
    }
    m_longest = std::max(m_longest, m_run);
}

bool HoldsAbsurdWord(QStringView text) {
    Counter counter;
    counter.Take(text);
    return counter.TooLong();
}

namespace {

// Whether `next` goes on with the cluster `cluster`, written right after it. Every rule that joins
// two characters into a cluster reads the character after the join alone, with what stands
// before it in its cluster.
bool GoesOn(QStringView cluster, QStringView next) {
    const qsizetype first =
        next.size() > 1 && next.at(0).isHighSurrogate() && next.at(1).isLowSurrogate() ? 2 : 1;
    QString both = cluster.toString();
    both += next.left(first);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, both);
    finder.setPosition(cluster.size());
    return !finder.isAtBoundary();
}

} // namespace

QString WithinClusterBound(const QString& text, QList<LeftOut>* leftOut) {
    // Below U+0300 only a carriage return joins what follows it (a line feed): a text of such
    // characters has no cluster longer than two.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; }))
        return text;
    QString shown;
    qsizetype copied = 0; // the text before this is in `shown`
    const auto leaveOut = [&](qsizetype from, qsizetype to) {
        shown += QStringView(text).mid(copied, from - copied);
        copied = to;
        if (leftOut == nullptr)
            return;
        if (!leftOut->isEmpty() && leftOut->last().at + leftOut->last().length == from)
            leftOut->last().length += to - from;
        else
            leftOut->append({from, to - from});
    };
    // The first characters of a cluster cut short may join what followed the cluster, which the
    // whole cluster did not (leading consonants of Hangul join a syllable after them): while what
    // follows would go on with them, it is left out too, or the cut would make a longer cluster.
    QStringView cut;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = clusters.toNextBoundary(); end > 0;
         start = end, end = clusters.toNextBoundary()) {
        if (!cut.isEmpty()) {
            if (GoesOn(cut, QStringView(text).mid(start, end - start))) {
                leaveOut(start, end);
                continue;
            }
            cut = {};
        }
        if (end - start <= MaxClusterCharacters)
            continue;
        // Counted in characters, a surrogate pair as one; a half alone is a character of its own.
        qsizetype kept = start;
        for (qsizetype characters = 0; kept < end && characters < MaxClusterCharacters; ++characters)
            kept += kept + 1 < end && text.at(kept).isHighSurrogate() && text.at(kept + 1).isLowSurrogate()
                        ? 2
                        : 1;
        if (kept == end)
            continue;
        leaveOut(kept, end);
        cut = QStringView(text).mid(start, kept - start);
    }
    if (copied == 0)
        return text;
    shown += QStringView(text).mid(copied);
    return shown;
}

qsizetype GivenPosition(qsizetype shown, const QList<LeftOut>& leftOut) {
    qsizetype given = shown;
    for (const LeftOut& part : leftOut) {
        // What was left out stood right before this position of the text shown.
        if (part.at > given)
            break;
        given += part.length;
    }
    return given;
}

} // namespace UnbrokenRuns

namespace ShownText {

namespace {

std::function<QString(qsizetype)>& noteMaker() {
    static std::function<QString(qsizetype)> maker;
    return maker;
}

} // namespace

qsizetype ShownLength(const QString& text, qsizetype bound) {
    if (text.size() <= bound)
        return text.size();
    qsizetype shown = bound;
    if (shown > 0 && text.at(shown - 1).isHighSurrogate() && text.at(shown).isLowSurrogate())
        --shown;
    return shown;
}

QString Bounded(const QString& text, qsizetype bound) {
    if (text.size() <= bound)
        return text;
    const qsizetype shown = ShownLength(text, bound);
    const qsizetype leftOut = text.size() - shown;
    const QString note = noteMaker() ? noteMaker()(leftOut) : QStringLiteral("[\u2026 %1]").arg(leftOut);
    return text.left(shown) + QStringLiteral("\n\n") + note;
}

namespace {

// What a box shows of the text it was given: the first `kept` characters of what it shows stand
// for the text's start, with the parts of its clusters `leftOut` says; what follows them (a "…",
// a note) stands for the rest of the text.
struct ShownPart {
    QList<UnbrokenRuns::LeftOut> leftOut;
    qsizetype kept = 0;
};

QString lineOf(const QString& text, ShownPart* part) {
    // The characters of a line are counted as they are shown, after each cluster is bounded: a
    // letter with thousands of accents takes a few of the line's characters, not all of them. A
    // line's worth of the longest clusters shown is all that is read of the text.
    const qsizetype read = ShownLength(text, LineBound * UnbrokenRuns::MaxClusterCharacters);
    QList<UnbrokenRuns::LeftOut> leftOut;
    const QString clustered = UnbrokenRuns::WithinClusterBound(text.left(read), &leftOut);
    const qsizetype shown = ShownLength(clustered, LineBound);
    if (shown == clustered.size() && read == text.size()) {
        if (part != nullptr)
            *part = {std::move(leftOut), clustered.size()};
        return clustered;
    }
    // The "…" begins a cluster of its own: what it would go on with (characters written before
    // what they join, at the cut) is left out with the rest, or the line would end in a cluster
    // longer than the bound.
    QString line = clustered.left(shown) + QChar(0x2026);
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, line);
    clusters.setPosition(shown);
    if (!clusters.isAtBoundary()) {
        const qsizetype start = std::max<qsizetype>(clusters.toPreviousBoundary(), 0);
        line.remove(start, shown - start);
    }
    if (part != nullptr)
        *part = {std::move(leftOut), line.size() - 1};
    return line;
}

QString boxTextOf(const QString& text, ShownPart* part) {
    const QString bounded = Bounded(text);
    QList<UnbrokenRuns::LeftOut> leftOut;
    const QString shown = UnbrokenRuns::WithinClusterBound(bounded, &leftOut);
    if (part != nullptr) {
        // The note that may follow the text's first part holds no cluster that is cut.
        qsizetype kept = ShownLength(text);
        for (const UnbrokenRuns::LeftOut& cut : leftOut)
            kept -= cut.length;
        *part = {std::move(leftOut), kept};
    }
    return shown;
}

} // namespace

QString Line(const QString& text) {
    return lineOf(text, nullptr);
}

namespace {

constexpr QChar PopDirection(0x202c);
constexpr QChar PopIsolate(0x2069);

} // namespace

QString FieldLine(const QString& text) {
    return WholeField(Line(text));
}

QString WholeField(const QString& text) {
    // Most fields hold neither a line break nor a character that sets a direction.
    const auto plain = [](QChar c) {
        return c != u'\r' && c != u'\n' && (c.unicode() < 0x2028 || c.unicode() > 0x2069);
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString field;
    field.reserve(text.size() + 2);
    // What ends each direction still open, the innermost last.
    QString open;
    bool embeds = false;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case 0x2028:
        case 0x2029:
            field += u' ';
            continue;
        case 0x202a: // the embeddings and overrides, left to right and right to left
        case 0x202b:
        case 0x202d:
        case 0x202e:
            open += PopDirection;
            embeds = true;
            break;
        case 0x2066: // the isolates: left to right, right to left, first strong
        case 0x2067:
        case 0x2068:
            open += PopIsolate;
            break;
        case PopDirection.unicode():
            // It ends an embedding opened inside the innermost isolate only.
            if (open.endsWith(PopDirection))
                open.chop(1);
            break;
        case PopIsolate.unicode():
            // It ends the innermost isolate, with every embedding opened inside it; one that ends
            // none of the field's would end the isolate the field is set apart in, and is left out.
            if (const qsizetype isolate = open.lastIndexOf(PopIsolate); isolate >= 0)
                open.truncate(isolate);
            else
                continue;
            break;
        default:
            break;
        }
        field += c;
    }
    std::reverse(open.begin(), open.end());
    field += open;
    // An embedding or an override, even one the field ends itself, still gives the neutrals after
    // it its direction (a quotation mark, a bracket, a number after them): the field is set apart
    // as an isolate, which the line around it reads as one neutral character.
    return embeds ? QChar(0x2068) + field + PopIsolate : field;
}

void SetCell(QTreeWidgetItem* row, int column, const QString& text) {
    row->setText(column, FieldLine(text));
    row->setData(column, Qt::UserRole, text);
}

QString WholeCell(const QTreeWidgetItem* row, int column) {
    const QVariant whole = row->data(column, Qt::UserRole);
    return whole.isValid() ? whole.toString() : row->text(column);
}

void SetLeftOutNote(std::function<QString(qsizetype leftOut)> note) {
    noteMaker() = std::move(note);
}

} // namespace ShownText

namespace {

const QString WholeTextName = QStringLiteral("ShownText_WholeText");

// The whole text of a box that shows only part of it, kept beside the box until the box is given
// another text in any other way (the member's edit included). What the member copies of the box
// (Ctrl+C, the context menu's Copy) is the part of the whole text that his selection stands for:
// what "…" or the note stands for is the rest of the text.
// A box gets its text whole once it has become editable. A window that makes a box
// editable to give it another text at once (the entry, as it shows the next question) would
// otherwise have laid out the whole text in vain: the text is given back when control is back in
// the event loop, or at once where the member reaches the box before.
class WholeTextHolder : public QObject {
public:
    template <typename Box>
    WholeTextHolder(Box* box, QString text, QString shown, ShownText::ShownPart part)
        : QObject(box), m_text(std::move(text)), m_shown(std::move(shown)), m_part(std::move(part)) {
        setObjectName(WholeTextName);
        m_menu = [box] { return box->createStandardContextMenu(); };
        if constexpr (std::is_same_v<Box, QLineEdit>) {
            m_selection = [box] {
                return std::pair<qsizetype, qsizetype>(box->selectionStart(), box->selectionEnd());
            };
            // A line box that becomes editable holds the text whole, past the characters Qt cuts a
            // line at too: what the member then edits and saves is all of it.
            m_restore = [box](const QString& whole) {
                const QSignalBlocker quiet(box);
                SetWholeLine(box, whole);
            };
        } else {
            m_selection = [this, box] {
                const QTextCursor cursor = box->textCursor();
                if (!cursor.hasSelection())
                    return std::pair<qsizetype, qsizetype>(-1, -1);
                return std::pair(ShownIndex(cursor.selectionStart()), ShownIndex(cursor.selectionEnd()));
            };
            // Giving the box the text it showed the first part of shows the text, it edits nothing:
            // the box tells no change of its text, which its readers would take for the member's.
            m_restore = [box](const QString& whole) {
                const QSignalBlocker quiet(box);
                SetPlainTextWithinBounds(box, whole);
            };
            m_viewport = box->viewport();
        }
    }

    // From now on a change of the box's text ends the holder, and a box becoming
    // editable gives it its text whole: the text is set, and readers of the box that follow its
    // changes have read the whole text.
    template <typename Box> void Watch(Box* box) {
        box->installEventFilter(this);
        if (m_viewport != nullptr)
            m_viewport->installEventFilter(this);
        connect(box, &Box::textChanged, this, &WholeTextHolder::Leave);
    }

    const QString& Text() const { return m_text; }
    // What the box was given to show of the text: while it shows that, the holder speaks for it.
    const QString& Shown() const { return m_shown; }

    // The holder of `box`, or null.
    static WholeTextHolder* Of(const QObject* box) {
        return dynamic_cast<WholeTextHolder*>(
            box->findChild<QObject*>(WholeTextName, Qt::FindDirectChildrenOnly));
    }

    // The box no longer shows part of the text the holder keeps.
    void Leave() {
        if (parent() != nullptr)
            parent()->removeEventFilter(this);
        if (m_viewport != nullptr)
            m_viewport->removeEventFilter(this);
        m_restoring = false;
        setParent(nullptr);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ReadOnlyChange && watched == parent()) {
            m_restoring = m_restore && Editable(watched);
            if (m_restoring)
                QMetaObject::invokeMethod(this, &WholeTextHolder::Restore, Qt::QueuedConnection);
            return false;
        }
        if (m_restoring) {
            if (ReachesTheText(event->type()))
                Restore();
            return false;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            CopyWhole();
            return true;
        }
        if (event->type() == QEvent::ContextMenu && parent() != nullptr &&
            static_cast<QWidget*>(parent())->contextMenuPolicy() == Qt::DefaultContextMenu)
            return ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return false;
    }

private:
    void Restore() {
        if (!m_restoring)
            return;
        const QString whole = m_text;
        const auto restore = m_restore;
        Leave();
        restore(whole);
    }

    // The box's own menu, whose Copy copies as the keys do.
    bool ShowMenu(const QPoint& at) {
        QMenu* menu = m_menu();
        if (menu == nullptr)
            return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (QAction* copy = CopyOf(menu)) {
            disconnect(copy, &QAction::triggered, nullptr, nullptr);
            connect(copy, &QAction::triggered, this, &WholeTextHolder::CopyWhole);
        }
        menu->popup(at);
        return true;
    }

    // The Copy of a box's own menu: a box of many lines names it, a line edit's reads as Qt writes it.
    static QAction* CopyOf(const QMenu* menu) {
        const QString copy = QCoreApplication::translate("QLineEdit", "&Copy");
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-copy") ||
                (action->objectName().isEmpty() && action->text().startsWith(copy)))
                return action;
        return nullptr;
    }

    void CopyWhole() const {
        const auto [from, to] = m_selection();
        if (from < 0 || to <= from)
            return;
        // What stands for the rest of the text ("…", the note) stands for all that follows the
        // last character shown: a selection that begins there copies that rest.
        const qsizetype first = from < m_part.kept ? UnbrokenRuns::GivenPosition(from, m_part.leftOut)
                                : m_part.kept > 0
                                    ? UnbrokenRuns::GivenPosition(m_part.kept - 1, m_part.leftOut) + 1
                                    : 0;
        const qsizetype last =
            to > m_part.kept ? m_text.size() : UnbrokenRuns::GivenPosition(to, m_part.leftOut);
        QGuiApplication::clipboard()->setText(m_text.mid(first, last - first));
    }

    // The index in what the box was given of a position of its document, which counts a CR LF
    // pair as one line break.
    qsizetype ShownIndex(qsizetype position) const {
        qsizetype index = 0;
        for (qsizetype counted = 0; counted < position && index < m_shown.size(); ++counted)
            index +=
                m_shown.at(index) == u'\r' && index + 1 < m_shown.size() && m_shown.at(index + 1) == u'\n'
                    ? 2
                    : 1;
        return index;
    }

    // What the member does in a box that may change its text: typing, a click (a paste with the
    // middle button), a drop.
    static bool ReachesTheText(QEvent::Type type) {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    static bool Editable(const QObject* box) {
        if (const auto* line = qobject_cast<const QLineEdit*>(box))
            return !line->isReadOnly();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
            return !plain->isReadOnly();
        if (const auto* rich = qobject_cast<const QTextEdit*>(box))
            return !rich->isReadOnly();
        return false;
    }

    QString m_text;
    // What the box was given to show.
    QString m_shown;
    ShownText::ShownPart m_part;
    std::function<QMenu*()> m_menu;
    // The selection in what the box was given, or -1 for none.
    std::function<std::pair<qsizetype, qsizetype>()> m_selection;
    std::function<void(const QString&)> m_restore;
    QPointer<QWidget> m_viewport;
    // The box has become editable; its text is given back whole.
    bool m_restoring = false;
};

// Both kinds of box take the one rule of where a word of absurd length begins, and the one bound.
template <typename Box> void setWithinBounds(Box* box, const QString& text) {
    if (WholeTextHolder* holder = WholeTextHolder::Of(box))
        holder->Leave();
    // A read-only box shows the first part of a text of megabytes, and of each cluster; an editable
    // box holds what it is to keep, whole.
    QString shown = text;
    ShownText::ShownPart part;
    if (box->isReadOnly())
        shown = ShownText::boxTextOf(text, &part);
    box->setWordWrapMode(UnbrokenRuns::HoldsAbsurdWord(shown) ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    WholeTextHolder* holder =
        shown != text ? new WholeTextHolder(box, text, shown, std::move(part)) : nullptr;
    box->setPlainText(shown);
    if (holder != nullptr)
        holder->Watch(box);
}

template <typename Box> QString wholeText(const Box* box) {
    if constexpr (std::is_same_v<Box, QLineEdit>) {
        // A line given another text by any road speaks for itself from then on, also to the readers
        // of its change that run before the holder learns of it.
        const WholeTextHolder* holder = WholeTextHolder::Of(box);
        return holder != nullptr && box->text() == holder->Shown() ? holder->Text() : box->text();
    } else {
        if (const WholeTextHolder* holder = WholeTextHolder::Of(box))
            return holder->Text();
        return box->toPlainText();
    }
}

} // namespace

void SetPlainTextWithinBounds(QPlainTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}

void SetPlainTextWithinBounds(QTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}

void SetPlainTextWithinBounds(QLineEdit* box, const QString& text) {
    if (WholeTextHolder* holder = WholeTextHolder::Of(box))
        holder->Leave();
    ShownText::ShownPart part;
    const QString shown = ShownText::lineOf(text, &part);
    WholeTextHolder* holder =
        shown != text ? new WholeTextHolder(box, text, shown, std::move(part)) : nullptr;
    box->setText(shown);
    box->setCursorPosition(0);
    if (holder != nullptr)
        holder->Watch(box);
}

namespace {

// How many characters `held` and `wanted` share at their start, and then at their end, without the
// two overlapping: the part between is all that differs. That part never begins or ends inside a
// character of two code units: the box would keep its halves apart, and Backspace would then delete
// only one of them.
std::pair<qsizetype, qsizetype> sharedEnds(QStringView held, QStringView wanted) {
    const qsizetype most = std::min(held.size(), wanted.size());
    qsizetype start = 0;
    while (start < most && held[start] == wanted[start])
        ++start;
    if (start > 0 && held[start - 1].isHighSurrogate())
        --start;
    qsizetype end = 0;
    while (end < most - start && held[held.size() - 1 - end] == wanted[wanted.size() - 1 - end])
        ++end;
    if (end > 0 && held[held.size() - end].isLowSurrogate())
        --end;
    return {start, end};
}

// A text as a plain text box holds it: each of its line breaks one character.
QString asBoxHolds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : text) {
        if (c == u'\r' || c == QChar::ParagraphSeparator)
            c = u'\n';
    }
    return text;
}

} // namespace

void EditPlainText(QPlainTextEdit* box, const QString& text) {
    if (box->isReadOnly() || WholeTextHolder::Of(box) != nullptr) {
        SetPlainTextWithinBounds(box, text);
        return;
    }
    const QString held = asBoxHolds(box->document()->toRawText());
    const QString wanted = asBoxHolds(text);
    if (held == wanted)
        return;
    box->setWordWrapMode(UnbrokenRuns::HoldsAbsurdWord(wanted) ? QTextOption::WrapAnywhere
                                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const auto [start, end] = sharedEnds(held, wanted);
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    cursor.setPosition(int(start));
    cursor.setPosition(int(held.size() - end), QTextCursor::KeepAnchor);
    cursor.insertText(wanted.mid(start, wanted.size() - end - start));
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

void EditPlainText(QLineEdit* box, const QString& text) {
    if (box->isReadOnly() || WholeTextHolder::Of(box) != nullptr) {
        SetPlainTextWithinBounds(box, text);
        return;
    }
    const QString held = box->text();
    if (held == text)
        return;
    const auto [start, end] = sharedEnds(held, text);
    box->setSelection(int(start), int(held.size() - end - start));
    box->insert(text.mid(start, text.size() - end - start));
}

void SetWholeLine(QLineEdit* box, const QString& text) {
    if (WholeTextHolder* holder = WholeTextHolder::Of(box))
        holder->Leave();
    if (text.size() > box->maxLength())
        box->setMaxLength(std::numeric_limits<int>::max());
    box->setText(text);
    box->setCursorPosition(0);
}

namespace ShownText {

QString WholeText(const QLineEdit* box) {
    return wholeText(box);
}

QString WholeText(const QPlainTextEdit* box) {
    return wholeText(box);
}

QString WholeText(const QTextEdit* box) {
    return wholeText(box);
}

} // namespace ShownText
