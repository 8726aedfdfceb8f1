#include "window/dialogs/ready_boxes.h"

#include "window/dialogs/box_run.h"
#include "window/dialogs/message_box.h"
#include "window/kernel/heap_trim.h"

#include <QEvent>
#include <QTimer>
#include <memory>

namespace kelmora {

namespace {

// The hidden box of this kind that `window` holds ready, or null.
MessageBox* readyBox(MessageBox::Kind kind, QWidget* window) {
    for (MessageBox* box : window->findChildren<MessageBox*>(Qt::FindDirectChildrenOnly))
        if (box->kind() == kind && !box->isVisible())
            return box;
    return nullptr;
}

// Full-width punctuation, digits and Latin letters, which the boxes' Chinese texts have beside
// the characters of the window's own captions. For them Qt looks up and loads fallback faces
// the window has not needed, which the first box would otherwise wait for (its figures:
// docs/reliability.md).
const QString kTextSample = QStringLiteral("：（）！，。0123456789.Aa'");

// Makes a box of this kind ready over `window`, native window and all, unless one is, with
// the faces its text may need loaded.
void makeReady(MessageBox::Kind kind, QWidget* window) {
    if (readyBox(kind, window))
        return;
    auto* box = new MessageBox(kind, QString(), window);
    box->createNativeWindow();
    box->fontMetrics().horizontalAdvance(kTextSample);
    releaseFreedMemory();
}

// Makes the window's boxes ready on the turns of the event loop after its first drawing, so
// that neither the window's first appearance nor its first box waits for them: the
// information box first, then, on a turn of its own, the error box, whose stop icon is looked
// up through the icon themes, so that a key pressed meanwhile waits for one box at most.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [window] {
                makeReady(MessageBox::Kind::Information, window);
                QTimer::singleShot(0, window,
                                   [window] { makeReady(MessageBox::Kind::Error, window); });
            });
            deleteLater();
        }
        return false;
    }
};

// A new box is a new native window, and each new native window is sent the program icon's
// seven sizes, which the window system takes in before the box can appear. So a window holds a
// box of each kind ready, made while nobody waits for it, and a box that is wanted is only
// given its text. Once it is gone, the next one is made.
void showBox(MessageBox::Kind kind, QWidget* parent, const QString& text) {
    if (!parent) {
        MessageBox box(kind, text);
        runBox(box);
        return;
    }
    std::unique_ptr<MessageBox> box(readyBox(kind, parent));
    if (box)
        box->setText(text);
    else
        box = std::make_unique<MessageBox>(kind, text, parent);
    runBox(*box);
    box.reset();
    QTimer::singleShot(0, parent, [kind, parent] { makeReady(kind, parent); });
}

} // namespace

void holdBoxesReady(QWidget* window) {
    new FirstPaintWatcher(window);
}

void showInformation(QWidget* parent, const QString& text) {
    showBox(MessageBox::Kind::Information, parent, text);
}

void showError(QWidget* parent, const QString& message) {
    showBox(MessageBox::Kind::Error, parent, errorText(message));
}

} // namespace kelmora
