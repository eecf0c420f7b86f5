/*
 * Keeps a process-wide count of living ArrangedAnswer objects, and an event filter installed on
 * the whole application checks it whenever an object is shown. A modal QMessageBox shown while the
 * count is zero fails the running test and is rejected later from its own event loop.
 */
#include "tests/support/ArrangedAnswer.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A function-local static, so the count is zero on first use whatever order static objects start
// in.
int& arrangedAnswers() {
    static int count = 0;
    return count;
}

class UnarrangedBoxGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || arrangedAnswers() > 0)
            return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || !box->isModal())
            return false;
        ADD_FAILURE() << "A message box that no answer was arranged for: \""
                      << box->windowTitle().toStdString() << "\": " << box->text().toStdString();
        // From the box's own loop: closed while it is being shown, it would never leave exec().
        QMetaObject::invokeMethod(
            box,
            [guarded = QPointer<QMessageBox>(box)] {
                if (guarded != nullptr && guarded->isVisible())
                    guarded->reject();
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

ArrangedAnswer::ArrangedAnswer() {
    ++arrangedAnswers();
}

ArrangedAnswer::~ArrangedAnswer() {
    --arrangedAnswers();
}

void ArrangedAnswer::GuardUnarrangedBoxes() {
    qApp->installEventFilter(new UnarrangedBoxGuard(qApp));
}
