#pragma once

#include "platform/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// Records the help context ids that windows open while it lives. It puts an
// English help file into the program folder, so that help opens at all, and
// replaces the help viewer, so that nothing leaves the test.
class HelpTopicRecorder {
public:
    explicit HelpTopicRecorder(const QString& programDir) {
        QDir(programDir).mkpath("Help");
        QFile help(programDir + "/Help/English.html");
        if (help.open(QIODevice::WriteOnly))
            help.close();
        HelpViewer::SetViewer([this](const QString&, int, int contextId) {
            contexts << contextId;
            return true;
        });
    }
    ~HelpTopicRecorder() { HelpViewer::SetViewer({}); }

    HelpTopicRecorder(const HelpTopicRecorder&) = delete;
    HelpTopicRecorder& operator=(const HelpTopicRecorder&) = delete;

    QList<int> contexts;
};
