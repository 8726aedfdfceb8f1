#include "menu_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <utility>

namespace kelmora {

namespace {

// The keys the bar takes for itself while the keyboard drives it.
bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Alt going down on its own. Platforms differ in whether that press already carries the Alt
// modifier, so both count.
bool isLoneAltPress(const QKeyEvent* event) {
    return event->key() == Qt::Key_Alt &&
           (event->modifiers() & ~Qt::KeyboardModifiers(Qt::AltModifier)) == Qt::NoModifier;
}

// The style option every part of the bar is drawn and measured with, before its own details.
QStyleOptionMenuItem barOption(const QWidget* bar, QStyleOptionMenuItem::MenuItemType type) {
    QStyleOptionMenuItem option;
    option.palette = bar->palette();
    option.state = QStyle::State_None;
    option.menuItemType = type;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.menuRect = bar->rect();
    return option;
}

QList<QAction*> shownActions(const QWidget* bar) {
    QList<QAction*> shown = bar->actions();
    shown.removeIf([](const QAction* action) { return !action->isVisible(); });
    return shown;
}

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
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible();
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

// The bar for assistive tools: a menu bar whose children are its shown items.
class MenuBarAccessible : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(MenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return static_cast<int>(shownActions(bar()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> items = shownActions(bar());
        return index >= 0 && index < items.size() ? itemInterface(items[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return static_cast<int>(
            shownActions(bar()).indexOf(qobject_cast<QAction*>(child->object())));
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

QAccessibleInterface* accessibleMenuBar(const QString& className, QObject* object) {
    if (className != QLatin1String(MenuBar::staticMetaObject.className()))
        return nullptr;
    auto* bar = qobject_cast<MenuBar*>(object);
    return bar ? new MenuBarAccessible(bar) : nullptr;
}

} // namespace

MenuBar::MenuBar(QWidget* parent) : QWidget(parent) {
    [[maybe_unused]] static const bool accessible =
        (QAccessible::installFactory(accessibleMenuBar), true);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setBackgroundRole(QPalette::Button);
    setMouseTracking(true); // items light up under the mouse
    new QShortcut(QKeySequence(Qt::Key_F10), this, this, &MenuBar::toggleKeyboardMode,
                  Qt::WindowShortcut);
    watchWindow();
}

QRect MenuBar::actionGeometry(QAction* action) const {
    for (const Placement& placement : arrangement().placements)
        if (placement.action == action)
            return placement.rect;
    return {};
}

QAction* MenuBar::actionAt(QPoint position) const {
    for (const Placement& placement : arrangement().placements)
        if (placement.rect.contains(position))
            return placement.action;
    return nullptr;
}

void MenuBar::chooseItem(QAction* action) {
    if (!isChoosable(action))
        return;
    // Settle the bar before the command runs: it may open a modal box, whose event loop must
    // not find the bar half pressed or holding the keyboard. It may even delete the bar, so
    // nothing of the bar is touched after trigger().
    pressed_ = nullptr;
    leaveKeyboardMode();
    setHighlighted(nullptr);
    action->trigger();
}

int MenuBar::heightForWidth(int width) const {
    return arrange(width).size.height();
}

QSize MenuBar::sizeHint() const {
    return arrange(QWIDGETSIZE_MAX).size;
}

QSize MenuBar::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

bool MenuBar::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && keyboardMode_ &&
        isNavigationKey(static_cast<QKeyEvent*>(event)->key())) {
        // While the keyboard drives the bar, these keys are its own, not the window's shortcuts.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (altPressedAlone_) {
        followAltPress(event);
    } else if (watched == watchedWindow_ && event->type() == QEvent::ShortcutOverride &&
               isVisible() && isEnabled() && isLoneAltPress(static_cast<QKeyEvent*>(event))) {
        // Alt alone toggles keyboard mode when it is released before any other key or click.
        // Those may reach any window, so the whole application is watched until then.
        altPressedAlone_ = true;
        qApp->installEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBar::followAltPress(QEvent* event) {
    bool altReleased = false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            if (event->type() != QEvent::KeyRelease)
                return; // Alt is still held, or repeats
            altReleased = true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        break;
    default:
        return;
    }
    altPressedAlone_ = false;
    qApp->removeEventFilter(this);
    if (altReleased)
        toggleKeyboardMode();
}

void MenuBar::actionEvent(QActionEvent* event) {
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        auto* accessKey = new QShortcut(this);
        accessKey->setContext(Qt::WindowShortcut); // from anywhere in the window
        connect(accessKey, &QShortcut::activated, this, [this, action] { chooseItem(action); });
        accessKeys_.insert(action, accessKey);
        updateAccessKey(action);
        break;
    }
    case QEvent::ActionChanged:
        updateAccessKey(action);
        break;
    case QEvent::ActionRemoved:
        delete accessKeys_.take(action);
        break;
    default:
        break;
    }
    if (!isChoosable(highlighted_))
        setHighlighted(nullptr);
    if (!isChoosable(pressed_))
        pressed_ = nullptr;
    relayout();
}

void MenuBar::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        relayout();
        break;
    case QEvent::ParentChange:
        watchWindow();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// Drawn as Qt's own menu bar draws itself: the items, the panel frame, then the empty rest.
void MenuBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QRegion emptyArea(rect());
    for (const Placement& placement : arrangement().placements) {
        const QRect visible = placement.rect & rect(); // an item wider than the bar is cut off
        emptyArea -= visible;
        if (!event->rect().intersects(visible))
            continue;
        QStyleOptionMenuItem option = itemOption(placement.action);
        option.rect = placement.rect;
        painter.setClipRect(visible);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }

    if (const int panel = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this)) {
        const QRegion border = QRegion(rect()) - rect().adjusted(panel, panel, -panel, -panel);
        painter.setClipRegion(border);
        emptyArea -= border;
        QStyleOptionFrame frame;
        frame.rect = rect();
        frame.palette = palette();
        frame.state = QStyle::State_None;
        frame.lineWidth = panel;
        frame.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_PanelMenuBar, &frame, &painter, this);
    }

