#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QShortcut;
class QStyleOptionMenuItem;

namespace kelmora {

class LoneAltWatcher;

// A menu bar of top-level commands (no drop-downs) that wraps its items onto further rows when
// it is too narrow for one, so that every command stays visible. Qt's own menu bar hides what
// does not fit behind an extension button instead.
//
// Items are the QActions added with QWidget::addAction(), shown by their text; the character
// after '&' is the item's access key. An item is chosen by a click, by Alt and its access key
// anywhere in the window, or from the keyboard after Alt or F10 (Left and Right move, Return
// chooses, Esc leaves). Choosing an item calls QAction::trigger(). Every action added is shown
// and can be chosen: the window never hides or disables a command.
//
// Install it with QLayout::setMenuBar(), which gives it the height it needs for the window's
// width.
class MenuBar : public QWidget {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr);

    // Where the item of `action` is, in this bar's coordinates; empty if it is not one of its.
    QRect actionGeometry(QAction* action) const;
    // The item at `position`, or null.
    QAction* actionAt(QPoint position) const;
    // The item under the mouse or the keyboard highlight, or null.
    QAction* activeAction() const { return highlighted_; }

    // Runs the item's command as a click on it would. Does nothing for an action that is not
    // one of this bar's items.
    void chooseItem(QAction* action);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;        // every item on one row
    QSize minimumSizeHint() const override; // one row high, and no width of its own

protected:
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Placement {
        QAction* action;
        QRect rect;
    };
    // The items laid out for one bar width, and the bar size that holds them.
    struct Arrangement {
        int width;
        std::vector<Placement> placements;
        QSize size;
    };

    Arrangement arrange(int width) const;
    // The size of each item's text, in the order of actions(). Laying text out is most of what
    // arranging the bar costs, and the layout asks for the bar's size at several widths.
    const std::vector<QSize>& textSizes() const;
    const Arrangement& arrangement() const;
    void relayout();
    QStyleOptionMenuItem itemOption(QAction* action) const;
    bool isItem(QAction* action) const;
    QAction* neighbour(QAction* from, int step) const;
    void setHighlighted(QAction* action);
    void updateAccessKey(QAction* action);

    void enterKeyboardMode();
    void leaveKeyboardMode();
    void toggleKeyboardMode();

    mutable std::optional<std::vector<QSize>> textSizes_;
    mutable std::optional<Arrangement> arrangement_;
    QHash<QAction*, QShortcut*> accessKeys_;
    QPointer<QAction> highlighted_;
    QPointer<QAction> pressed_;
    LoneAltWatcher* altWatcher_;
    bool keyboardMode_ = false;
    QPointer<QWidget> focusBeforeKeyboardMode_;
};

} // namespace kelmora
