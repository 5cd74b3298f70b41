#pragma once

#include "HelpViewer.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace reten {

// The help page in a window of its own: the page (its links followed inside
// the window) and a search box that finds a text forwards (Enter, F3) or
// backwards (Shift+Enter, Shift+F3), starting over at the other end. Ctrl+F
// goes to the search box, Esc closes the window. Closing it never ends the
// application.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page at `path`; false when it cannot be read.
    bool open(const QString &path);
    // Finds the search box's text after (or before) the selection; false,
    // with the box marked, when the page does not hold it.
    bool findNext(bool backwards = false);

  private:
    QTextBrowser *page_;
    QLineEdit *search_;
    QLabel *notFound_;
    QPushButton *previous_;
    QPushButton *next_;
};

// The real help viewer: one HelpWindow, opened on the page asked for and
// brought to the front; no program outside this one is needed.
class WindowHelpViewer : public HelpViewer {
  public:
    WindowHelpViewer();
    ~WindowHelpViewer() override;
    bool open(const QString &path) override;

  private:
    std::unique_ptr<HelpWindow> window_;
};

} // namespace reten
