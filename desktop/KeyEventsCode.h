#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// A developer's tool: writes, for every window of the program, the key-down handlers
// that forward each control's keys to the window's CommonShortcuts, as C++ source text
// whose lines end in CR LF. It changes nothing and stores nothing.
namespace KeyEventsCode {

// The 33 windows the tool covers, in the order of its output.
const QStringList& FormNames();

// How the tool reaches one window: the open instance, or a factory that builds the
// window (hidden; it is deleted again once its text is written).
struct FormSource {
    QPointer<QWidget> Instance;
    std::function<std::unique_ptr<QWidget>()> Create;
};
// By window name; the program gives a source for every window of FormNames, and a name
// without one gives no text.
using FormSources = QHash<QString, FormSource>;

// The handler text of one window: a banner with its name, the handler of the window
// itself ("UserForm"), and one handler per named control in the order of the window's
// children (controls whose name begins with "label", in any case, get none). An absent
// window gives the empty text.
QString MakeKeyEventsCodeForm(const QWidget* window);

// The texts of all windows of FormNames, joined in that order.
QString MakeKeyEventsCodeText(const FormSources& sources);

// Builds the whole text and hands it to `showContent` (the content viewer).
void MakeKeyEventsCodeAllForms(const FormSources& sources,
                               const std::function<void(const QString&)>& showContent);

} // namespace KeyEventsCode
