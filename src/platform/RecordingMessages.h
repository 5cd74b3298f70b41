#pragma once

#include "Messages.h"

#include <QList>
#include <deque>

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
};

} // namespace reten
