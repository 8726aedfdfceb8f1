#include "window/kernel/decimal_separator.h"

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

// Sees every event of the application; a locale change has the separator read again, and goes
// on to QApplication, which passes it to the windows.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange)
            rereadDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

char16_t userDecimalSeparator() {
    // "de_DE.UTF-8@euro" names the locale de_DE; "C", "POSIX" and unknown names give ".".
    const QString name = userNumericLocale().section(u'.', 0, 0).section(u'@', 0, 0);
    const QString separator = QLocale(name).decimalPoint();
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

void followUserLocaleChanges() {
    qApp->installEventFilter(new LocaleWatcher(qApp));
}

} // namespace kelmora