    painter.setClipRegion(emptyArea);
    QStyleOptionMenuItem empty = barOption(this, QStyleOptionMenuItem::EmptyArea);
    empty.rect = rect();
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &empty, &painter, this);
}

void MenuBar::mouseMoveEvent(QMouseEvent* event) {
    QAction* hovered = actionAt(event->position().toPoint());
    if (!isChoosable(hovered))
        hovered = nullptr;
    // The keyboard's highlight stays while the mouse is off the items.
    if (hovered || !keyboardMode_)
        setHighlighted(hovered);
}

void MenuBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QAction* item = actionAt(event->position().toPoint());
    pressed_ = isChoosable(item) ? item : nullptr;
    if (pressed_) {
        setHighlighted(pressed_);
        update(actionGeometry(pressed_)); // now drawn sunken
    }
}

void MenuBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QAction* item = std::exchange(pressed_, nullptr);
    if (!item)
        return;
    // Like a button: only a release over the item that was pressed chooses it.
    if (actionAt(event->position().toPoint()) == item)
        chooseItem(item);
    else
        update(actionGeometry(item));
}

void MenuBar::leaveEvent(QEvent* event) {
    if (!keyboardMode_)
        setHighlighted(nullptr);
    QWidget::leaveEvent(event);
}

void MenuBar::keyPressEvent(QKeyEvent* event) {
    if (!keyboardMode_) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        setHighlighted(choosableNeighbour(highlighted_, -1));
        break;
    case Qt::Key_Right:
        setHighlighted(choosableNeighbour(highlighted_, +1));
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        chooseItem(highlighted_);
        break;
    case Qt::Key_Escape:
        leaveKeyboardMode();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void MenuBar::focusOutEvent(QFocusEvent* event) {
    leaveKeyboardMode();
    QWidget::focusOutEvent(event);
}

MenuBar::Arrangement MenuBar::arrange(int width) const {
    ensurePolished();
    const QStyle* style = this->style();
    const int panel = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int hMargin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
    const int vMargin = style->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
    const int spacing = style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);

    Arrangement result{width, {}, {}};
    int rowHeight = 0;
    for (QAction* action : shownActions(this)) {
        const QStyleOptionMenuItem option = itemOption(action);
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, action->text());
        const QSize item = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, this);
        result.placements.push_back({action, QRect(QPoint(), item)});
        rowHeight = std::max(rowHeight, item.height());
    }

    // Rows fill from the left. An item that would pass the right margin starts the next row,
    // unless it is the first of its row (x has not moved yet): then it stays and is cut off.
    const int rowLeft = panel + hMargin + spacing;
    const int rowRight = width - panel - hMargin;
    const int top = panel + vMargin;
    int row = 0;
    int x = rowLeft;
    int usedRight = panel + hMargin;
    for (Placement& placement : result.placements) {
        const int itemWidth = placement.rect.width();
        if (x != rowLeft && x + itemWidth > rowRight) {
            ++row;
            x = rowLeft;
        }
        placement.rect = QRect(x, top + row * rowHeight, itemWidth, rowHeight);
        x += itemWidth + spacing;
        usedRight = std::max(usedRight, placement.rect.right() + 1);
    }

    const int rowCount = result.placements.empty() ? 0 : row + 1;
    const int spaceBelow =
        rowCount > 0 ? style->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this) : 0;
    const QSize contents(usedRight + hMargin + panel,
                         rowCount * rowHeight + 2 * (panel + vMargin) + spaceBelow);
    QStyleOptionMenuItem bar = barOption(this, QStyleOptionMenuItem::Normal);
    bar.rect = rect();
    result.size = style->sizeFromContents(QStyle::CT_MenuBar, &bar, contents, this);
    return result;
}

