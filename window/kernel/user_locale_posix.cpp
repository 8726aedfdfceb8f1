#include "window/kernel/user_locale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace kelmora {

namespace {

// The locale that sets number formats: LC_ALL, else LC_NUMERIC, else LANG.
QString userNumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Sees every event of the application; a locale change calls its function.
class LocaleWatcher : public QObject {
public:
    LocaleWatcher(void (*changed)(), QObject* parent) : QObject(parent), changed_(changed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange)
            changed_();
        return QObject::eventFilter(watched, event);
    }

private:
    void (*changed_)();
};

} // namespace

char16_t userDecimalSeparator() {
    // "de_DE.UTF-8@euro" names the locale de_DE; "C", "POSIX" and unknown names give ".".
    const QString name = userNumericLocale().section(u'.', 0, 0).section(u'@', 0, 0);
    const QString separator = QLocale(name).decimalPoint();
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

void followUserLocaleChanges(void (*changed)()) {
    qApp->installEventFilter(new LocaleWatcher(changed, qApp));
}

} // namespace kelmora
