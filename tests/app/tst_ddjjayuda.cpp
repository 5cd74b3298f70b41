#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Commands and their options as `ddjj` itself states them in its usage
// (run without arguments).
QMap<QString, QSet<QString>> usoDelPrograma() {
    QProcess p;
    p.start(QStringLiteral(DDJJ_PROGRAM), {});
    if (!p.waitForFinished(60000))
        qFatal("ddjj did not finish");
    QMap<QString, QSet<QString>> comandos;
    const QStringList lineas =
        QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression linea(u"^  ddjj (\\w+)(.*)$"_s);
    static const QRegularExpression opcion(u"--[a-z]+"_s);
    for (const QString &texto : lineas) {
        const QRegularExpressionMatch m = linea.match(texto);
        if (!m.hasMatch())
            continue;
        QSet<QString> opciones;
        for (const QRegularExpressionMatch &o : opcion.globalMatch(m.captured(2)))
            opciones << o.captured();
        comandos.insert(m.captured(1), opciones);
    }
    return comandos;
}

// What bash completion offers for `line` (words separated by blanks; a
// trailing blank starts a new word).
QSet<QString> completado(const QString &line) {
    const QString guion = uR"(
[ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
. "$1"
COMP_LINE=$2
read -ra COMP_WORDS <<<"$2"
[[ $2 == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_POINT=${#COMP_LINE}
_agentes_retencion_ddjj ddjj "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)"_s;
    QProcess bash;
    bash.setWorkingDirectory(QStringLiteral(RETEN_SOURCE_DIR));
    bash.start(u"bash"_s,
               {u"-c"_s, guion, u"completado"_s, QStringLiteral(RETEN_COMPLETADO), line});
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        qFatal("bash failed: %s", bash.readAllStandardError().constData());
    const QStringList ofrecido =
        QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return {ofrecido.begin(), ofrecido.end()};
}

const QSet<QString> generales{u"-h"_s, u"--help"_s, u"--version"_s};

} // namespace

// The manual page and the bash completion of `ddjj` follow the program: every
// command and every option it states in its usage, besides help and version.
class TestDdjjAyuda : public QObject {
    Q_OBJECT

    QMap<QString, QSet<QString>> comandos;

  private slots:
    void initTestCase() {
        comandos = usoDelPrograma();
        QVERIFY(comandos.contains(u"exportar"_s));
        QVERIFY(comandos.value(u"exportar"_s).contains(u"--reemplazar"_s));
    }

    void completadoDeComandos() {
        QSet<QString> esperado = generales;
        for (const QString &c : comandos.keys())
            esperado << c;
        QCOMPARE(completado(u"ddjj "_s), esperado);
        QCOMPARE(completado(u"ddjj ex"_s), QSet<QString>{u"exportar"_s});
    }

    void completadoDeOpciones() {
        for (auto c = comandos.cbegin(); c != comandos.cend(); ++c)
            QCOMPARE(completado(u"ddjj "_s + c.key() + u" -"_s), c.value());
        // An option already given is not offered again.
        QCOMPARE(completado(u"ddjj exportar --agente 011116 --reemplazar --"_s),
                 (QSet<QString>{u"--destino"_s, u"--base"_s}));
    }

    // Where an option takes a folder or a file, the completion offers the
    // repository's own ones.
    void completadoDeRutas() {
        QVERIFY(completado(u"ddjj copia --destino pack"_s).contains(u"packaging"_s));
        QVERIFY(completado(u"ddjj verificar READ"_s).contains(u"README.md"_s));
        QVERIFY(completado(u"ddjj listar --base READ"_s).isEmpty()); // only *.MDB
    }

    void paginaDeManual() {
        QFile archivo(QStringLiteral(RETEN_MANUAL));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(archivo.readAll()).replace(u"\\-"_s, u"-"_s);
        const auto seccion = [&pagina](const QString &desde, const QString &hasta) {
            const qsizetype inicio = pagina.indexOf(desde);
            return pagina.mid(inicio, pagina.indexOf(hasta, inicio) - inicio);
        };
        const QString sinopsis = seccion(u".SH SINOPSIS"_s, u".SH DESCRIPCI"_s);
        const QString descripciones = seccion(u".SH COMANDOS"_s, u".SH OPCIONES"_s);
        const QString opciones = seccion(u".SH OPCIONES"_s, u".SH \"ESTADO"_s);
        for (auto c = comandos.cbegin(); c != comandos.cend(); ++c) {
            QVERIFY2(sinopsis.contains(u"ddjj "_s + c.key()), qPrintable(c.key()));
            QVERIFY2(descripciones.contains(u".B "_s + c.key() + u'\n'), qPrintable(c.key()));
            for (const QString &o : c.value())
                QVERIFY2(opciones.contains(o), qPrintable(o));
        }
        for (const QString &o : generales)
            QVERIFY2(sinopsis.contains(o) && opciones.contains(o), qPrintable(o));
    }
};

QTEST_MAIN(TestDdjjAyuda)
#include "tst_ddjjayuda.moc"
