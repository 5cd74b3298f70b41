#pragma once

#include "platform/FileDialogs.h"

#include <QStringList>

namespace reten {

// Test double: answers from a script (empty, as a cancelled dialog, when the
// script is done) and records every question.
class AnsweringFileDialogs : public FileDialogs {
  public:
    QString fileToSave(const QString &title, const QString &proposed,
                       const QString &filter) override {
        questions.append(title + u'|' + proposed + u'|' + filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString folder(const QString &title, const QString &from) override {
        questions.append(title + u'|' + from);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString fileToOpen(const QString &title, const QString &from, const QString &filter) override {
        questions.append(title + u'|' + from + u'|' + filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList questions; // "title|offered|filter" ("title|from" for a folder), in order
};

} // namespace reten
