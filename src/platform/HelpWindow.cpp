/*
 * Shows local help pages in a separate window with a text search that wraps around. The buttons,
 * the Enter key and the shortcuts all lead to findNext(), which moves the page's selection and
 * marks the search box when nothing matches. WindowHelpViewer creates the window at the first
 * request and uses it again for later ones.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

// The widgets get this window as parent, so Qt deletes them with it and the raw pointers need no
// cleanup.
HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), page_(new QTextBrowser(this)), search_(new QLineEdit(this)),
      notFound_(new QLabel(u"No se encontró el texto"_s, this)),
      previous_(new QPushButton(u"&Anterior"_s, this)),
      next_(new QPushButton(u"S&iguiente"_s, this)) {
    setObjectName(u"VentanaAyuda"_s);
    setWindowTitle(u"Ayuda"_s);
    // Closing the help never ends the application, even when it is the
    // last window left.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 640);

    page_->setObjectName(u"PaginaAyuda"_s);
    // Links to other pages and anchors open here; a link out of the help
    // (a web address, mail) goes to the desktop.
    page_->setOpenLinks(true);
    page_->setOpenExternalLinks(true);
    // Following a link changes the source as well, so the title keeps up with the page; one
    // without a title falls back to "Ayuda".
    connect(page_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = page_->documentTitle();
        setWindowTitle(title.isEmpty() ? u"Ayuda"_s : title);
    });

    auto *label = new QLabel(u"&Buscar:"_s, this);
    label->setBuddy(search_);
    search_->setObjectName(u"BuscarAyuda"_s);
    search_->setClearButtonEnabled(true);
    notFound_->setObjectName(u"NoEncontrado"_s);
    notFound_->hide();
    previous_->setObjectName(u"BuscarAnterior"_s);
    next_->setObjectName(u"BuscarSiguiente"_s);
    for (QPushButton *button : {previous_, next_})
        button->setAutoDefault(false);
    connect(search_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // The mark speaks of the text last searched, so any edit clears it.
    connect(search_, &QLineEdit::textChanged, this, [this] {
        notFound_->hide();
        search_->setStyleSheet(QString());
    });
    connect(next_, &QPushButton::clicked, this, [this] { findNext(); });
    connect(previous_, &QPushButton::clicked, this, [this] { findNext(true); });

    // The window context makes the keys work whether the focus is in the page or in the search
    // box.
    const auto addShortcut = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addShortcut(QKeySequence::Find, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    addShortcut(QKeySequence::FindNext, [this] { findNext(); });
    addShortcut(QKeySequence::FindPrevious, [this] { findNext(true); });
    addShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), [this] { findNext(true); });
    // Return and the keypad's Enter are different keys to Qt, so each needs its own shortcut.
    addShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Enter), [this] { findNext(true); });
    addShortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(search_, 1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(notFound_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(page_, 1);
    setTabOrder(search_, previous_);
    setTabOrder(previous_, next_);
    setTabOrder(next_, page_);
}

bool HelpWindow::open(const QString &path) {
    const QFileInfo file(path);
    // Checked before the source changes, so a bad path leaves the current page in place.
    if (!file.isFile() || !file.isReadable())
        return false;
    page_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

bool HelpWindow::findNext(bool backwards) {
    const QString text = search_->text();
    if (text.isEmpty())
        return false;
    // Without flags the search runs forwards and ignores case.
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = page_->find(text, flags);
    if (!found) {
        // From the other end of the page once more.
        const QTextCursor before = page_->textCursor();
        // The search starts at the cursor, so it is moved to the end the search comes from. If
        // this fails too, the saved cursor brings back the reader's place and selection.
        page_->moveCursor(backwards ? QTextCursor::End : QTextCursor::Start);
        found = page_->find(text, flags);
        if (!found)
            page_->setTextCursor(before);
    }
    // A match found only after wrapping counts as found and clears the mark.
    notFound_->setVisible(!found);
    search_->setStyleSheet(found ? QString() : u"QLineEdit { background: #f8d7d7; }"_s);
    return found;
}

WindowHelpViewer::WindowHelpViewer() = default;
WindowHelpViewer::~WindowHelpViewer() = default;

bool WindowHelpViewer::open(const QString &path) {
    // Closing only hides the window, so it keeps its page and size for the next request.
    if (!window_)
        window_ = std::make_unique<HelpWindow>();
    // An unreadable page returns before show(), so no empty window appears.
    if (!window_->open(path))
        return false;
    window_->show();
    // The window may be open already behind others, where show() alone changes nothing.
    window_->raise();
    window_->activateWindow();
    return true;
}

} // namespace reten
