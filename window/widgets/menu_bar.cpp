#include "window/widgets/menu_bar.h"

#include "window/kernel/lone_alt_watcher.h"
#include "window/widgets/menu_bar_rows.h"

#include <QAction>
#include <QActionEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <optional>
#include <utility>

namespace kelmora {

namespace {

// What a key does while the keyboard drives the bar. These keys are the bar's own then, not the
// window's shortcuts.
enum class KeyCommand { Previous, Next, Choose, Leave };

constexpr struct {
    Qt::Key key;
    KeyCommand command;
} kKeyCommands[] = {
    {Qt::Key_Left, KeyCommand::Previous}, {Qt::Key_Right, KeyCommand::Next},
    {Qt::Key_Up, KeyCommand::Choose},     {Qt::Key_Down, KeyCommand::Choose},
    {Qt::Key_Return, KeyCommand::Choose}, {Qt::Key_Enter, KeyCommand::Choose},
    {Qt::Key_Space, KeyCommand::Choose},  {Qt::Key_Escape, KeyCommand::Leave},
};

std::optional<KeyCommand> keyCommand(int key) {
    for (const auto& entry : kKeyCommands)
        if (entry.key == key)
            return entry.command;
    return std::nullopt;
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

} // namespace

MenuBar::MenuBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setBackgroundRole(QPalette::Button);
    setMouseTracking(true); // items light up under the mouse
    new QShortcut(QKeySequence(Qt::Key_F10), this, this, &MenuBar::toggleKeyboardMode,
                  Qt::WindowShortcut);
    // Alt alone, pressed and released, also toggles keyboard mode. The bar sits directly in its
    // window (it is the layout's menu bar), so its own parent changing moves it to another one.
    altWatcher_ = new LoneAltWatcher(this);
    connect(altWatcher_, &LoneAltWatcher::released, this, &MenuBar::toggleKeyboardMode);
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
    if (!isItem(action))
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
        keyCommand(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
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
    if (!isItem(highlighted_))
        setHighlighted(nullptr);
    if (!isItem(pressed_))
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
        altWatcher_->watchWindow();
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
    // The keyboard's highlight stays while the mouse is off the items.
    if (hovered || !keyboardMode_)
        setHighlighted(hovered);
}

void MenuBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = actionAt(event->position().toPoint());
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
    const std::optional<KeyCommand> command =
        keyboardMode_ ? keyCommand(event->key()) : std::nullopt;
    if (!command) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (*command) {
    case KeyCommand::Previous:
        setHighlighted(neighbour(highlighted_, -1));
        break;
    case KeyCommand::Next:
        setHighlighted(neighbour(highlighted_, +1));
        break;
    case KeyCommand::Choose:
        chooseItem(highlighted_);
        break;
    case KeyCommand::Leave:
        leaveKeyboardMode();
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
    std::vector<int> itemWidths;
    int rowHeight = 0;
    const QList<QAction*> items = actions();
    const std::vector<QSize>& texts = textSizes();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QAction* action = items[qsizetype(i)];
        const QStyleOptionMenuItem option = itemOption(action);
        const QSize item = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, texts[i], this);
        result.placements.push_back({action, {}});
        itemWidths.push_back(item.width());
        rowHeight = std::max(rowHeight, item.height());
    }

    const RowSpace space{panel + hMargin + spacing, width - panel - hMargin, panel + vMargin,
                         rowHeight, spacing};
    const FilledRows rows = fillRows(itemWidths, space);
    int usedRight = panel + hMargin;
    for (std::size_t i = 0; i < rows.items.size(); ++i) {
        result.placements[i].rect = rows.items[i];
        usedRight = std::max(usedRight, rows.items[i].right() + 1);
    }

    const int rowCount = rows.count;
    const int spaceBelow =
        rowCount > 0 ? style->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this) : 0;
    const QSize contents(usedRight + hMargin + panel,
                         rowCount * rowHeight + 2 * (panel + vMargin) + spaceBelow);
    QStyleOptionMenuItem bar = barOption(this, QStyleOptionMenuItem::Normal);
    bar.rect = rect();
    result.size = style->sizeFromContents(QStyle::CT_MenuBar, &bar, contents, this);
    return result;
}

const std::vector<QSize>& MenuBar::textSizes() const {
    if (!textSizes_) {
        textSizes_.emplace();
        for (const QAction* action : actions())
            textSizes_->push_back(fontMetrics().size(Qt::TextShowMnemonic, action->text()));
    }
    return *textSizes_;
}

const MenuBar::Arrangement& MenuBar::arrangement() const {
    if (!arrangement_ || arrangement_->width != width())
        arrangement_ = arrange(width());
    return *arrangement_;
}

void MenuBar::relayout() {
    textSizes_.reset();
    arrangement_.reset();
    updateGeometry();
    update();
}

QStyleOptionMenuItem MenuBar::itemOption(QAction* action) const {
    QStyleOptionMenuItem option = barOption(this, QStyleOptionMenuItem::Normal);
    option.fontMetrics = fontMetrics();
    option.state |= QStyle::State_Enabled; // every command is always available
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

bool MenuBar::isItem(QAction* action) const {
    return action && actions().contains(action);
}

QAction* MenuBar::neighbour(QAction* from, int step) const {
    const QList<QAction*> items = actions();
    if (items.isEmpty())
        return nullptr;
    const qsizetype at = items.indexOf(from);
    // From no item, as on entering keyboard mode or once the highlighted item was removed: the
    // first item forwards, the last backwards.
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
}

void MenuBar::enterKeyboardMode() {
    QAction* first = neighbour(nullptr, +1);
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
