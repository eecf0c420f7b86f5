/*
 * Builds the frameless, always-on-top start-up window: a painted gradient label fills it, and four
 * white captions lie over it at positions in design units that FormDesign converts to pixels. Only
 * the product-name and service captions get their text here.
 */
#include "mainwindow/WelcomeScreen.h"

#include "mainwindow/FormDesign.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr double Width = 330;
constexpr double Height = 170;

// A diagonal gradient from top-left to bottom-right, framed by a translucent white line; the rect
// shrinks by one so its right and bottom edges stay inside the pixmap.
QPixmap Background(const QSize& size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(24, 62, 112));
    gradient.setColorAt(1, QColor(70, 130, 180));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

QLabel* AddCaption(const FormDesign& design, QWidget* parent, const char* name, double top, double height,
                   double pointSize, bool bold) {
    // Each caption spans the width less 20 on each side: for a Width of 330, left 20 and wide 290.
    QLabel* label = design.AddLabel(parent, name, 20, top, Width - 40, height);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

} // namespace

WelcomeScreen::WelcomeScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("WelcomeScreen"));
    const FormDesign design(this);
    setFixedSize(design.Pixels(Width), design.Pixels(Height));
    Image_Background = design.AddLabel(this, "Image_Background", 0, 0, Width, Height);
    // Painted at the label's pixel size, known only once AddLabel has placed it.
    Image_Background->setPixmap(Background(Image_Background->size()));
    Label_Welcome = AddCaption(design, this, "Label_Welcome", 24, 18, 12, false);
    Label_ProductName = AddCaption(design, this, "Label_ProductName", 46, 44, 30, true);
    Label_ProductName->setText(QStringLiteral("Treva.NET"));
    Label_Service = AddCaption(design, this, "Label_Service", 94, 16, 9, false);
    Label_Service->setText(QStringLiteral("Morvane term help"));
    Label_Version = AddCaption(design, this, "Label_Version", 136, 16, 9, false);
}
