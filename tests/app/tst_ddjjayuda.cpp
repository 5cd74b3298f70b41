/*
 * Compares three descriptions of the ddjj command line: the usage text the program prints, the
 * suggestions of its bash completion and its manual page. The usage is read once in initTestCase
 * into a map from command to options, and the later tests measure the other two against that map.
 * Completion is exercised in a real bash process, while the manual is searched as text, section by
 * section.
 */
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
QMap<QString, QSet<QString>> programUsage() {
    QProcess p;
    p.start(QStringLiteral(DDJJ_PROGRAM), {});
    if (!p.waitForFinished(60000))
        qFatal("ddjj did not finish");
    QMap<QString, QSet<QString>> commands;
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    // Two blanks, ddjj and a word: the line "  ddjj exportar --agente NNNNNN [--base RUTA]" gives
    // the key exportar with the options --agente and --base. A line such as "  ddjj --version"
    // does not match, because \w excludes the dash.
    static const QRegularExpression line(u"^  ddjj (\\w+)(.*)$"_s);
    static const QRegularExpression option(u"--[a-z]+"_s);
    for (const QString &text : lines) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        QSet<QString> options;
        for (const QRegularExpressionMatch &o : option.globalMatch(m.captured(2)))
            options << o.captured();
        commands.insert(m.captured(1), options);
    }
    return commands;
}

// What bash completion offers for `line` (words separated by blanks; a
// trailing blank starts a new word).
QSet<QString> completion(const QString &line) {
    // In the script $1 is the completion file and $2 the typed line. read drops a trailing blank,
    // so an empty word is added for it: "ddjj " becomes the words ddjj and "", with COMP_CWORD 1,
    // while "ddjj ex" completes ex. The function receives the command, the current word and the
    // previous one, as bash would pass them.
    const QString script = uR"(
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
    // Relative paths are completed from the source folder, which lets pathCompletion find
    // packaging and README.md.
    bash.setWorkingDirectory(QStringLiteral(RETEN_SOURCE_DIR));
    bash.start(u"bash"_s,
               {u"-c"_s, script, u"completado"_s, QStringLiteral(RETEN_COMPLETADO), line});
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        qFatal("bash failed: %s", bash.readAllStandardError().constData());
    const QStringList offered =
        QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return {offered.begin(), offered.end()};
}

const QSet<QString> general{u"-h"_s, u"--help"_s, u"--version"_s};

} // namespace

// The manual page and the bash completion of `ddjj` follow the program: every
// command and every option it states in its usage, besides help and version.
class TestDdjjHelp : public QObject {
    Q_OBJECT

    QMap<QString, QSet<QString>> commands;

  private slots:
    void initTestCase() {
        commands = programUsage();
        // Without these checks a usage text that the patterns no longer match would leave the map
        // empty, and the loops over it would pass without comparing anything.
        QVERIFY(commands.contains(u"exportar"_s));
        QVERIFY(commands.value(u"exportar"_s).contains(u"--reemplazar"_s));
    }

    void commandCompletion() {
        QSet<QString> expected = general;
        for (const QString &c : commands.keys())
            expected << c;
        QCOMPARE(completion(u"ddjj "_s), expected);
        QCOMPARE(completion(u"ddjj ex"_s), QSet<QString>{u"exportar"_s});
    }

    void optionCompletion() {
        // The sets must be equal, so an option missing from the completion fails just like one the
        // usage does not state; a command without options expects an empty set.
        for (auto c = commands.cbegin(); c != commands.cend(); ++c)
            QCOMPARE(completion(u"ddjj "_s + c.key() + u" -"_s), c.value());
        // An option already given is not offered again.
        QCOMPARE(completion(u"ddjj exportar --agente 011116 --reemplazar --"_s),
                 (QSet<QString>{u"--destino"_s, u"--base"_s}));
    }

    // Where an option takes a folder or a file, the completion offers the
    // repository's own ones.
    void pathCompletion() {
        QVERIFY(completion(u"ddjj copia --destino pack"_s).contains(u"packaging"_s));
        QVERIFY(completion(u"ddjj verificar READ"_s).contains(u"README.md"_s));
        QVERIFY(completion(u"ddjj listar --base READ"_s).isEmpty()); // only *.MDB
    }

    void manualPage() {
        QFile file(QStringLiteral(RETEN_MANUAL));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The manual's source can write a dash as \-, so these become plain dashes before options
        // like --base are searched.
        const QString page = QString::fromUtf8(file.readAll()).replace(u"\\-"_s, u"-"_s);
        const auto section = [&page](const QString &from, const QString &upTo) {
            const qsizetype start = page.indexOf(from);
            return page.mid(start, page.indexOf(upTo, start) - start);
        };
        const QString synopsis = section(u".SH SINOPSIS"_s, u".SH DESCRIPCI"_s);
        const QString descriptions = section(u".SH COMANDOS"_s, u".SH OPCIONES"_s);
        const QString options = section(u".SH OPCIONES"_s, u".SH \"ESTADO"_s);
        for (auto c = commands.cbegin(); c != commands.cend(); ++c) {
            QVERIFY2(synopsis.contains(u"ddjj "_s + c.key()), qPrintable(c.key()));
            QVERIFY2(descriptions.contains(u".B "_s + c.key() + u'\n'), qPrintable(c.key()));
            for (const QString &o : c.value())
                QVERIFY2(options.contains(o), qPrintable(o));
        }
        for (const QString &o : general)
            QVERIFY2(synopsis.contains(o) && options.contains(o), qPrintable(o));
    }
};

QTEST_MAIN(TestDdjjHelp)
#include "tst_ddjjayuda.moc"
