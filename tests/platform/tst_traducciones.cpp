#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// Qt's own texts in Spanish: the catalogues of qt6-translations-l10n.
class TestTraducciones : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(cargarTraduccionesDeQt(*QCoreApplication::instance())); }

    void textosDeQtEnCastellano_data() {
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("castellano");
        // The context menu of a text field, first and last entries.
        QTest::newRow("field: undo") << u"QLineEdit"_s << u"&Undo"_s << u"&Deshacer"_s;
        QTest::newRow("field: paste") << u"QLineEdit"_s << u"&Paste"_s << u"&Pegar"_s;
        QTest::newRow("field: select all")
            << u"QLineEdit"_s << u"Select All"_s << u"Seleccionar todo"_s;
        QTest::newRow("text box: select all")
            << u"QWidgetTextControl"_s << u"Select All"_s << u"Seleccionar todo"_s;
        // The system menu of a child window.
        QTest::newRow("child window: restore")
            << u"QMdiSubWindow"_s << u"&Restore"_s << u"&Restaurar"_s;
        QTest::newRow("child window: close") << u"QMdiSubWindow"_s << u"&Close"_s << u"&Cerrar"_s;
    }
    void textosDeQtEnCastellano() {
        QFETCH(QString, contexto);
        QFETCH(QString, ingles);
        QFETCH(QString, castellano);
        QCOMPARE(QCoreApplication::translate(contexto.toLatin1().constData(),
                                             ingles.toUtf8().constData()),
                 castellano);
    }

    // Without the catalogues nothing is installed and the call says so.
    void sinCatalogos() {
        QTemporaryDir vacia;
        QVERIFY(!cargarTraduccionesDeQt(*QCoreApplication::instance(),
                                        QLocale(QLocale::Spanish, QLocale::Argentina),
                                        vacia.path()));
    }
};

QTEST_GUILESS_MAIN(TestTraducciones)
#include "tst_traducciones.moc"
