#include "window/accessible/message_box_accessible.h"

#include "window/dialogs/message_box.h"

#include <QAccessibleWidget>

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
};

} // namespace

QAccessibleInterface* accessibleMessageBox(MessageBox* box) {
    return new MessageBoxAccessible(box);
}

} // namespace kelmora
