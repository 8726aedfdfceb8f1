#include "window/tform1.h"

#include "calc/calculation.h"
#include "window/accessible/announcer.h"
#include "window/dialogs/ready_boxes.h"
#include "window/dispatcher.h"
#include "window/help_notice.h"
#include "window/kernel/decimal_separator.h"
#include "window/kernel/early_keys.h"
#include "window/kernel/shortcuts_in_turn.h"
#include "window/widgets/menu_bar.h"
#include "window/widgets/picture.h"
#include "window/widgets/song_font.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace kelmora {

namespace {

constexpr QPoint kFramePosition(253, 135);
constexpr QSize kClientSize(399, 223);
constexpr QColor kCaptionBackground(0, 255, 0); // lime
constexpr QColor kEntryBackground(0, 128, 0);   // green

QByteArray storedPicture() {
    QFile file(QStringLiteral(":/rose.jpg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::u16string_view view(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A screen reader names each entry by its caption, exactly as the caption reads, and relates
// the two. The captions hold no access key, so this changes nothing for the keyboard.
void labelForReaders(QLabel* caption, QLineEdit* entry) {
    caption->setBuddy(entry);
}

// Preparing the Song face and laying out text in it is most of what the window would cost at
// start-up, so a pair gets its fonts, and its caption the size of its text, when it is first
// revealed; until then nobody sees either.
void layOutPair(QLineEdit* entry, QLabel* caption) {
    entry->setFont(songFont(false));
    caption->setFont(songFont(true));
    caption->adjustSize(); // the caption sizes itself to its text; its corner stays
}

// Reveals a field pair: its entry, then its caption. Nothing else changes; a screen reader
// hears that the pair appeared, with its value, while the keyboard focus stays where it is.
void reveal(QLineEdit* entry, QLabel* caption) {
    if (!caption->isHidden())
        return;
    if (!caption->testAttribute(Qt::WA_SetFont))
        layOutPair(entry, caption);
    entry->show();
    caption->show();
    announce(entry, caption->text() + u' ' + entry->text());
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kelmora"));
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    // Keys pass through the application's event filters (QCoreApplication::installEventFilter)
    // before the window's own, the last installed first:
    //   LoneAltWatcher (window/kernel/lone_alt_watcher.h), only while Alt is held down;
    //   ShortcutsInTurn, then EarlyKeys, installed here the other way round;
    //   the AT-SPI bridge's QSpiApplicationAdaptor wherever it last installed itself, which it
    //   does each time a screen reader's listeners change (AtSpiAdaptor::updateEventListeners):
    //   before or after ours.
    // A key event that is not spontaneous is a replayed one: posted again by the bridge once the
    // reader has answered, or by EarlyKeys or ShortcutsInTurn, or Qt's ShortcutOverride for such
    // a press. The keys a filter holds are spontaneous ones alone, so none is held twice, and
    // each filter takes a replayed key for the one it has already met.
    new EarlyKeys(this);       // keys typed as the window appears reach its commands too
    new ShortcutsInTurn(this); // and access keys act after the keys typed before them

    MainMenu1 = new MenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    clientArea_ = new QWidget(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetNoConstraint); // the window has no minimum size
    layout->setMenuBar(MainMenu1);
    layout->addWidget(clientArea_);

    // Children are drawn in the order they are made: picture, captions, entries.
    Image1 = new Picture(storedPicture(), clientArea_);
    Image1->setObjectName(QStringLiteral("Image1")); // follows the client area's size itself

    Label1 = makeCaption(QStringLiteral("Label1"), QStringLiteral("需用系数  Kx"), {10, 33});
    Label2 = makeCaption(QStringLiteral("Label2"), QStringLiteral("功率因数cosφ"), {10, 72});
    Label3 = makeCaption(QStringLiteral("Label3"), QStringLiteral("三相电压  Va"), {10, 112});
    Label4 = makeCaption(QStringLiteral("Label4"), QStringLiteral("额定功率  Pe"), {10, 152});
    Edit1 = makeEntry(QStringLiteral("Edit1"), QStringLiteral("0.9"), {105, 30, 75, 28});
    Edit2 = makeEntry(QStringLiteral("Edit2"), QStringLiteral("0.9"), {105, 69, 75, 28});
    Edit3 = makeEntry(QStringLiteral("Edit3"), QStringLiteral("658.1793"), {105, 109, 75, 28});
    Edit4 = makeEntry(QStringLiteral("Edit4"), QStringLiteral("20000"), {105, 149, 75, 28});
    labelForReaders(Label1, Edit1);
    labelForReaders(Label2, Edit2);
    labelForReaders(Label3, Edit3);
    labelForReaders(Label4, Edit4);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);

    g1 = makeCommand(QStringLiteral("g1"), QStringLiteral("需用系数(&T)"), &TForm1::g1Click);
    h1 = makeCommand(QStringLiteral("h1"), QStringLiteral("功率因数(&U)"), &TForm1::h1Click);
    n1 = makeCommand(QStringLiteral("n1"), QStringLiteral("三相电压(&V)"), &TForm1::n1Click);
    N11 = makeCommand(QStringLiteral("N11"), QStringLiteral("额定功率(&W)"), &TForm1::N11Click);
    N2 = makeCommand(QStringLiteral("N2"), QStringLiteral("帮助(&X)"), &TForm1::N2Click);
    N3 = makeCommand(QStringLiteral("N3"), QStringLiteral("计算电流(&Y)"), &TForm1::N3Click);
    N4 = makeCommand(QStringLiteral("N4"), QStringLiteral("退出(&Z)"), &TForm1::N4Click);

    resize(kClientSize.width(),
           kClientSize.height() + MainMenu1->heightForWidth(kClientSize.width()));
    move(kFramePosition);
    holdBoxesReady(this);
}

QLabel* TForm1::makeCaption(const QString& name, const QString& text, QPoint position) {
    auto* caption = new QLabel(text, clientArea_);
    caption->setObjectName(name);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAutoFillBackground(true);
    QPalette colours = caption->palette();
    colours.setColor(QPalette::Window, kCaptionBackground);
    colours.setColor(QPalette::WindowText, Qt::black);
    caption->setPalette(colours);
    caption->move(position);
    caption->hide();
    return caption;
}

QLineEdit* TForm1::makeEntry(const QString& name, const QString& text, QRect geometry) {
    auto* entry = new QLineEdit(text, clientArea_);
    entry->setObjectName(name);
    entry->setMaxLength(std::numeric_limits<int>::max());
    QPalette colours = entry->palette();
    colours.setColor(QPalette::Base, kEntryBackground);
    colours.setColor(QPalette::Text, Qt::white);
    entry->setPalette(colours);
    entry->setGeometry(geometry);
    entry->hide();
    return entry;
}

QAction* TForm1::makeCommand(const QString& name, const QString& caption,
                             void (TForm1::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this,
            [this, handler] { dispatchCommand(this, [this, handler] { (this->*handler)(); }); });
    MainMenu1->addAction(action);
    return action;
}

void TForm1::g1Click() {
    reveal(Edit1, Label1);
}
void TForm1::h1Click() {
    reveal(Edit2, Label2);
}
void TForm1::n1Click() {
    reveal(Edit3, Label3);
}
void TForm1::N11Click() {
    reveal(Edit4, Label4);
}

void TForm1::N2Click() {
    showInformation(this, QString::fromUtf16(KELMORA_HELP_NOTICE));
}

void TForm1::N3Click() {
    // The entries are read whether or not their pairs are visible.
    const QString kx = Edit1->text(), cosPhi = Edit2->text(), va = Edit3->text(),
                  pe = Edit4->text();
    const std::u16string message =
        calculateCurrent({view(kx), view(cosPhi), view(va), view(pe)}, decimalSeparator());
    showInformation(this, QString::fromStdU16String(message));
}

void TForm1::N4Click() {
    close();
}

} // namespace kelmora
