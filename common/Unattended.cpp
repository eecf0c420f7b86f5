#include "common/Unattended.h"

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdio>

namespace Unattended {

namespace {

bool active = false;

} // namespace

bool Active() {
    return active;
}

void Begin() {
    active = true;
}

void Reset() {
    active = false;
}

void Log(const QString& title, const QString& text) {
    // Texts break their lines with CR; a log line breaks at LF.
    QString line = title + QStringLiteral(": ") + text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool CloseTopWindow() {
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr)
        top = QApplication::activeModalWidget();
    if (top == nullptr)
        return false;
    // A window may delete itself as it closes.
    const QPointer<QWidget> window(top);
    window->close();
    // Hidden, a modal window's loop ends all the same.
    if (window != nullptr && window->isVisible())
        window->hide();
    return true;
}

} // namespace Unattended
