#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

namespace kelmora {

class MenuBar;
class Picture;

// The program's one window: a photograph over the whole client area, four field pairs (a
// caption and an entry each) that start hidden, and a menu bar of seven commands.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The commands of the menu bar.
    void g1Click();  // reveal field pair 1, Kx
    void h1Click();  // reveal field pair 2, cosφ
    void n1Click();  // reveal field pair 3, Va
    void N11Click(); // reveal field pair 4, Pe
    void N2Click();  // help notice
    void N3Click();  // current calculation
    void N4Click();  // exit

    // The controls, from the bottom of the drawing order to the top.
    Picture* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;

    MenuBar* MainMenu1;
    QAction* g1;
    QAction* h1;
    QAction* n1;
    QAction* N11;
    QAction* N2;
    QAction* N3;
    QAction* N4;

    // The area below the menu bar that holds the picture and the field pairs.
    QWidget* clientArea() const { return clientArea_; }

private:
    QLabel* makeCaption(const QString& name, const QString& text, QPoint position);
    QLineEdit* makeEntry(const QString& name, const QString& text, QRect geometry);
    QAction* makeCommand(const QString& name, const QString& caption, void (TForm1::*handler)());

    QWidget* clientArea_;
};

} // namespace kelmora
