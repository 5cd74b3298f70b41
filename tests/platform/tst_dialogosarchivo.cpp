#include "platform/QtFileDialogs.h"
#include "platform/Settings.h"
#include "support/ScreenHarness.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

// The desktop's file dialogs remember, per dialog, the folder the user last
// chose in it, in the user's settings.
class TestDialogosArchivo : public QObject {
    Q_OBJECT

    QTemporaryDir ajustes;
    QTemporaryDir raiz;
    QtFileDialogs dialogos;

    QString carpeta(const QString &nombre) const { return raiz.filePath(nombre); }

    // Runs `pedir` while answering the dialog it opens: notes the folder the
    // dialog shows, then picks `eleccion` (a path) or, when empty, cancels.
    QString responder(const std::function<QString()> &pedir, const QString &eleccion,
                      QString &mostrada) {
        OnNextModal respuesta([&](QDialog *d) {
            auto *dialogo = qobject_cast<QFileDialog *>(d);
            if (!dialogo) {
                d->reject();
                return;
            }
            mostrada = QDir::cleanPath(dialogo->directory().absolutePath());
            if (eleccion.isEmpty()) {
                dialogo->reject();
                return;
            }
            dialogo->selectFile(eleccion);
            d->accept();
        });
        const QString elegido = pedir();
        if (!respuesta.ran())
            qWarning("no dialog was shown");
        return elegido;
    }

  private slots:
    void initTestCase() {
        QVERIFY(ajustes.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
        for (const char *nombre : {"desde", "copias", "otra"})
            QVERIFY(QDir().mkpath(carpeta(QString::fromLatin1(nombre))));
        QFile pdf(carpeta(u"copias/viejo.pdf"_s));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
    }
    void init() { QSettings(u"AgentesRetencion"_s, u"reten"_s).clear(); }

    // The second time a dialog opens in the folder chosen the first time;
    // another dialog keeps its own start, and a cancelled one changes nothing.
    void cadaDialogoVuelveASuCarpeta() {
        QString mostrada;
        const auto elegirCarpeta = [&](const QString &titulo, const QString &eleccion) {
            return responder([&] { return dialogos.carpeta(titulo, carpeta(u"desde"_s)); },
                             eleccion, mostrada);
        };
        QCOMPARE(elegirCarpeta(u"Copia de seguridad"_s, carpeta(u"copias"_s)),
                 carpeta(u"copias"_s));
        QCOMPARE(mostrada, carpeta(u"desde"_s));

        QCOMPARE(elegirCarpeta(u"Copia de seguridad"_s, QString()), QString());
        QCOMPARE(mostrada, carpeta(u"copias"_s));
        QCOMPARE(elegirCarpeta(u"Copia de seguridad"_s, QString()), QString());
        QCOMPARE(mostrada, carpeta(u"copias"_s));

        QCOMPARE(elegirCarpeta(u"Otra carpeta"_s, QString()), QString());
        QCOMPARE(mostrada, carpeta(u"desde"_s));

        // Kept in the user's settings, for the next start.
        QCOMPARE(lastFolder(u"Copia de seguridad"_s), carpeta(u"copias"_s));
    }

    // A file to open: the folder of the file chosen.
    void abrirVuelveALaCarpetaDelArchivo() {
        QString mostrada;
        const auto abrir = [&](const QString &eleccion) {
            return responder(
                [&] {
                    return dialogos.archivoParaAbrir(u"Restaurar copia"_s, carpeta(u"desde"_s),
                                                     u"Todos (*)"_s);
                },
                eleccion, mostrada);
        };
        QCOMPARE(abrir(carpeta(u"copias/viejo.pdf"_s)), carpeta(u"copias/viejo.pdf"_s));
        QCOMPARE(mostrada, carpeta(u"desde"_s));
        QCOMPARE(abrir(QString()), QString());
        QCOMPARE(mostrada, carpeta(u"copias"_s));
    }

    // A file to write: the name offered stays, in the folder last chosen.
    void guardarOfreceElNombreEnLaUltimaCarpeta() {
        QString mostrada;
        const auto guardar = [&](const QString &eleccion, QString &ofrecido) {
            OnNextModal respuesta([&](QDialog *d) {
                auto *dialogo = static_cast<QFileDialog *>(d);
                mostrada = QDir::cleanPath(dialogo->directory().absolutePath());
                ofrecido = dialogo->selectedFiles().value(0);
                if (eleccion.isEmpty()) {
                    dialogo->reject();
                    return;
                }
                dialogo->selectFile(eleccion);
                d->accept();
            });
            return dialogos.archivoParaGuardar(u"Guardar la Declaración como PDF"_s,
                                               carpeta(u"desde/DDJJ-011116.pdf"_s),
                                               u"Documentos PDF (*.pdf)"_s);
        };
        QString ofrecido;
        QCOMPARE(guardar(carpeta(u"otra/nuevo.pdf"_s), ofrecido), carpeta(u"otra/nuevo.pdf"_s));
        QCOMPARE(mostrada, carpeta(u"desde"_s));
        QCOMPARE(guardar(QString(), ofrecido), QString());
        QCOMPARE(mostrada, carpeta(u"otra"_s));
        QCOMPARE(QFileInfo(ofrecido).fileName(), u"DDJJ-011116.pdf"_s);
    }

    // A folder that is gone is no start: the caller's folder is.
    void carpetaQueYaNoEsta() {
        QVERIFY(QDir().mkpath(carpeta(u"borrada"_s)));
        saveLastFolder(u"Copia de seguridad"_s, carpeta(u"borrada"_s));
        QVERIFY(QDir(carpeta(u"borrada"_s)).removeRecursively());
        QString mostrada;
        responder([&] { return dialogos.carpeta(u"Copia de seguridad"_s, carpeta(u"desde"_s)); },
                  QString(), mostrada);
        QCOMPARE(mostrada, carpeta(u"desde"_s));
    }
};

QTEST_MAIN(TestDialogosArchivo)
#include "tst_dialogosarchivo.moc"
