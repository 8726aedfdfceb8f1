#include "window/accessibility.h"

#include "window/accessible/application_accessible.h"
#include "window/accessible/entry_accessible.h"
#include "window/accessible/menu_bar_accessible.h"
#include "window/accessible/message_box_accessible.h"
#include "window/dialogs/message_box.h"
#include "window/tform1.h"
#include "window/widgets/menu_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>

namespace kelmora {

namespace {

// `object` as a `Widget` when `className`, the class Qt asks about, is exactly that class.
template <typename Widget> Widget* asClass(const QString& className, QObject* object) {
    if (className != QLatin1StringView(Widget::staticMetaObject.className()))
        return nullptr;
    return qobject_cast<Widget*>(object);
}

// Qt asks with the name of each class of `object` in turn, from the most derived one up, and
// takes the first interface it is given; null leaves the class to Qt's own interfaces.
QAccessibleInterface* accessibleInterface(const QString& className, QObject* object) {
    if (object == qApp && className == QLatin1StringView(qApp->metaObject()->className()))
        return accessibleApplication();
    // Screen readers expect an application's main window to be a frame, not a plain panel.
    if (auto* form = asClass<TForm1>(className, object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* entry = asClass<QLineEdit>(className, object))
        return accessibleEntry(entry);
    if (auto* bar = asClass<MenuBar>(className, object))
        return accessibleMenuBar(bar);
    if (auto* box = asClass<MessageBox>(className, object))
        return accessibleMessageBox(box);
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(accessibleInterface);
    // The application's interface may have been made already, without the factory.
    if (QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(application));
}

} // namespace kelmora
