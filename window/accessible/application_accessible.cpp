#include "window/accessible/application_accessible.h"

#include "window/dialogs/message_box.h"

#include <QAccessibleObject>

namespace kelmora {

namespace {

// A box a window holds ready is, until it opens, none of the application's windows for
// assistive tools: they meet each box only while it is open.
class ApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return int(windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> shown = windows();
        return index >= 0 && index < shown.size() ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(windows().indexOf(child));
    }

private:
    QList<QAccessibleInterface*> windows() const {
        QList<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i) {
            QAccessibleInterface* window = QAccessibleApplication::child(i);
            const auto* box = window ? qobject_cast<const MessageBox*>(window->object()) : nullptr;
            if (window && (!box || box->isVisible()))
                shown << window;
        }
        return shown;
    }
};

} // namespace

QAccessibleInterface* accessibleApplication() {
    return new ApplicationAccessible;
}

} // namespace kelmora
