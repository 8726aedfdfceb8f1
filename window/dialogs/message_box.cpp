#include "window/dialogs/message_box.h"

#include "window/dialogs/box_stacking.h"
#include "window/kernel/title.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace kelmora {

namespace {

const QString kSeparatorLine(27, u'-');
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

// The box's message. Qt's label measures its text anew for each size the box's layout asks of
// it, shaping the whole text every time, and that was most of the work between the key press
// and the box on screen. A text no wider than the box lets it be takes the same size at every
// width the box can give it, so the box measures it once, as the text is given, and its size
// is what the label would have found. A wider text, which wraps, or one with tabs, the label
// measures itself.
class MessageText : public QLabel {
public:
    using QLabel::QLabel;

    // Shows `text`; `unwrapped` is its size when it needs no wrapping, else nothing.
    void setText(const QString& text, std::optional<QSize> unwrapped) {
        unwrapped_ = unwrapped;
        QLabel::setText(text);
    }

    QSize sizeHint() const override { return unwrapped_ ? *unwrapped_ : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override {
        return unwrapped_ ? *unwrapped_ : QLabel::minimumSizeHint();
    }
    int heightForWidth(int width) const override {
        return unwrapped_ ? unwrapped_->height() : QLabel::heightForWidth(width);
    }

private:
    std::optional<QSize> unwrapped_;
};

MessageBox::MessageBox(Kind kind, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      kind_(kind), textLabel_(new MessageText(this)),
      okButton_(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(applicationTitle());
    setWindowModality(Qt::ApplicationModal);

    textLabel_->setTextFormat(Qt::PlainText);
    textLabel_->setWordWrap(true);
    textLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);

    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    // The keyboard is on OK from the start, not only once the window system makes the box
    // active: keys typed ahead of the box (a Space after Alt+Y) reach it as it opens.
    okButton_->setFocus();

    auto* message = new QHBoxLayout;
    message->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
    if (kind == Kind::Error) {
        auto* icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        icon->setAccessibleName(QStringLiteral("Error"));
        message->addWidget(icon);
    }
    message->addWidget(textLabel_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(message);
    layout->addLayout(buttons);
}

void MessageBox::setText(const QString& text) {
    text_ = text;
    // As wide as the text needs, up to half the screen; only longer text wraps. A box never
    // grows beyond the screen: a text too long for it is clipped, and only as much of it as
    // could ever show is laid out, so that even a huge text opens the box at once.
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
            ->availableGeometry();
    const int widest = screen.width() / 2;
    const int tallest = screen.height() * 3 / 4;
    const QFontMetrics metrics = textLabel_->fontMetrics();
    const qsizetype showable = qsizetype{widest / std::max(1, metrics.horizontalAdvance(u'.'))} *
                               (tallest / std::max(1, metrics.lineSpacing()) + 1);
    const QString shown = text.left(showable);
    const QRect area(0, 0, widest, tallest);
    const QRect unwrapped = metrics.boundingRect(area, 0, shown);
    // Wrapping lays tabs out anew, and the label measures no empty text at all.
    const bool fits = unwrapped.width() <= widest && !shown.isEmpty() && !shown.contains(u'\t');
    const QRect wrapped = fits ? unwrapped : metrics.boundingRect(area, Qt::TextWordWrap, shown);
    textLabel_->setText(shown, fits ? std::optional(unwrapped.size()) : std::nullopt);
    textLabel_->setMinimumWidth(std::min(wrapped.width(), widest));
    textLabel_->setMaximumSize(widest, tallest);
}

QString MessageBox::shownText() const {
    return textLabel_->text();
}

QString MessageBox::clipboardText() const {
    QString buttonCaptions = okButton_->text().remove(u'&') + QStringLiteral("   ");
    QString copied;
    for (const QString& line : {kSeparatorLine, windowTitle(), kSeparatorLine, text(),
                                kSeparatorLine, buttonCaptions, kSeparatorLine})
        copied += line + kLineEnd;
    return copied;
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    // Esc is handled by QDialog (reject); Enter by the default button.
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        QApplication::beep();
        emit bellRung();
        QGuiApplication::clipboard()->setText(clipboardText());
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageBox::createNativeWindow() {
    keepHiddenBoxInactive(*this);
    create();
}

void MessageBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    bringBoxForward(*this);
    // Centred on the screen, not on the window that opened it.
    const QRect screen = this->screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screen.center());
    move(frame.topLeft());
    // The box's accessible name is its text, which may have changed while it was hidden; a
    // reader that keeps the names it has read (Orca 48) learns it afresh.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void MessageBox::done(int result) {
    QDialog::done(result);
    // Without a window manager nothing else would, and typing would go nowhere.
    if (QWidget* owner = parentWidget())
        owner->window()->activateWindow();
}

QString errorText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace kelmora
