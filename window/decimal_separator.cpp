#include "window/decimal_separator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace kelmora {

namespace {

char16_t current = u'.';

QString userNumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

void readUserLocale() {
    current = decimalSeparatorOfLocale(userNumericLocale());
}

// Sees every event of the application; a locale change makes it read the separator again.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange)
            readUserLocale();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

char16_t decimalSeparatorOfLocale(const QString& localeName) {
    // "de_DE.UTF-8@euro" names the locale de_DE; "C", "POSIX" and unknown names give ".".
    const QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    const QString separator = QLocale(name).decimalPoint();
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

char16_t decimalSeparator() {
    return current;
}

void startDecimalSeparator() {
    readUserLocale();
    qApp->installEventFilter(new LocaleWatcher(qApp));
}

} // namespace kelmora
