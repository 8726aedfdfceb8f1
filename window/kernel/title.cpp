#include "window/kernel/title.h"

#include "window/kernel/program_file.h"

namespace kelmora {

QString titleOfProgram(const QString& programPath) {
    QString name = programPath.mid(programPath.lastIndexOf(u'/') + 1);
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return name;
    // The first character stays as it is, even when it takes two UTF-16 units.
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

const QString& applicationTitle() {
    static const QString title = titleOfProgram(programFilePath());
    return title;
}

} // namespace kelmora
