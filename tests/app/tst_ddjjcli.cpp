/*
 * Tests the ddjj command line on two levels. runDdjj builds the command program inside the test
 * process and captures its streams as strings, which allows a simulated drive to be passed in;
 * runProgram starts the real executable through bash, for what depends on main(), on raw bytes in
 * arguments or on the real standard output. Both return a Run, so exit code, output and error text
 * are compared alike. The agents come from one database that initTestCase fills; tests that change
 * stored data use a database of their own.
 */
#include "app/ddjj/DdjjCli.h"
#include "export/DdjjLayout.h"
#include "support/Fixtures.h"
#include "support/FolderDrives.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run runDdjj(const QStringList &args, Drives *drives = nullptr,
            const QString &programFolder = QString()) {
    // The streams write straight into r.out and r.err, so r has to be declared before them. The
    // argument list starts at the command, without the program's name; copia, restaurar and
    // imprimir are tested through runProgram instead.
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    cli::Context ctx{out, err, programFolder, drives};
    cli::Program program;
    cli::registerExportCommands(program);
    r.code = program.run(args, ctx);
    return r;
}

// The program itself, through its main(), with `args` as bytes: "\xHH" in an
// argument is the byte HH (bash's printf %b), so a name need not be UTF-8.
// `stdoutFile`, when given, is where its standard output goes.
Run runProgram(const QStringList &args, const QString &stdoutFile = QString(),
               const QString &workingFolder = QString()) {
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // Bash receives the program as $0 and the arguments as $@. Each argument passes through printf
    // %b, so copias\xf1 written in ASCII becomes copias followed by the single byte F1. exec then
    // replaces bash, so the exit code and the streams are those of ddjj. An ordinary backslash in
    // an argument is interpreted too.
    p.start(u"bash"_s, QStringList{u"-c"_s,
                                   u"argumentos=(); for a in \"$@\"; do "
                                   "argumentos+=(\"$(printf '%b' \"$a\")\"); done; "
                                   "exec \"$0\" \"${argumentos[@]}\""_s,
                                   QStringLiteral(DDJJ_PROGRAM)} +
                           args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    // A run ended by a signal is reported as -1, so it cannot pass for an exit code. With
    // stdoutFile set, r.out stays empty because nothing arrives on the pipe.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The version of the latest entry of packaging/changelog ("2.0-1").
QString changelogVersion() {
    QFile changelog(QStringLiteral(RETEN_CHANGELOG));
    if (!changelog.open(QIODevice::ReadOnly))
        return QString();
    // Captures what stands between the parentheses, so a first line starting "agentes-retencion
    // (2.0-1)" gives 2.0-1. A first line of another form, or a file that cannot be opened, gives
    // an empty string.
    static const QRegularExpression entry(u"^agentes-retencion \\(([^)]+)\\)"_s);
    return entry.match(QString::fromUtf8(changelog.readLine())).captured(1);
}

// `path` with the byte 0xF1 (ñ in Latin-1) before its extension, as bytes.
QByteArray latin1Name(const QString &folder, const QByteArray &stem, const QByteArray &ext) {
    // The byte is appended after the folder has been encoded: passing ñ through encodeName under
    // UTF-8 would produce two bytes and lose the case under test. The stem "base" with ".mdb"
    // gives base, the byte F1 and .mdb.
    return QFile::encodeName(folder) + '/' + stem + '\xf1' + ext;
}

} // namespace

// The slots can run one by one, since initTestCase prepares what they share and none needs files
// left by another. The exit codes they expect are 0 for success, 2 for a wrong command line or an
// input that cannot be used, 3 for an incomplete agent or a file with problems, 4 for a folder
// that holds data, 5 for a destination that cannot be read and 6 for a failure during the work.
class TestDdjjCli : public QObject {
    Q_OBJECT

    QTemporaryDir baseDir;
    QString base;

  private slots:
    void initTestCase() {
        base = test::createTestDatabaseFile(baseDir);
        auto db = Database::open(base, test::testKey);
        // Two agents with opposite outcomes: 011116 can be exported and is listed as listo, while
        // 022225 is given just the two fields below and is listed as incompleto.
        test::insertCompleteAgent(*db);
        test::insertAgent(*db, u"022225"_s,
                          {{u"razon_social"_s, u"GÓMEZ HNOS"_s}, {u"cuit"_s, u"20111111112"_s}});
    }

    void exportWritesEveryLineAtItsLength() {
        QTemporaryDir disk;
        // The agent number is given with a dash, 01111-6, and still finds the stored 011116.
        const Run r = runDdjj({u"exportar"_s, u"--agente"_s, u"01111-6"_s, u"--destino"_s,
                               disk.path(), u"--base"_s, base});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"El Proceso se realizó con éxito.-\n"_s);
        const QByteArray file = test::readBytes(disk.filePath(u"DDJJ.TXT"_s));
        // The final CR LF makes the last piece of the split empty, and removeLast drops that
        // piece. The remaining pieces still end in CR, hence the minus one against the expected
        // lengths.
        QVERIFY(file.endsWith("\r\n"));
        QList<QByteArray> lines = file.split('\n');
        lines.removeLast();
        const QList<int> lengths{6, 409, 391, 7, 77, 8, 353, 7, 193, 6, 93};
        QCOMPARE(lines.size(), lengths.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].size() - 1, lengths[i]);
        // The last record in its fixed columns: 3 + 4 + 15 + 8 + 20 + 15 + 8 + 20 = 93 bytes, the
        // last length above. The amounts are padded with zeros on the left and the texts with
        // blanks on the right, and ó takes the single byte F3, so letters and bytes count the
        // same.
        QCOMPARE(lines[10].chopped(1), QByteArray("005"
                                                  "2000"
                                                  "000000000123450"
                                                  "15062000"
                                                  "O                   "
                                                  "000000000123450"
                                                  "20062000"
                                                  "Retenci\xF3n           "));
    }

    void folderWithDataNeedsReplace() {
        QTemporaryDir disk;
        QFile other(disk.filePath(u"otro.doc"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        const QStringList args{u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                               disk.path(),   u"--base"_s,   base};
        // An empty file of another name already counts as data. Without --reemplazar the command
        // exits with 4 and writes no DDJJ.TXT.
        const Run refused = runDdjj(args);
        QCOMPARE(refused.code, 4);
        QCOMPARE(refused.err, u"   La unidad seleccionada contiene datos!\n Desea continuar con el "
                              "proceso de grabación ?\n"_s);
        QVERIFY(!QFile::exists(disk.filePath(u"DDJJ.TXT"_s)));

        const Run replaced = runDdjj(args + QStringList{u"--reemplazar"_s});
        QCOMPARE(replaced.code, 0);
        QVERIFY(QFile::exists(disk.filePath(u"DDJJ.TXT"_s)));
        QVERIFY(QFile::exists(disk.filePath(u"otro.doc"_s)));
    }

    void exitCodes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        // In these rows @ stands for the row's temporary folder, and exitCodes appends --base with
        // the shared database to the exportar ones, which is why most of them do not give it.
        QTest::newRow("incomplete agent")
            << QStringList{u"exportar"_s, u"--agente"_s, u"022225"_s, u"--destino"_s, u"@"_s} << 3
            << u"Faltan cargar datos para poder generar el diskette, revise la carga\n"_s;
        QTest::newRow("no such agent")
            << QStringList{u"exportar"_s, u"--agente"_s, u"999999"_s, u"--destino"_s, u"@"_s} << 2
            << u"No existe el agente 999999\n"_s;
        QTest::newRow("bad agent number")
            << QStringList{u"exportar"_s, u"--agente"_s, u"12A"_s, u"--destino"_s, u"@"_s} << 2
            << u"Número de agente inválido: 12A\n"_s;
        QTest::newRow("no destination") << QStringList{u"exportar"_s, u"--agente"_s, u"011116"_s}
                                        << 2 << u"Falta --destino\n"_s;
        QTest::newRow("unknown option")
            << QStringList{u"exportar"_s, u"--agente"_s, u"011116"_s, u"--x"_s} << 2
            << u"Opción desconocida: --x\n"_s;
        // Uses listar because nothing may follow --base: an appended argument would become its
        // value.
        QTest::newRow("missing value")
            << QStringList{u"listar"_s, u"--base"_s} << 2 << u"Falta el valor de --base\n"_s;
        // One --base is written here and exitCodes appends the second, so the option is repeated
        // with a different value; the next row repeats it with the same value and is refused too.
        QTest::newRow("repeated option")
            << QStringList{u"exportar"_s, u"--agente"_s, u"011116"_s,    u"--destino"_s,
                           u"@"_s,        u"--base"_s,   u"@/otra.mdb"_s}
            << 2 << u"Opción repetida: --base\n"_s;
        QTest::newRow("repeated option with the same value")
            << QStringList{u"listar"_s, u"--base"_s, u"@"_s, u"--base"_s, u"@"_s} << 2
            << u"Opción repetida: --base\n"_s;
        QTest::newRow("repeated switch")
            << QStringList{u"exportar"_s, u"--agente"_s,     u"011116"_s,      u"--destino"_s,
                           u"@"_s,        u"--reemplazar"_s, u"--reemplazar"_s}
            << 2 << u"Opción repetida: --reemplazar\n"_s;
        QTest::newRow("unreadable destination")
            << QStringList{u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                           u"@/no-existe"_s}
            << 5 << u"ATENCION!!!: Error N°:52 - Descripción: Diskettera vacía.-\n"_s;
    }

    void exitCodes() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        QTemporaryDir disk;
        args.replaceInStrings(u"@"_s, disk.path());
        if (args.first() == u"exportar"_s)
            args << u"--base"_s << base;
        const Run r = runDdjj(args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
    }

    // The exported file passes; a damaged copy names its problems; no file is a usage error.
    void verifyReadsTheFileAsTheReaderDoes() {
        QTemporaryDir disk;
        QCOMPARE(runDdjj({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s, disk.path(),
                          u"--base"_s, base})
                     .code,
                 0);
        const QString file = disk.filePath(u"DDJJ.TXT"_s);
        const Run clean = runDdjj({u"verificar"_s, file});
        QCOMPARE(clean.code, 0);
        QCOMPARE(clean.out + clean.err, QString());

        QByteArray damaged = test::readBytes(file);
        // Two separate defects: the line RUBROIII, sixth of the eleven, loses its CR, and chop(2)
        // removes the CR LF that ends the eleventh. Both are reported in one run, on standard
        // output, with exit code 3.
        damaged.replace("RUBROIII\r\n", "RUBROIII\n");
        damaged.chop(2);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();
        const Run bad = runDdjj({u"verificar"_s, file});
        QCOMPARE(bad.code, 3);
        QCOMPARE(bad.out, u"línea 6: el fin de línea es LF sin CR\n"
                          "línea 11: falta el fin de línea CR LF\n"_s);

        const Run missing = runDdjj({u"verificar"_s, disk.filePath(u"no-existe.txt"_s)});
        QCOMPARE(missing.code, 2);
        QVERIFY(missing.err.startsWith(u"No se puede leer el archivo "_s));
        QCOMPARE(runDdjj({u"verificar"_s}).code, 2);
    }

    // `verificar` reads only a regular file of a declaration's size: a FIFO
    // (without waiting for its writer), a device, a folder and a file over
    // 64 MB are refused at once with what they are, in Spanish, and exit 2.
    void verifyRefusesWhatIsNotADeclarationFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"missing"_s << u": no existe el archivo o la carpeta"_s;
        QTest::newRow("folder") << u"folder"_s << u": es una carpeta, no un archivo"_s;
        QTest::newRow("FIFO") << u"fifo"_s
                              << u": es una tubería con nombre (FIFO), no un archivo"_s;
        // A kind that begins with a slash is used as the path itself. Reading /dev/zero to its end
        // would not finish, so the refusal has to come from the type of the file.
        QTest::newRow("endless device")
            << u"/dev/zero"_s << u": es un dispositivo, no un archivo"_s;
        QTest::newRow("empty device") << u"/dev/null"_s << u": es un dispositivo, no un archivo"_s;
        QTest::newRow("over 64 MB")
            << u"big"_s << u": mide más de 64 MB y un DDJJ.TXT nunca es tan grande"_s;
    }

    void verifyRefusesWhatIsNotADeclarationFile() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(u"DDJJ.TXT"_s);
        std::optional<test::FifoWithWriter> fifo;
        if (kind.startsWith(u'/'))
            path = kind;
        else if (kind == u"folder"_s)
            QVERIFY(QDir(dir.path()).mkdir(u"DDJJ.TXT"_s));
        else if (kind == u"fifo"_s)
            QVERIFY(fifo.emplace(path).ok());
        if (kind == u"big"_s) { // sparse: it takes no room
            QVERIFY(test::writeBytes(path, {}));
            // truncate extends the empty file to 67,108,865 bytes, one past the limit of 64 * 1024
            // * 1024.
            QCOMPARE(::truncate(QFile::encodeName(path).constData(), 64 * 1024 * 1024 + 1), 0);
        }
        const Run r = runDdjj({u"verificar"_s, path});
        // The FIFO and its writer have to live until the run is over, so they are released here
        // and not earlier.
        fifo.reset();
        const QString prefix =
            kind == u"big"_s ? u"No se verifica el archivo "_s : u"No se puede leer el archivo "_s;
        QCOMPARE(r.err, prefix + path + reason + u'\n');
        QCOMPARE(r.out, QString());
        QCOMPARE(r.code, 2);
    }

    // A file of 3,000,000 bare line feeds has 6,000,005 problems: the first
    // 200 are listed and the rest counted on one line.
    void verifyListsABoundedNumberOfProblems() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"DDJJ.TXT"_s);
        QVERIFY(test::writeBytes(path, QByteArray(3'000'000, '\n')));
        const Run r = runDdjj({u"verificar"_s, path});
        QCOMPARE(r.code, 3);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines.size(), 202); // and the empty one after the last line end
        QCOMPARE(lines[0], u"línea 1: el fin de línea es LF sin CR"_s);
        QCOMPARE(lines[1], u"línea 1: registro antes de la etiqueta CONTRI"_s);
        QCOMPARE(lines[199], u"línea 100: registro antes de la etiqueta CONTRI"_s);
        QCOMPARE(lines[200], u"… y 5.999.805 problemas más"_s);
    }

    void usageForUnknownCommand() {
        const Run r = runDdjj({u"borrar"_s});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.startsWith(u"Comando desconocido: borrar\nUso:\n"_s));
        QVERIFY(r.err.contains(u"  ddjj exportar --agente NNNNNN --destino CARPETA"_s));
        QCOMPARE(runDdjj({}).code, 2);
    }

    // `--reemplazar` over a good DDJJ.TXT: a failure keeps it and says so.
    void failureSaysWhichFileIsLeft_data() {
        // The failure column selects the fault that the test sets up, and an empty old means that
        // the folder starts without a DDJJ.TXT. The last line of err depends on that: either no
        // file was left or the earlier one is kept.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("err");
        QTest::newRow("write-protected, nothing before")
            << u"protected"_s << QByteArray()
            << u"ATENCION.-: Error N°: 70 - Descripción: Disco protegido contra escritura.-\n"
               "No quedó ningún archivo DDJJ.TXT en la unidad.\n"_s;
        QTest::newRow("write-protected, good file before")
            << u"protected"_s << QByteArray("bueno\r\n")
            << u"ATENCION.-: Error N°: 70 - Descripción: Disco protegido contra escritura.-\n"
               "Se conserva el archivo DDJJ.TXT anterior.\n"_s;
        QTest::newRow("full medium, good file before")
            << u"full"_s << QByteArray("bueno\r\n")
            << u"ATENCION.-: Error N°: 61 - Descripción: Disco lleno.-\n"
               "Se conserva el archivo DDJJ.TXT anterior.\n"_s;
        QTest::newRow("agent that cannot be encoded")
            << u"encoding"_s << QByteArray("bueno\r\n")
            << u"ATENCION.-: Error N°: 5 - Descripción: El campo razon_social de contri contiene "
               "un carácter que no puede grabarse en el archivo (U+0141).-\n"
               "Se conserva el archivo DDJJ.TXT anterior.\n"_s;
    }

    void failureSaysWhichFileIsLeft() {
        QFETCH(QString, failure);
        QFETCH(QByteArray, old);
        QFETCH(QString, err);
        QTemporaryDir disk, copy;
        // The test works on a copy because the encoding row changes an agent's name, and the other
        // tests read the shared database.
        const QString other = copy.filePath(u"RETEN.MDB"_s);
        QVERIFY(QFile::copy(base, other));
        FolderDrives drives;
        if (failure == u"protected"_s) {
            drives.writeFailure = Error(70, u"Disco protegido contra escritura"_s);
        } else if (failure == u"full"_s) {
            // With the 7 bytes of "bueno" and its CR LF the capacity is 107, while this agent's
            // export, by the lengths checked earlier, takes 1550 bytes plus 11 line ends, 1572 in
            // total.
            drives.capacity = old.size() + 100; // the new file takes far more
        } else {
            // Ł is U+0141, the code named in the expected message, and stands first in the new
            // name; the Ó after it does exist in Latin-1.
            auto db = Database::open(other, test::testKey);
            db->execute(u"UPDATE contri SET razon_social = ?1 WHERE nro_agente = '011116'"_s,
                        {u"ŁÓDŹ SA"_s});
        }
        if (!old.isEmpty()) {
            // f closes at the end of this block, so its bytes are in the file before the export
            // looks at the folder.
            QFile f(disk.filePath(u"DDJJ.TXT"_s));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        const Run r = runDdjj({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                               disk.path(), u"--base"_s, other, u"--reemplazar"_s},
                              &drives);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, 6);
        QCOMPARE(r.out, QString());
        if (!old.isEmpty())
            QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)), old);
        const QStringList left =
            QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(left, old.isEmpty() ? QStringList() : QStringList{u"DDJJ.TXT"_s});
    }

    void missingBase() {
        const Run r = runDdjj({u"listar"_s, u"--base"_s, u"/no/existe/RETEN.MDB"_s});
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, u"No existe la base de datos /no/existe/RETEN.MDB\n"_s);
    }

    void baseUnderAnotherKeyIsAFailure() {
        // A wrong key is a failure of the run, exit code 6, whereas a missing database gives 2 as
        // a wrong argument does. The destination must stay empty.
        QTemporaryDir dir;
        const QString other = test::createTestDatabaseFile(dir, u"OTRA"_s);
        QTemporaryDir disk;
        const Run r = runDdjj({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                               disk.path(), u"--base"_s, other});
        QCOMPARE(r.code, 6);
        QCOMPARE(r.err, u"Error de Usuario o Contraseña\n"_s);
        QVERIFY(QDir(disk.path()).isEmpty());
    }

    void listShowsEveryAgent() {
        const Run r = runDdjj({u"listar"_s, u"--base"_s, base});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"011116\tLA ESTRELLA DEL SUR SA\t30700000008\tlisto\n"
                        "022225\tGÓMEZ HNOS\t20111111112\tincompleto\n"_s);
    }

    // A stored value cannot break its line or its column: every agent is one
    // line of four tab-separated columns, the control characters written out.
    void listWritesControlCharactersOut() {
        QTemporaryDir dir;
        const QString path = test::createTestDatabaseFile(dir);
        {
            auto db = Database::open(path, test::testKey);
            // The name holds a tab, both line end characters, an escape and a backslash, and cuit
            // holds U+0085, so both text columns are tried. The second agent has no cuit, which
            // must leave an empty column, not a missing one.
            test::insertAgent(*db, u"044443"_s,
                              {{u"razon_social"_s, u"UNO\tDOS\nTRES\rCUATRO\x1b[31mROJO\\FIN"_s},
                               {u"cuit"_s, u"20\u0085"_s}});
            test::insertAgent(*db, u"055552"_s, {{u"razon_social"_s, u"ÑANDÚ S.A."_s}});
        }
        const Run r = runDdjj({u"listar"_s, u"--base"_s, path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 u"044443\tUNO\\tDOS\\nTRES\\rCUATRO\\x1b[31mROJO\\\\FIN\t20\\x85\tincompleto\n"
                 "055552\tÑANDÚ S.A.\t\tincompleto\n"_s);
        // Four columns need exactly three tabs; a tab copied raw would add one, and a raw line
        // feed would split the agent into two lines.
        for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
            QCOMPARE(line.count(u'\t'), 3);
    }

    void controlCharactersWrittenOut_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::newRow("plain") << u"GÓMEZ HNOS"_s << u"GÓMEZ HNOS"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("tab") << u"A\tB"_s << u"A\\tB"_s;
        QTest::newRow("line feed, carriage return") << u"A\r\nB"_s << u"A\\r\\nB"_s;
        QTest::newRow("escape") << u"\x1b[2J"_s << u"\\x1b[2J"_s;
        // Backslashes are doubled so that the result stays unambiguous: a stored backslash
        // followed by t is listed as \\t and a stored tab as \t.
        QTest::newRow("backslash") << u"C:\\X\\t"_s << u"C:\\\\X\\\\t"_s;
        QTest::newRow("nul") << QString(QChar(0)) << u"\\x00"_s;
        QTest::newRow("delete") << u"\x7f"_s << u"\\x7f"_s;
        QTest::newRow("c1 control") << u"\u009b"_s << u"\\x9b"_s;
    }

    void controlCharactersWrittenOut() {
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QCOMPARE(cli::withoutControls(stored), listed);
    }

    void baseBesideTheProgramByDefault() {
        QTemporaryDir programDir;
        QVERIFY(QFile::copy(base, programDir.filePath(u"reten.mdb"_s)));
        const Run r = runDdjj({u"listar"_s}, nullptr, programDir.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.count(u'\n'), 2);
        // No folder vacia was created in baseDir, so there is no database to fall back on and the
        // exit code is 2.
        const Run none = runDdjj({u"listar"_s}, nullptr, baseDir.filePath(u"vacia"_s));
        QCOMPARE(none.code, 2);
    }

    // Command lines as the parser takes them: help and version, options in
    // any order and as --opción=VALOR, "--" before an operand that starts
    // with a dash, and the errors of today's parsing kept.
    void commandLines_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out"); // its beginning
        QTest::addColumn<QString>("err");
        const QString help = u"ddjj: la declaración jurada de los agentes de retención"_s;
        const QString list = u"011116\tLA ESTRELLA DEL SUR SA\t30700000008\tlisto\n"_s;
        QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << help << QString();
        QTest::newRow("help after a command")
            << QStringList{u"exportar"_s, u"--agente"_s, u"011116"_s, u"--help"_s} << 0 << help
            << QString();
        QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                                   << u"ddjj "_s + changelogVersion() + u'\n' << QString();
        QTest::newRow("--base=RUTA")
            << QStringList{u"listar"_s, u"--base=@base"_s} << 0 << list << QString();
        QTest::newRow("options in another order")
            << QStringList{u"exportar"_s, u"--base"_s,   u"@base"_s, u"--destino"_s,
                           u"@"_s,        u"--agente"_s, u"011116"_s}
            << 0 << u"El Proceso se realizó con éxito.-\n"_s << QString();
        // The file does not exist either, yet the option is what gets reported: the arguments are
        // checked before the file is read.
        QTest::newRow("option after the file")
            << QStringList{u"verificar"_s, u"@/DDJJ.TXT"_s, u"--base"_s, u"@base"_s} << 2
            << QString() << u"Opción desconocida: --base\nUso: ddjj verificar ARCHIVO\n"_s;
        // After -- the name -x.txt is taken as an operand. The error is therefore about a file
        // that is not there, not about an unknown option as in the row with listar -x.
        QTest::newRow("a file whose name starts with a dash")
            << QStringList{u"verificar"_s, u"--"_s, u"-x.txt"_s} << 2 << QString()
            << u"No se puede leer el archivo -x.txt: no existe el archivo o la carpeta\n"_s;
        QTest::newRow("a file too many")
            << QStringList{u"verificar"_s, u"a.txt"_s, u"b.txt"_s} << 2 << QString()
            << u"Opción desconocida: b.txt\nUso: ddjj verificar ARCHIVO\n"_s;
        QTest::newRow("value given to a switch")
            << QStringList{u"exportar"_s,  u"--agente"_s, u"011116"_s,
                           u"--destino"_s, u"@"_s,        u"--reemplazar=si"_s}
            << 2 << QString() << u"La opción --reemplazar no lleva valor\n"_s;
        QTest::newRow("repeated as --opción=VALOR")
            << QStringList{u"listar"_s, u"--base=@base"_s, u"--base"_s, u"@base"_s} << 2
            << QString() << u"Opción repetida: --base\n"_s;
        QTest::newRow("unknown option as --opción=VALOR")
            << QStringList{u"listar"_s, u"--copias=2"_s} << 2 << QString()
            << u"Opción desconocida: --copias\n"_s;
        QTest::newRow("unknown short option")
            << QStringList{u"listar"_s, u"-x"_s} << 2 << QString() << u"Opción desconocida: -x\n"_s;
        QTest::newRow("operand of a command that takes none")
            << QStringList{u"listar"_s, u"todos"_s} << 2 << QString()
            << u"Opción desconocida: todos\n"_s;
    }

    void commandLines() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir disk;
        // @base has to be replaced first: the other way round it would turn into the temporary
        // folder's path followed by base.
        args.replaceInStrings(u"@base"_s, base);
        args.replaceInStrings(u"@"_s, disk.path());
        const Run r = runDdjj(args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.code, code);
        QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
        // Every text starts with an empty string, so a row that expects no output needs this exact
        // comparison.
        if (out.isEmpty())
            QCOMPARE(r.out, QString());
    }

    // The help states every command's usage and where the rest is; the
    // program's options come only before the command.
    void helpStatesEveryCommand() {
        const Run r = runDdjj({u"--help"_s});
        for (const QString &usage :
             {u"  ddjj listar [--base RUTA]\n"_s, u"  ddjj verificar ARCHIVO\n"_s,
              u"  ddjj exportar --agente NNNNNN --destino CARPETA [--base RUTA] [--reemplazar]\n"_s,
              u"  ddjj --version\n"_s, u"man agentes-retencion-ddjj"_s})
            QVERIFY2(r.out.contains(usage), qPrintable(usage));
        // An option placed before the command is refused with the general usage, even though
        // listar itself accepts --base.
        const Run before = runDdjj({u"--base"_s, base, u"listar"_s});
        QCOMPARE(before.code, 2);
        QVERIFY(before.err.startsWith(u"Opción desconocida: --base\nUso:\n"_s));
    }

    // The program itself: the printing module's help and version are the program's.
    void programAnswersHelpAndVersion() {
        const Run version = runProgram({u"--version"_s});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, u"ddjj "_s + changelogVersion() + u'\n');
        const Run help = runProgram({u"--help"_s});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains(u"  ddjj imprimir --agente NNNNNN --pdf ARCHIVO"_s));
        const Run printHelp = runProgram({u"imprimir"_s, u"-h"_s});
        QCOMPARE(printHelp.code, 0);
        QCOMPARE(printHelp.out, help.out);
    }

    // Output that cannot be written is a failure with its cause; a reader
    // that went away is not worth a message.
    void outputThatCannotBeWritten() {
        // /dev/full can be opened but fails writes for lack of space. Both a command and the
        // program's own --version must report that and exit with 6, so that lost output does not
        // pass for success.
        for (const QStringList &args :
             {QStringList{u"listar"_s, u"--base"_s, base}, QStringList{u"--version"_s}}) {
            const Run r = runProgram(args, u"/dev/full"_s);
            QCOMPARE(r.code, 6);
            QCOMPARE(r.err, u"No se pudo escribir la salida estándar: No queda espacio en el "
                            "disco de destino\n"_s);
        }
    }

    void readerThatWentAway_data() {
        QTest::addColumn<bool>("ignoreSigpipe");
        QTest::newRow("SIGPIPE") << false;
        QTest::newRow("EPIPE") << true;
    }

    void readerThatWentAway() {
        QFETCH(bool, ignoreSigpipe);
        int ends[2];
        // The read end is closed before the child starts; otherwise the child would inherit it,
        // the pipe would have a reader and the write would succeed.
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]); // nobody reads
        QProcess p;
        // Runs in the child between fork and exec, after QProcess has set up its own pipes, so
        // dup2 has the last word on standard output. An ignored signal stays ignored across exec;
        // SIG_DFL is set explicitly so that the outcome does not depend on what the test process
        // inherited.
        p.setChildProcessModifier([&ends, ignoreSigpipe] {
            ::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
            ::dup2(ends[1], STDOUT_FILENO);
        });
        p.start(QStringLiteral(DDJJ_PROGRAM), {u"listar"_s, u"--base"_s, base});
        QVERIFY(p.waitForFinished(60000));
        ::close(ends[1]);
        // Standard error stays empty in both rows. With SIGPIPE at its default the signal ends the
        // process, which Qt reports as CrashExit; with it ignored the write fails with EPIPE and
        // the program exits with 6 by itself.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        if (ignoreSigpipe) {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 6);
        } else {
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        }
    }

    // File names that are not UTF-8 (here Latin-1 "ñ") are used as the bytes
    // they are, and shown with "?" for each byte that is not UTF-8.
    void namesThatAreNotUtf8() {
        QTemporaryDir dir;
        const QByteArray baseLatin1 = latin1Name(dir.path(), "base", ".mdb");
        const QByteArray folder = latin1Name(dir.path(), "carpeta", "");
        const QByteArray checkable = latin1Name(dir.path(), "agente", ".txt");
        // Qt cannot remove what it cannot name: these go by their bytes.
        const auto deleted = qScopeGuard([&] {
            // The guard is declared after dir and so runs before dir's own cleanup. Files go
            // before the folder that holds them, and names that no longer exist, such as the
            // DDJJ.TXT renamed below, are passed over because the results of unlink are ignored.
            for (const QByteArray &file : {baseLatin1, checkable, folder + "/DDJJ.TXT"})
                ::unlink(file.constData());
            ::rmdir(folder.constData());
        });
        // A hard link gives the shared database a second name without copying it; both temporary
        // folders must be on one file system.
        QCOMPARE(::link(QFile::encodeName(base).constData(), baseLatin1.constData()), 0);
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        // The doubled backslash leaves the four characters \xf1 in the argument, which bash turns
        // into the byte; in messages the same name shows one ? in its place.
        const QString asArgument = dir.path() + u"/%1\\xf1%2"_s; // for printf %b
        const QString asShown = dir.path() + u"/%1?%2"_s;

        const Run listed =
            runProgram({u"listar"_s, u"--base"_s, asArgument.arg(u"base"_s, u".mdb"_s)});
        QCOMPARE(listed.err, QString());
        QCOMPARE(listed.code, 0);
        QCOMPARE(listed.out.count(u'\n'), 2);

        const Run exported = runProgram({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                                         asArgument.arg(u"carpeta"_s, QString()),
                                         u"--base="_s + asArgument.arg(u"base"_s, u".mdb"_s)});
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.code, 0);
        const QByteArray file = folder + "/DDJJ.TXT";
        struct stat st;
        QCOMPARE(::stat(file.constData(), &st), 0);
        QVERIFY(st.st_size > 0);

        QCOMPARE(::rename(file.constData(), checkable.constData()), 0);
        const Run checked = runProgram({u"verificar"_s, asArgument.arg(u"agente"_s, u".txt"_s)});
        QCOMPARE(checked.out + checked.err, QString());
        QCOMPARE(checked.code, 0);

        const Run missing = runProgram({u"verificar"_s, asArgument.arg(u"otro"_s, u".txt"_s)});
        QCOMPARE(missing.code, 2);
        QCOMPARE(missing.err, u"No se puede leer el archivo "_s +
                                  asShown.arg(u"otro"_s, u".txt"_s) +
                                  u": no existe el archivo o la carpeta\n"_s);
        const Run withoutDatabase =
            runProgram({u"listar"_s, u"--base"_s, asArgument.arg(u"otra"_s, u".mdb"_s)});
        QCOMPARE(withoutDatabase.code, 2);
        QCOMPARE(withoutDatabase.err,
                 u"No existe la base de datos "_s + asShown.arg(u"otra"_s, u".mdb"_s) + u'\n');
    }

    // A copy into such a folder (named from the current folder, which Qt's
    // own file classes would resolve through the system's encoding), its
    // restore, and a PDF under such a name.
    void copiesAndPdfsUnderNamesThatAreNotUtf8() {
        QTemporaryDir dir;
        const QByteArray folder = latin1Name(dir.path(), "copias", "");
        const QByteArray baseLatin1 = latin1Name(dir.path(), "base", ".mdb");
        const QByteArray pdf = latin1Name(dir.path(), "copias\xf1/declaraci", "n.pdf");
        const QString copy =
            u"RETEN-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u".MDB"_s;
        const auto deleted = qScopeGuard([&] {
            for (const QByteArray &file :
                 {baseLatin1, baseLatin1 + ".anterior", baseLatin1 + ".lock", pdf,
                  folder + '/' + copy.toLatin1()})
                ::unlink(file.constData());
            ::rmdir(folder.constData());
        });
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        {
            // Copied and not linked, because restaurar works on this file and the shared database
            // must stay as it is. O_EXCL refuses a name that already exists.
            const QByteArray bytes = test::readBytes(base);
            const int fd = ::open(baseLatin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        }

        const Run copied = runProgram(
            {u"copia"_s, u"--destino"_s, u"copias\\xf1"_s, u"--base"_s, u"base\\xf1.mdb"_s}, {},
            dir.path());
        QCOMPARE(copied.err, QString());
        QCOMPARE(copied.code, 0);
        QCOMPARE(copied.out, dir.path() + u"/copias?/"_s + copy + u'\n');
        struct stat st;
        QCOMPARE(::stat((folder + '/' + copy.toLatin1()).constData(), &st), 0);

        // Restoring from the copy must also leave a file with .anterior after the database's name,
        // which is what the stat below looks for.
        const Run restored =
            runProgram({u"restaurar"_s, u"copias\\xf1/"_s + copy, u"--base"_s, u"base\\xf1.mdb"_s},
                       {}, dir.path());
        QCOMPARE(restored.err, QString());
        QCOMPARE(restored.code, 0);
        QCOMPARE(::stat((baseLatin1 + ".anterior").constData(), &st), 0);

        const Run printed =
            runProgram({u"imprimir"_s, u"--agente"_s, u"011116"_s, u"--pdf"_s,
                        u"copias\\xf1/declaraci\\xf1n.pdf"_s, u"--base"_s, u"base\\xf1.mdb"_s},
                       {}, dir.path());
        // (Qt may warn on stderr about the session's runtime folder.)
        QVERIFY2(printed.code == 0, qPrintable(printed.err));
        QCOMPARE(::stat(pdf.constData(), &st), 0);
        QVERIFY(st.st_size > 1000);
    }

    // The installed program itself, through its main().
    void programWritesTheSameFile() {
        // The same agent is exported by the program and by runDdjj into separate folders. Equal
        // bytes tie the tests made inside this process to the behaviour of the real executable.
        QTemporaryDir disk, viaFunction;
        QProcess p;
        p.start(QStringLiteral(DDJJ_PROGRAM), {u"exportar"_s, u"--agente"_s, u"011116"_s,
                                               u"--destino"_s, disk.path(), u"--base"_s, base});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 u"El Proceso se realizó con éxito.-\n"_s);
        QCOMPARE(runDdjj({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                          viaFunction.path(), u"--base"_s, base})
                     .code,
                 0);
        QCOMPARE(test::readBytes(disk.filePath(u"DDJJ.TXT"_s)),
                 test::readBytes(viaFunction.filePath(u"DDJJ.TXT"_s)));
    }
};

QTEST_GUILESS_MAIN(TestDdjjCli)
#include "tst_ddjjcli.moc"
