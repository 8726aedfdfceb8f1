#include "window/accessible/announcer.h"
#include "window/accessible/childless_accessible.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace kelmora {

namespace {

// What a window tells assistive tools of itself, for a screen reader to speak without the
// keyboard focus moving: a notification, which a reader speaks as it shows. (Qt 6.4's bridge
// to AT-SPI passes on no announcement or alert events.) It is none of the window's children:
// it exists for such events alone.
class AnnouncementAccessible : public ChildlessAccessible {
public:
    explicit AnnouncementAccessible(QWidget* window) : ChildlessAccessible(window) {}

    void setMessage(const QString& message) { message_ = message; }

    bool isValid() const override { return parentWidget() != nullptr; }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? message_ : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::State state() const override { return {}; }

private:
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

} // namespace kelmora
