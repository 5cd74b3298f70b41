#pragma once

#include "FileDialogs.h"

class QWidget;

namespace reten {

// The desktop's file dialogs, modal over the active window. Each dialog,
// told by its title, opens in the folder it was last left in (kept in the
// user's settings) while that folder still exists, otherwise where the
// caller says; a cancelled dialog keeps the folder it had.
class QtFileDialogs : public FileDialogs {
  public:
    QString fileToSave(const QString &title, const QString &proposed,
                       const QString &filter) override;
    QString folder(const QString &title, const QString &from) override;
    QString fileToOpen(const QString &title, const QString &from, const QString &filter) override;
};

} // namespace reten
