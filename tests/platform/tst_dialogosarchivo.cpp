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
class TestFileDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir settings;
    QTemporaryDir root;
    QtFileDialogs dialogs;

    QString folder(const QString &name) const { return root.filePath(name); }

    // Runs `ask` while answering the dialog it opens: notes the folder the
    // dialog shows, then picks `choice` (a path) or, when empty, cancels.
    QString answer(const std::function<QString()> &ask, const QString &choice, QString &shown) {
        OnNextModal answer([&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            if (!dialog) {
                d->reject();
                return;
            }
            shown = QDir::cleanPath(dialog->directory().absolutePath());
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(choice);
            d->accept();
        });
        const QString chosen = ask();
        if (!answer.ran())
            qWarning("no dialog was shown");
        return chosen;
    }

  private slots:
    void initTestCase() {
        QVERIFY(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        for (const char *name : {"desde", "copias", "otra"})
            QVERIFY(QDir().mkpath(folder(QString::fromLatin1(name))));
        QFile pdf(folder(u"copias/viejo.pdf"_s));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
    }
    void init() { QSettings(u"AgentesRetencion"_s, u"reten"_s).clear(); }

    // The second time a dialog opens in the folder chosen the first time;
    // another dialog keeps its own start, and a cancelled one changes nothing.
    void eachDialogReturnsToItsFolder() {
        QString shown;
        const auto chooseFolder = [&](const QString &title, const QString &choice) {
            return answer([&] { return dialogs.folder(title, folder(u"desde"_s)); }, choice, shown);
        };
        QCOMPARE(chooseFolder(u"Copia de seguridad"_s, folder(u"copias"_s)), folder(u"copias"_s));
        QCOMPARE(shown, folder(u"desde"_s));

        QCOMPARE(chooseFolder(u"Copia de seguridad"_s, QString()), QString());
        QCOMPARE(shown, folder(u"copias"_s));
        QCOMPARE(chooseFolder(u"Copia de seguridad"_s, QString()), QString());
        QCOMPARE(shown, folder(u"copias"_s));

        QCOMPARE(chooseFolder(u"Otra carpeta"_s, QString()), QString());
        QCOMPARE(shown, folder(u"desde"_s));

        // Kept in the user's settings, for the next start.
        QCOMPARE(lastFolder(u"Copia de seguridad"_s), folder(u"copias"_s));
    }

    // A file to open: the folder of the file chosen.
    void openReturnsToTheFilesFolder() {
        QString shown;
        const auto open = [&](const QString &choice) {
            return answer(
                [&] {
                    return dialogs.fileToOpen(u"Restaurar copia"_s, folder(u"desde"_s),
                                              u"Todos (*)"_s);
                },
                choice, shown);
        };
        QCOMPARE(open(folder(u"copias/viejo.pdf"_s)), folder(u"copias/viejo.pdf"_s));
        QCOMPARE(shown, folder(u"desde"_s));
        QCOMPARE(open(QString()), QString());
        QCOMPARE(shown, folder(u"copias"_s));
    }

    // A file to write: the name offered stays, in the folder last chosen.
    void saveOffersTheNameInTheLastFolder() {
        QString shown;
        const auto save = [&](const QString &choice, QString &offered) {
            OnNextModal answer([&](QDialog *d) {
                auto *dialog = static_cast<QFileDialog *>(d);
                shown = QDir::cleanPath(dialog->directory().absolutePath());
                offered = dialog->selectedFiles().value(0);
                if (choice.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(choice);
                d->accept();
            });
            return dialogs.fileToSave(u"Guardar la Declaración como PDF"_s,
                                      folder(u"desde/DDJJ-011116.pdf"_s),
                                      u"Documentos PDF (*.pdf)"_s);
        };
        QString offered;
        QCOMPARE(save(folder(u"otra/nuevo.pdf"_s), offered), folder(u"otra/nuevo.pdf"_s));
        QCOMPARE(shown, folder(u"desde"_s));
        QCOMPARE(save(QString(), offered), QString());
        QCOMPARE(shown, folder(u"otra"_s));
        QCOMPARE(QFileInfo(offered).fileName(), u"DDJJ-011116.pdf"_s);
    }

    // A folder that is gone is no start: the caller's folder is.
    void folderNoLongerThere() {
        QVERIFY(QDir().mkpath(folder(u"borrada"_s)));
        saveLastFolder(u"Copia de seguridad"_s, folder(u"borrada"_s));
        QVERIFY(QDir(folder(u"borrada"_s)).removeRecursively());
        QString shown;
        answer([&] { return dialogs.folder(u"Copia de seguridad"_s, folder(u"desde"_s)); },
               QString(), shown);
        QCOMPARE(shown, folder(u"desde"_s));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_dialogosarchivo.moc"
