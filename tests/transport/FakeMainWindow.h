#pragma once

#include "transport/TrevaMainInterface.h"

#include <QString>

// Stands in for the main window in transport tests and records what the transport asked of it.
class FakeMainWindow : public TrevaMainInterface {
public:
    bool OptionButton_InternetExplorer() const override { return browserOption; }
    void InitializeRAS() override { ++initializeCount; }
    void SetCurrentDialogName(const QString& name) override {
        currentDialogName = name;
        ++dialogNameWrites;
    }

    bool browserOption = false;
    int initializeCount = 0;
    QString currentDialogName;
    int dialogNameWrites = 0;
};
