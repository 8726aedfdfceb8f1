#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelmora {

class MessageText;

// The program's two boxes: the information box (results and notices, no icon) and the error
// box (a failed command, with the stop icon). Both are captioned with the application title,
// show their text as plain text, have one "OK" button for Enter, Esc and click, and put
// themselves on the clipboard on Ctrl+C.
class MessageBox : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Information, Error };

    MessageBox(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }
    // The text as the box shows it: cut to what could ever fit on the screen.
    QString shownText() const;
    // Shows `text` in place of the box's text.
    void setText(const QString& text);
    QPushButton* okButton() const { return okButton_; }

    // Makes the box's native window before it is shown. (winId() would make the native
    // windows of all the parent's other children as well.)
    void createNativeWindow();

    // What Ctrl+C puts on the clipboard.
    QString clipboardText() const;

    // Closes the box and gives the keyboard back to the window it was opened over.
    void done(int result) override;

signals:
    // Rung on Ctrl+C, beside the system beep (which not every platform can sound).
    void bellRung();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Kind kind_;
    QString text_;
    MessageText* textLabel_;
    QPushButton* okButton_;
};

// The error box's text for a failure message: a full stop is added unless the message is empty
// or ends in "." or a character that sorts before it.
QString errorText(const QString& message);

} // namespace kelmora
