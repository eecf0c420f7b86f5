// The program up to the moment it is killed: the main window over the settings and program folders
// the environment names, as the program starts it; the asking list's first row moved to the
// archive, then the row the move leaves chosen searched at the service. It prints "searched" and
// runs on until it is killed.
#include "mainwindow/ListRows.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The move asks; Yes. A failed search would tell; OK.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
        }
    });
    answer.start(5);

    TrevaMain window;
    window.TestHooks.WelcomeSeconds = 0;
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    window.UserForm_Initialize();
    window.show();
    window.CheckBox_SuccessMessage->setChecked(false);
    ListRows::SetListIndex(window.ListBox_Questions, 0);
    ListRows::SelectOnly(window.ListBox_Questions, 0);
    window.CommandButton_MoveToArchive->click();
    window.CommandButton_QuickSearch->click();
    QTextStream(stdout) << "searched" << Qt::endl;
    return app.exec();
}
