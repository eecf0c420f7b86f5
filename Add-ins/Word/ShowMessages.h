#pragma once

#include "common/DialogBase.h"

class QLabel;
class QProgressBar;

// A small window that runs one action while it tells the user what happens:
// "BrowserStarten" opens the page `Parameter` in the web browser.
class ShowMessages : public DialogBase {
    Q_OBJECT

public:
    explicit ShowMessages(QWidget* parent = nullptr);

    QString Procedure;
    QString Parameter;

    QLabel* Label_Message;
    QProgressBar* ProgressBar1;

protected:
    void FirstActivation() override;
};
