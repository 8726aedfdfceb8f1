#include "window/accessible/menu_bar_accessible.h"

#include "window/accessible/childless_accessible.h"
#include "window/widgets/menu_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QPointer>

namespace kelmora {

namespace {

// A caption as it reads aloud: without the access-key marker ("&&" stands for '&' itself).
QString withoutAccessKeyMarker(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        plain += text[i];
    }
    return plain;
}

// One item of the bar, for assistive tools: a menu item that can be pressed.
class MenuBarItemAccessible : public ChildlessAccessible, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(MenuBar* bar, QAction* action)
        : ChildlessAccessible(bar), bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_ && bar_->actions().contains(action_); }
    QObject* object() const override { return action_; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return withoutAccessKeyMarker(action_->text());
        case QAccessible::Accelerator:
            return accessKeyText();
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect item = bar_->actionGeometry(action_);
        return {bar_->mapToGlobal(item.topLeft()), item.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.hotTracked = bar_->activeAction() == action_;
        state.focused = state.hotTracked && bar_->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Queued: a command may open a box, and the assistive tool's call must return at once
        // rather than wait in the box's event loop until it closes.
        if (name == pressAction() && bar_)
            QMetaObject::invokeMethod(
                bar_.data(), [bar = bar_, action = action_] { bar->chooseItem(action); },
                Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction() || !isValid() || accessKeyText().isEmpty())
            return {};
        return {accessKeyText()};
    }

private:
    QString accessKeyText() const {
        return QKeySequence::mnemonic(action_->text()).toString(QKeySequence::NativeText);
    }

    QPointer<MenuBar> bar_;
    QPointer<QAction> action_;
};

// The bar for assistive tools: a menu bar whose children are its items.
class MenuBarAccessible : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(MenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return static_cast<int>(bar()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> items = bar()->actions();
        return index >= 0 && index < items.size() ? itemInterface(items[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return static_cast<int>(bar()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = bar()->actionAt(bar()->mapFromGlobal(QPoint(x, y)));
        return action ? itemInterface(action) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* active = bar()->activeAction();
        return active && bar()->hasFocus() ? itemInterface(active)
                                           : QAccessibleWidget::focusChild();
    }

private:
    MenuBar* bar() const { return static_cast<MenuBar*>(widget()); }

    // The accessibility cache keeps one interface per action and drops it with the action.
    QAccessibleInterface* itemInterface(QAction* action) const {
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(action))
            return known;
        auto* item = new MenuBarItemAccessible(bar(), action);
        QAccessible::registerAccessibleInterface(item);
        return item;
    }
};

} // namespace

QAccessibleInterface* accessibleMenuBar(MenuBar* bar) {
    return new MenuBarAccessible(bar);
}

} // namespace kelmora
