/*
 * Starts a program detached, or hands the request to a replaceable Starter that tests install.
 */
#include "platform/ProcessStart.h"

#include <QFileInfo>
#include <QProcess>

namespace ProcessStart {

namespace {

Starter& starter() {
    static Starter s;
    return s;
}

} // namespace

bool Start(const QString& program, const QString& workingFolder, qint64* processId) {
    // An installed starter skips every check below, including the absolute-path check.
    if (starter())
        return starter()(program, workingFolder, processId);
    const QFileInfo file(program);
    // A relative path such as "bin/tool" is refused.
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable())
        return false;
    qint64 pid = 0;
    if (!QProcess::startDetached(file.absoluteFilePath(), {}, workingFolder, &pid))
        return false;
    if (processId != nullptr)
        *processId = pid;
    return true;
}

void SetStarter(Starter s) {
    starter() = std::move(s);
}

} // namespace ProcessStart
