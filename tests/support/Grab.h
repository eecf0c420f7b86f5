#pragma once

#include "common/TextElements.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

// Saves `window` as a PNG in the folder named by TREVA_GRAB_DIR, when it is set, for looking at;
// the name ends in the interface language's number.
inline void Grab(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("TREVA_GRAB_DIR");
    if (!folder.isEmpty())
        window->grab().save(folder + '/' + name + '-' + QString::number(TextElements::CurrentMenuLanguage()) +
                            ".png");
}

// The same for the whole screen as the desktop shows it, the windows' frames included: where a
// window stands on it.
inline void GrabScreen(const QString& name) {
    const QString folder = qEnvironmentVariable("TREVA_GRAB_DIR");
    if (!folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            folder + '/' + name + '-' + QString::number(TextElements::CurrentMenuLanguage()) + ".png");
}
