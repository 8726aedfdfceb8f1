#pragma once

class QLocale;
class QTranslator;

namespace kelmora {

// Installs Qt's own translation for `locale` (the texts Qt's widgets show, such as an entry's
// context menu), and returns it, owned by the application. Returns null when Qt has none for
// that language. The program's own texts are not translated.
QTranslator* installQtTranslation(const QLocale& locale);

} // namespace kelmora
