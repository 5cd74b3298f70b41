#pragma once

#include "platform/Messages.h"

#include <QList>
#include <deque>
#include <functional>

namespace reten {

// Test double: records every message and answers questions from a script
// (No, or Cancel, when the script is empty, so an unexpected question never
// destroys data).
class RecordingMessages : public Messages {
  public:
    struct Shown : Message {
        MessageButtons buttons = MessageButtons::Ok;
    };

    MessageAnswer show(const Message &message, MessageButtons buttons) override {
        if (whileShown)
            whileShown();
        shown.append({message, buttons});
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel : MessageAnswer::No;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void answerNext(MessageAnswer answer) { answers.push_back(answer); }
    void clear() {
        shown.clear();
        answers.clear();
    }
    const Shown &last() const { return shown.constLast(); }

    QList<Shown> shown;
    std::deque<MessageAnswer> answers;
    // Runs as each message shows, in place of the box: a test makes the
    // double stand in the way of the user's input as the modal box does.
    std::function<void()> whileShown;
};

} // namespace reten
