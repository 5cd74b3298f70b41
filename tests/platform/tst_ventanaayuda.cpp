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
class TestVentanaAyuda : public QObject {
    Q_OBJECT

    const QString pagina = QStringLiteral(RETEN_AYUDA);
    std::unique_ptr<WindowHelpViewer> viewer;

    // The help windows on screen.
    static QList<QWidget *> ventanas() {
        QList<QWidget *> abiertas;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"VentanaAyuda"_s && w->isVisible())
                abiertas << w;
        return abiertas;
    }
    // The one help window, open on the page and active.
    static QWidget *abierta() {
        const QList<QWidget *> abiertas = ventanas();
        if (abiertas.size() != 1)
            return nullptr;
        if (!QTest::qWaitForWindowActive(abiertas.first()))
            return nullptr;
        return abiertas.first();
    }
    static QTextBrowser *texto(QWidget *w) { return find<QTextBrowser>(w, "PaginaAyuda"); }
    static QLineEdit *buscar(QWidget *w) { return find<QLineEdit>(w, "BuscarAyuda"); }

  private slots:
    void init() { viewer = std::make_unique<WindowHelpViewer>(); }
    void cleanup() { viewer.reset(); }

    // F1 shows the page's text in a window of its own, titled as the page;
    // asked again it is the same window, and closing it leaves the program
    // running.
    void abreLaPaginaConSuTexto() {
        QVERIFY(viewer->abrir(pagina));
        QWidget *w = abierta();
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowTitle(), u"Agentes de Retención y/o Percepción - Ayuda en línea"_s);
        const QString contenido = texto(w)->toPlainText();
        QVERIFY(contenido.contains(u"Agentes de Retención y/o Percepción — Versión 2.0"_s));
        QVERIFY(contenido.contains(u"Antes de empezar"_s));
        QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));

        QVERIFY(viewer->abrir(pagina));
        QCOMPARE(ventanas(), QList<QWidget *>{w});
        press(texto(w), Qt::Key_Escape);
        QTRY_VERIFY(ventanas().isEmpty());
    }

    void paginaInexistente() {
        QVERIFY(!viewer->abrir(pagina + u".no-existe"_s));
        QVERIFY(ventanas().isEmpty());
    }

    // Every link of the contents, followed from the keyboard (Tab to it,
    // Enter), brings its section's title into view.
    void losEnlacesLlevanASuSeccion_data() {
        QTest::addColumn<int>("enlace"); // its place among the links
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("ancla");
        const QStringList secciones{u"Antes de empezar"_s, u"La ventana principal"_s,
                                    u"Carga de datos"_s,   u"Impresión y envío"_s,
                                    u"Esta ayuda"_s,       u"Consultas"_s};
        const QStringList anclas{u"antes"_s,     u"ventana"_s, u"carga"_s,
                                 u"impresion"_s, u"ayuda"_s,   u"consultas"_s};
        for (int i = 0; i < secciones.size(); ++i)
            QTest::newRow(qPrintable(anclas[i])) << i + 1 << secciones[i] << anclas[i];
    }

    void losEnlacesLlevanASuSeccion() {
        QFETCH(int, enlace);
        QFETCH(QString, seccion);
        QFETCH(QString, ancla);
        QVERIFY(viewer->abrir(pagina));
        QWidget *w = abierta();
        QVERIFY(w);
        w->resize(500, 220);
        QTextBrowser *vista = texto(w);
        vista->setFocus();
        vista->moveCursor(QTextCursor::Start);
        vista->verticalScrollBar()->setValue(0);
        for (int i = 0; i < enlace; ++i)
            QTest::keyClick(vista, Qt::Key_Tab);
        const QTextCursor vinculo = vista->textCursor();
        QCOMPARE(vinculo.selectedText(), seccion);
        // The title is the next place the page says it, out of view for now.
        const QTextCursor titulo = vista->document()->find(seccion, vinculo.selectionEnd(),
                                                           QTextDocument::FindCaseSensitively);
        QVERIFY(!titulo.isNull());
        const auto aLaVista = [&] {
            const QRect lugar = vista->cursorRect(titulo);
            return lugar.top() >= 0 && lugar.bottom() <= vista->viewport()->height();
        };
        vista->verticalScrollBar()->setValue(0);
        QVERIFY(!aLaVista());

        QList<QUrl> seguidos;
        const QObject escucha;
        connect(vista, &QTextBrowser::anchorClicked, &escucha,
                [&](const QUrl &u) { seguidos << u; });
        QTest::keyClick(vista, Qt::Key_Return);
        QCOMPARE(seguidos.size(), 1);
        QCOMPARE(seguidos.first().fragment(), ancla);
        QTRY_VERIFY(aLaVista());
    }

    // Ctrl+F goes to the search box; Enter finds the next place, Shift+Enter
    // the previous one, and past the last it starts over at the top. A text
    // the page does not hold is said so and the selection stays.
    void laBusqueda() {
        QVERIFY(viewer->abrir(pagina));
        QWidget *w = abierta();
        QVERIFY(w);
        QTextBrowser *pagina = texto(w);
        pagina->setFocus();
        QTest::keyClick(pagina, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(buscar(w)->hasFocus());

        type(buscar(w), u"copia de seguridad"_s);
        QList<int> lugares;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(buscar(w), Qt::Key_Return);
            QCOMPARE(pagina->textCursor().selectedText().toLower(), u"copia de seguridad"_s);
            lugares << pagina->textCursor().selectionStart();
        }
        // Two places in the page: the third search is the first again.
        QVERIFY(lugares[0] < lugares[1]);
        QCOMPARE(lugares[2], lugares[0]);
        QCOMPARE(lugares[3], lugares[1]);
        QTest::keyClick(buscar(w), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(pagina->textCursor().selectionStart(), lugares[0]);
        QVERIFY(!find<QLabel>(w, "NoEncontrado")->isVisible());

        type(buscar(w), u"texto que no está"_s);
        QTest::keyClick(buscar(w), Qt::Key_Return);
        QVERIFY(find<QLabel>(w, "NoEncontrado")->isVisible());
        QCOMPARE(pagina->textCursor().selectionStart(), lugares[0]);
    }
};

QTEST_MAIN(TestVentanaAyuda)
#include "tst_ventanaayuda.moc"
