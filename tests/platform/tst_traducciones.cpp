#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

// Qt's own texts in Spanish: the catalogues of qt6-translations-l10n.
class TestTranslations : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(loadQtTranslations(*QCoreApplication::instance())); }

    void qtTextsInSpanish_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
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
    void qtTextsInSpanish() {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(),
                                             english.toUtf8().constData()),
                 spanish);
    }

    // Without the catalogues nothing is installed and the call says so.
    void withoutCatalogues() {
        QTemporaryDir empty;
        QVERIFY(!loadQtTranslations(*QCoreApplication::instance(),
                                    QLocale(QLocale::Spanish, QLocale::Argentina), empty.path()));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_traducciones.moc"