const MenuBar::Arrangement& MenuBar::arrangement() const {
    if (!arrangement_ || arrangement_->width != width())
        arrangement_ = arrange(width());
    return *arrangement_;
}

void MenuBar::relayout() {
    arrangement_.reset();
    updateGeometry();
    update();
}

QStyleOptionMenuItem MenuBar::itemOption(QAction* action) const {
    QStyleOptionMenuItem option = barOption(this, QStyleOptionMenuItem::Normal);
    option.fontMetrics = fontMetrics();
    if (isEnabled() && action->isEnabled())
        option.state |= QStyle::State_Enabled;
    else
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    if (action == highlighted_) {
        option.state |= QStyle::State_Selected;
        // Styles such as Fusion light up only a sunken item (for Qt's bar, one whose menu is
        // open), so the keyboard's highlight is drawn sunken to be seen at all.
        if (keyboardMode_ || action == pressed_)
            option.state |= QStyle::State_Sunken;
    }
    if (hasFocus() || highlighted_)
        option.state |= QStyle::State_HasFocus;
    option.text = action->text();
    return option;
}

bool MenuBar::isChoosable(QAction* action) const {
    return action && action->isVisible() && action->isEnabled() && isEnabled() &&
           actions().contains(action);
}

QAction* MenuBar::choosableNeighbour(QAction* from, int step) const {
    QList<QAction*> items = actions();
    items.removeIf([this](QAction* action) { return !isChoosable(action); });
    if (items.isEmpty())
        return nullptr;
    const qsizetype at = items.indexOf(from);
    if (at < 0)
        return step > 0 ? items.front() : items.back();
    return items[(at + step + items.size()) % items.size()];
}

void MenuBar::setHighlighted(QAction* action) {
    if (highlighted_ == action)
        return;
    if (highlighted_)
        update(actionGeometry(highlighted_));
    highlighted_ = action;
    if (action)
        update(actionGeometry(action));
}

void MenuBar::updateAccessKey(QAction* action) {
    QShortcut* accessKey = accessKeys_.value(action);
    accessKey->setKey(QKeySequence::mnemonic(action->text()));
    accessKey->setEnabled(action->isVisible() && action->isEnabled());
}

// The window is watched for Alt going down. The bar sits directly in its window (it is the
// layout's menu bar), so its own parent changing is what moves it to another window.
void MenuBar::watchWindow() {
    QWidget* current = window();
    if (watchedWindow_ == current)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = current;
    current->installEventFilter(this);
}

void MenuBar::enterKeyboardMode() {
    QAction* first = choosableNeighbour(nullptr, +1);
    if (!first)
        return;
    keyboardMode_ = true;
    focusBeforeKeyboardMode_ = window()->focusWidget();
    setHighlighted(first);
    setFocus(Qt::MenuBarFocusReason);
}

void MenuBar::leaveKeyboardMode() {
    if (!keyboardMode_)
        return;
    keyboardMode_ = false;
    setHighlighted(nullptr);
    // Give the window's focus back, also when the window was left meanwhile: coming back to it
    // must not land on the bar.
    if (window()->focusWidget() == this) {
        if (focusBeforeKeyboardMode_)
            focusBeforeKeyboardMode_->setFocus(Qt::MenuBarFocusReason);
        else
            clearFocus();
    }
    focusBeforeKeyboardMode_ = nullptr;
}

void MenuBar::toggleKeyboardMode() {
    if (keyboardMode_)
        leaveKeyboardMode();
    else
        enterKeyboardMode();
}

} // namespace kelmora
