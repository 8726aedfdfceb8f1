#include "window/accessibility.h"

#include "window/menu_bar.h"
#include "window/message_box.h"
#include "window/tform1.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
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
class MenuBarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(MenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_ && bar_->actions().contains(action_); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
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
    void setText(QAccessible::Text, const QString&) override {}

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

// An entry for assistive tools: editable text. Qt's own interface for a line edit reports one
// empty attribute run at each offset, and a screen reader that reads a text run by run (Orca
// 43) then drops the last character; this one reports a single run over the whole text.
class EntryAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit EntryAccessible(QLineEdit* entry)
        : QAccessibleWidget(entry, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? entry()->text() : QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value)
            entry()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.readOnly = entry()->isReadOnly();
        state.editable = !state.readOnly;
        return state;
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && entry()->hasSelectedText()) {
            *start = entry()->selectionStart();
            *end = entry()->selectionEnd();
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            entry()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            entry()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return entry()->cursorPosition(); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return start > end ? QString() : entry()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(entry()->text().size()); }
    QRect characterRect(int offset) const override {
        // Measured from the text cursor, which the line edit places with its margins and
        // scrolling taken into account.
        const QString text = entry()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics = entry()->fontMetrics();
        const QRect cursor = entry()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = cursor.left() -
                         metrics.horizontalAdvance(text.left(entry()->cursorPosition())) +
                         metrics.horizontalAdvance(text.left(offset));
        const QRect character(left, cursor.top(), metrics.horizontalAdvance(text[offset]),
                              cursor.height());
        return {entry()->mapToGlobal(character.topLeft()), character.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return entry()->cursorPositionAt(entry()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        entry()->setCursorPosition(end);
        entry()->setCursorPosition(start);
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // The editable text interface.
    void deleteText(int start, int end) override {
        entry()->setText(entry()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        entry()->setText(entry()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        entry()->setText(entry()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* entry() const { return static_cast<QLineEdit*>(widget()); }
};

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

// What a window tells assistive tools of itself, for a screen reader to speak without the
// keyboard focus moving: a notification, which a reader speaks as it shows. (Qt 6.4's bridge
// to AT-SPI passes on no announcement or alert events.) It is none of the window's children:
// it exists for such events alone.
class AnnouncementAccessible : public QAccessibleInterface {
public:
    explicit AnnouncementAccessible(QWidget* window) : window_(window) {}

    void setMessage(const QString& message) { message_ = message; }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? message_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> window_;
    QString message_;
};

// Keeps a window's announcement for assistive tools as long as the window lives.
class Announcer : public QObject {
public:
    explicit Announcer(QWidget* window)
        : QObject(window), announcement_(new AnnouncementAccessible(window)),
          id_(QAccessible::registerAccessibleInterface(announcement_)) {}
    ~Announcer() override { QAccessible::deleteAccessibleInterface(id_); }
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void announce(const QString& message) {
        if (message != announcement_->text(QAccessible::Name)) {
            announcement_->setMessage(message);
            // A reader that keeps the names it has read (Orca 48) would speak the last pair's.
            QAccessibleEvent renamed(announcement_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
        QAccessibleEvent shown(announcement_, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    AnnouncementAccessible* announcement_; // owned by the accessibility cache
    QAccessible::Id id_;
};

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
        return new ApplicationAccessible;
    // Screen readers expect an application's main window to be a frame, not a plain panel.
    if (auto* form = asClass<TForm1>(className, object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* entry = asClass<QLineEdit>(className, object))
        return new EntryAccessible(entry);
    if (auto* bar = asClass<MenuBar>(className, object))
        return new MenuBarAccessible(bar);
    if (auto* box = asClass<MessageBox>(className, object))
        return new MessageBoxAccessible(box);
    return nullptr;
}

} // namespace

void announce(QWidget* source, const QString& message) {
    if (!QAccessible::isActive())
        return;
    QWidget* window = source->window();
    Announcer* announcer = nullptr;
    for (QObject* child : window->children())
        if ((announcer = dynamic_cast<Announcer*>(child)))
            break;
    if (!announcer)
        announcer = new Announcer(window);
    announcer->announce(message);
}

void installAccessibility() {
    QAccessible::installFactory(accessibleInterface);
    // The application's interface may have been made already, without the factory.
    if (QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(application));
}

} // namespace kelmora
