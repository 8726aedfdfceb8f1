#include "window/accessible/entry_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kelmora {

namespace {

// An entry for assistive tools: editable text. Works around Qt's own interface for a line edit
// (QAccessibleLineEdit, src/widgets/accessible/simplewidgets.cpp, Qt 6.4), whose
// attributes() reports an empty run at each offset (start and end both the offset): a screen
// reader that reads a text run by run (Orca 43) then drops the last character. That class is
// private to Qt Widgets (simplewidgets_p.h), so its one function cannot be overridden: the whole
// text and editable-text interface is written here, over the same QLineEdit calls, reporting a
// single run over the whole text. It can go when Qt's line edit reports a run that spans the
// text, or makes its interface public.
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

} // namespace

QAccessibleInterface* accessibleEntry(QLineEdit* entry) {
    return new EntryAccessible(entry);
}

} // namespace kelmora
