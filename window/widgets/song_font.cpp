#include "window/widgets/song_font.h"

#include <QStringList>

namespace kelmora {

namespace {

constexpr int kFontPixels = 14;

} // namespace

void substituteSongFaces() {
    // Where the face is known by its English name only (Windows in another language), that
    // name; then the Song faces of Linux systems (which Wine passes on to Windows programs);
    // then a face that every Windows 10 and 11 has, sans serif but with the same characters.
    const QStringList songFaces = {
        QStringLiteral("SimSun"),           QStringLiteral("NSimSun"),
        QStringLiteral("AR PL UMing CN"),   QStringLiteral("AR PL UMing TW"),
        QStringLiteral("AR PL UMing HK"),   QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), songFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songFaces.mid(1));
}

QFont songFont(bool bold) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kFontPixels);
    font.setBold(bold);
    // Solid pixels, from the face's own bitmaps where it has them at this size: antialiased,
    // the thin strokes of white digits on green fade to about 3:1 against it.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace kelmora
