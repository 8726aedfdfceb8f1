#include "tests/support/comma_setting.h"

#include <QCoreApplication>
#include <QEvent>

namespace kelmora {

void announceLocaleSettingChange() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

CommaSetting::CommaSetting() {
    if (qEnvironmentVariableIsSet("LC_ALL"))
        saved_ = qEnvironmentVariable("LC_ALL");
    qputenv("LC_ALL", "de_DE.UTF-8");
    announceLocaleSettingChange();
}

CommaSetting::~CommaSetting() {
    if (saved_.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved_.toLocal8Bit());
    announceLocaleSettingChange();
}

} // namespace kelmora
