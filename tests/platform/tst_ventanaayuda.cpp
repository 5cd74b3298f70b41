#include "platform/HelpWindow.h"
#include "support/ScreenHarness.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

// The help key's viewer on the help page the program installs: a window of
// the program's own, whose links and search work without any program from
// outside.
class TestHelpWindow : public QObject {
    Q_OBJECT

    const QString page = QStringLiteral(RETEN_AYUDA);
    std::unique_ptr<WindowHelpViewer> viewer;

    // The help windows on screen.
    static QList<QWidget *> windows() {
        QList<QWidget *> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"VentanaAyuda"_s && w->isVisible())
                open << w;
        return open;
    }
    // The one help window, open on the page and active.
    static QWidget *open() {
        const QList<QWidget *> open = windows();
        if (open.size() != 1)
            return nullptr;
        if (!QTest::qWaitForWindowActive(open.first()))
            return nullptr;
        return open.first();
    }
    static QTextBrowser *text(QWidget *w) { return find<QTextBrowser>(w, "PaginaAyuda"); }
    static QLineEdit *search(QWidget *w) { return find<QLineEdit>(w, "BuscarAyuda"); }

  private slots:
    void init() { viewer = std::make_unique<WindowHelpViewer>(); }
    void cleanup() { viewer.reset(); }

    // F1 shows the page's text in a window of its own, titled as the page;
    // asked again it is the same window, and closing it leaves the program
    // running.
    void opensThePageWithItsText() {
        QVERIFY(viewer->open(page));
        QWidget *w = open();
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowTitle(), u"Agentes de Retención y/o Percepción - Ayuda en línea"_s);
        const QString contents = text(w)->toPlainText();
        QVERIFY(contents.contains(u"Agentes de Retención y/o Percepción — Versión 2.0"_s));
        QVERIFY(contents.contains(u"Antes de empezar"_s));
        QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));

        QVERIFY(viewer->open(page));
        QCOMPARE(windows(), QList<QWidget *>{w});
        press(text(w), Qt::Key_Escape);
        QTRY_VERIFY(windows().isEmpty());
    }

    void missingPage() {
        QVERIFY(!viewer->open(page + u".no-existe"_s));
        QVERIFY(windows().isEmpty());
    }

    // Every link of the contents, followed from the keyboard (Tab to it,
    // Enter), brings its section's title into view.
    void linksLeadToTheirSection_data() {
        QTest::addColumn<int>("linkIndex"); // its place among the links
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("anchor");
        const QStringList sections{u"Antes de empezar"_s, u"La ventana principal"_s,
                                   u"Carga de datos"_s,   u"Impresión y envío"_s,
                                   u"Esta ayuda"_s,       u"Consultas"_s};
        const QStringList anchors{u"antes"_s,     u"ventana"_s, u"carga"_s,
                                  u"impresion"_s, u"ayuda"_s,   u"consultas"_s};
        for (int i = 0; i < sections.size(); ++i)
            QTest::newRow(qPrintable(anchors[i])) << i + 1 << sections[i] << anchors[i];
    }

    void linksLeadToTheirSection() {
        QFETCH(int, linkIndex);
        QFETCH(QString, section);
        QFETCH(QString, anchor);
        QVERIFY(viewer->open(page));
        QWidget *w = open();
        QVERIFY(w);
        w->resize(500, 220);
        QTextBrowser *view = text(w);
        view->setFocus();
        view->moveCursor(QTextCursor::Start);
        view->verticalScrollBar()->setValue(0);
        for (int i = 0; i < linkIndex; ++i)
            QTest::keyClick(view, Qt::Key_Tab);
        const QTextCursor cursorAtLink = view->textCursor();
        QCOMPARE(cursorAtLink.selectedText(), section);
        // The title is the next place the page says it, out of view for now.
        const QTextCursor title = view->document()->find(section, cursorAtLink.selectionEnd(),
                                                         QTextDocument::FindCaseSensitively);
        QVERIFY(!title.isNull());
        const auto inView = [&] {
            const QRect lugar = view->cursorRect(title);
            return lugar.top() >= 0 && lugar.bottom() <= view->viewport()->height();
        };
        view->verticalScrollBar()->setValue(0);
        QVERIFY(!inView());

        QList<QUrl> followed;
        const QObject listens;
        connect(view, &QTextBrowser::anchorClicked, &listens,
                [&](const QUrl &u) { followed << u; });
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(followed.size(), 1);
        QCOMPARE(followed.first().fragment(), anchor);
        QTRY_VERIFY(inView());
    }

    // Ctrl+F goes to the search box; Enter finds the next place, Shift+Enter
    // the previous one, and past the last it starts over at the top. A text
    // the page does not hold is said so and the selection stays.
    void theSearch() {
        QVERIFY(viewer->open(page));
        QWidget *w = open();
        QVERIFY(w);
        QTextBrowser *page = text(w);
        page->setFocus();
        QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search(w)->hasFocus());

        type(search(w), u"copia de seguridad"_s);
        QList<int> places;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(search(w), Qt::Key_Return);
            QCOMPARE(page->textCursor().selectedText().toLower(), u"copia de seguridad"_s);
            places << page->textCursor().selectionStart();
        }
        // Two places in the page: the third search is the first again.
        QVERIFY(places[0] < places[1]);
        QCOMPARE(places[2], places[0]);
        QCOMPARE(places[3], places[1]);
        QTest::keyClick(search(w), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(page->textCursor().selectionStart(), places[0]);
        QVERIFY(!find<QLabel>(w, "NoEncontrado")->isVisible());

        type(search(w), u"texto que no está"_s);
        QTest::keyClick(search(w), Qt::Key_Return);
        QVERIFY(find<QLabel>(w, "NoEncontrado")->isVisible());
        QCOMPARE(page->textCursor().selectionStart(), places[0]);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_ventanaayuda.moc"
