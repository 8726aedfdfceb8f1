#include "window/accessible/message_box_accessible.h"

#include "window/dialogs/message_box.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace kelmora {

namespace {

// For assistive tools a box is a modal alert named by its message. A screen reader speaks an
// alert's name as it opens, then those of its labels that do not repeat the name: Orca 48
// passes over labels of fewer than three words, which a Chinese message always is, and a
// description would be a second reading in Orca 43.
class MessageBoxAccessible : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(MessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<MessageBox*>(widget())->shownText()
                                         : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = true;
        return state;
    }

    // The error box's icon is no part of what a reader meets: the message says what failed, and
    // the icon's only words would be a name read before it, in a language of its own.
    int childCount() const override { return static_cast<int>(readable().size()); }
    QAccessibleInterface* child(int index) const override { return readable().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return readable().indexOf(const_cast<QAccessibleInterface*>(child));
    }

private:
    QList<QAccessibleInterface*> readable() const {
        QList<QAccessibleInterface*> children;
        const QLabel* icon = static_cast<MessageBox*>(widget())->icon();
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && child->object() != icon)
                children << child;
        }
        return children;
    }
};

} // namespace

QAccessibleInterface* accessibleMessageBox(MessageBox* box) {
    return new MessageBoxAccessible(box);
}

} // namespace kelmora
