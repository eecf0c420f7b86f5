#pragma once

#include <QDomElement>
#include <QObject>

// Where the open dialogs learn that an element of a question was changed in place (a follow-up
// sent, answers downloaded, a search result deleted), or that the member they decide for is
// another: each dialog that shows the question holding it shows that question anew, as the main
// window's own views do.
class ElementChanges : public QObject {
    Q_OBJECT

public:
    // True when `changed` is `shown` or lies within it: a view of `shown` shows the change.
    static bool Concerns(const QDomNode& shown, const QDomNode& changed) {
        if (shown.isNull())
            return false;
        for (QDomNode node = changed; !node.isNull(); node = node.parentNode())
            if (node == shown)
                return true;
        return false;
    }

    void Tell(const QDomElement& element) { emit Changed(element); }
    // Another member: every view that offers by him shows its question anew.
    void TellMemberChanged() { emit MemberChanged(); }

signals:
    void Changed(const QDomElement& element);
    void MemberChanged();
};
