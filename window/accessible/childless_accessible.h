#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kelmora {

// An accessible interface with no children, whose parent is `parent`'s interface and whose
// texts assistive tools read but do not set: what the menu bar's items and a window's
// announcement share.
class ChildlessAccessible : public QAccessibleInterface {
public:
    explicit ChildlessAccessible(QWidget* parent) : parent_(parent) {}

    QWindow* window() const override {
        return parent_ ? parent_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(parent_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QWidget* parentWidget() const { return parent_; }

private:
    QPointer<QWidget> parent_;
};

} // namespace kelmora
