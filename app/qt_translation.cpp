#include "app/qt_translation.h"

#include "app/qt_translations_folder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace kelmora {

QTranslator* installQtTranslation(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          qtTranslationsFolder()))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    // A right-to-left translation would mirror the window; its Chinese texts and fixed places
    // read left to right whatever the language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return translator.release();
}

} // namespace kelmora
