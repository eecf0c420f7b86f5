#pragma once

#include <QWidget>

class QLabel;

// The welcome window shown while the program starts: the product's name and version over its
// picture. It has no code; start-up sets its two captions.
class WelcomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeScreen(QWidget* parent = nullptr);

    QLabel* Image_Background = nullptr;
    QLabel* Label_Welcome = nullptr;
    QLabel* Label_ProductName = nullptr;
    QLabel* Label_Version = nullptr;
    QLabel* Label_Service = nullptr;
};
