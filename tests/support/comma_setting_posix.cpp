#include "tests/support/comma_setting.h"

#include <QCoreApplication>
#include <QEvent>

namespace kelmora {

void announceLocaleSettingChange() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

struct CommaSetting::Saved {
    QByteArray lcAll = qgetenv("LC_ALL"); // null when it was not set
};

CommaSetting::CommaSetting() : saved_(std::make_unique<Saved>()) {
    qputenv("LC_ALL", "de_DE.UTF-8");
    announceLocaleSettingChange();
}

CommaSetting::~CommaSetting() {
    if (saved_->lcAll.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved_->lcAll);
    announceLocaleSettingChange();
}

} // namespace kelmora
