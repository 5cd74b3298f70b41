#pragma once

#include "core/Message.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace reten {

// A multi-line text field. Lines are separated by a two-character line
// break (CR LF) in text() and in the length limit, as the stored remarks
// count them. Enter inserts the line break and then moves the focus on as
// Tab does (to the explicit next field when one is set). Esc emits
// escapePressed(). Upper-case on leaving is on request, as in the one-line
// fields. Typed, pasted and dropped text follows the entry rules
// (enterableText): a tab becomes a blank, line breaks stay, other control
// characters are dropped, and a character without a Windows-1252 byte is
// left out and entryRefused() says so.
class MultiLineTextField : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit MultiLineTextField(QWidget *parent = nullptr);
    MultiLineTextField(int maxLength, QWidget *parent = nullptr);

    void setMaxLength(int maxLength);
    int maxLength() const { return maxLength_; }
    void setNextField(QWidget *next) { next_ = next; }
    void setUpperCaseOnLeave(bool on) { upperOnLeave_ = on; }
    bool upperCaseOnLeave() const { return upperOnLeave_; }

    // The text with CR LF between lines.
    QString text() const;
    void setText(const QString &text);

    // Selects the whole text and leaves the caret at position 0.
    void selectAllFromStart();

    static QString lineBreak() { return QStringLiteral("\r\n"); }

  signals:
    void escapePressed();
    // Typed or pasted characters were left out; the screen shows `message`.
    void entryRefused(const reten::Message &message);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    int length() const { return int(text().size()); }
    void insertLimited(const QString &entered);

    int maxLength_ = 32767;
    QPointer<QWidget> next_;
    bool upperOnLeave_ = false;
};

} // namespace reten
