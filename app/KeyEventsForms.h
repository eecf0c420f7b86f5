#pragma once

#include "desktop/KeyEventsCode.h"

class QuestionDialogsWindow;
class TrevaMain;

// The windows of this program for the key-handler code generator, every one of its table: the
// main window as it is open, each dialog built over it for the moment, as its opener builds it
// (`dialogs` is what the question dialogs call back into).
KeyEventsCode::FormSources KeyEventsForms(TrevaMain& window, QuestionDialogsWindow& dialogs);
