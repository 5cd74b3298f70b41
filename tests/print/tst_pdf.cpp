/*
 * Prints declarations to PDF and checks the result from outside: the text positions, the pixels,
 * the exit codes, the messages and what is left in the folder. The printing tests fill a temporary
 * database, run the print through the Ddjj fixture or draw straight on a PdfPrinter, then read the
 * file back with poppler's command-line tools. The disk tests put a FileWriter subclass, or a
 * limit on the process, between the printer and the system, so that a chosen step fails or can be
 * watched. Inserting the data comes before the run, and the database handle is released in between
 * by an inner block.
 */
#include "app/ddjj/DdjjImprimir.h"
#include "print/Elementos.h"
#include "print/ImprimirDDJJ.h"
#include "print/PainterPrinter.h"
#include "print/widgets/QtPrinters.h"
#include "support/Fixtures.h"
#include "support/FolderDrives.h"
#include "support/RecordingMessages.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

// One word read back from a PDF. Pages count from 1, and the text is kept just as it stands
// between the tags of poppler's output.
struct Word {
    int page;
    double x, y; // centimetres, top-left
    QString text;
};

// Gives the standard output of a program that ends with code 0 within 60 seconds. A program that
// does not start, takes longer or exits with another code gives a null string, so callers see a
// failure as missing output.
QString execute(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their boxes, as poppler reads them back.
QList<Word> words(const QString &pdf) {
    // The final "-" sends the result to standard output, which is what execute() returns;
    // otherwise pdftotext would write a file.
    const QString html = execute(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    QList<Word> out;
    int page = 0;
    // Matches either the start of a page or one whole word. Both kinds come in document order, so
    // counting page marks on the way gives each word its page.
    static const QRegularExpression mark(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_s);
    for (auto it = mark.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page"_s)) {
            ++page;
            continue;
        }
        // The boxes are in points, 72 to the inch: a word at 72 points lands at 2.54 cm.
        const double pt = 2.54 / 72.0;
        out.append(
            {page, m.captured(1).toDouble() * pt, m.captured(2).toDouble() * pt, m.captured(3)});
    }
    return out;
}

// The first page of a PDF as a grey image at 254 dots per inch (100 per cm).
QImage rasterize(const QString &pdf) {
    // The image is written beside the PDF, so the caller's temporary folder takes it away too.
    // With -singlefile the name gets no page number, only the extension added at the return below.
    const QString base = pdf + u"-img"_s;
    QProcess p;
    p.start(u"pdftoppm"_s, {u"-r"_s, u"254"_s, u"-gray"_s, u"-singlefile"_s, u"-f"_s, u"1"_s,
                            u"-l"_s, u"1"_s, pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(base + u".pgm"_s);
}

// The coordinates are cut down to whole pixels, so 5.5 cm is column 550. The point must lie inside
// the image, and anything darker than middle grey counts as black.
bool black(const QImage &img, double xcm, double ycm) {
    return qGray(img.pixel(int(xcm * 100), int(ycm * 100))) < 128;
}

// Hidden entries are included because a temporary file may have a name starting with a dot, and
// one left behind must show up in the comparison.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// While it lives, no file of the process grows beyond `bytes`: a write that
// would pass the limit stops short, and the next one fails (EFBIG), as on a
// medium that is full.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Passing the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
        // lets the write return EFBIG to the code under test instead.
        preview_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &original_);
        rlimit limit = original_;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor may
        // raise the soft limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so no write can meet the low limit with
        // the default action in force.
        setrlimit(RLIMIT_FSIZE, &original_);
        std::signal(SIGXFSZ, preview_);
    }

  private:
    rlimit original_{};
    // The handler in force before the constructor, put back by the destructor.
    void (*preview_)(int) = nullptr;
};

// The system's file calls, made to fail as a full or faulty medium does.
struct FailingWriter : FileWriter {
    static constexpr qint64 middle = 1024; // what a nearly full medium still takes
    // Picks the call that fails: io, lleno and sinProgreso act on write, sync and rename on the
    // calls of the same name. Any other value makes nothing fail.
    QString failure;
    // Bytes the system really took over all the calls. It decides when the medium is full, and
    // fileWrite compares it with the size of the finished file.
    qint64 written = 0;

    qint64 write(int fd, const char *data, qint64 size) override {
        if (failure == u"io"_s) {
            errno = EIO;
            return -1;
        }
        // Both cases take the first 1024 bytes and then stop. One reports ENOSPC with -1, the
        // other returns 0, a write that neither fails nor advances, on which a careless loop would
        // spin for ever.
        if (failure == u"lleno"_s || failure == u"sinProgreso"_s) {
            if (written >= middle) {
                errno = ENOSPC;
                return failure == u"lleno"_s ? -1 : 0;
            }
            // Cuts the request to what still fits: a first request of 5000 bytes is taken as 1024,
            // and the next call finds the medium full.
            size = std::min(size, middle - written);
        } else {
            // The sync and rename cases pass here too, so their data is written in pieces before
            // the later step fails. A request of 2500 bytes needs three calls, of 1000, 1000 and
            // 500, if the caller goes on where the last one ended.
            size = std::min<qint64>(size, 1000); // short writes, each one taken
        }
        const qint64 n = FileWriter::write(fd, data, size);
        // A failed write returns -1, which must not be taken off the total.
        written += std::max<qint64>(n, 0);
        return n;
    }
    bool sync(int fd) override {
        // The errno set here goes with the reason fileWrite expects for this case, input/output
        // error; the rename below sets EACCES for "permiso denegado".
        if (failure == u"sync"_s) {
            errno = EIO;
            return false;
        }
        return FileWriter::sync(fd);
    }
    bool rename(const QByteArray &from, const QByteArray &to) override {
        if (failure == u"rename"_s) {
            errno = EACCES;
            return false;
        }
        return FileWriter::rename(from, to);
    }
};

// The system's file calls, noting the mode of the file at each write.
struct ModeCheckingWriter : FileWriter {
    // One entry per write, in order, with the permission bits but not the file type; -1 stands for
    // a file whose mode could not be read. It is read at the write itself because the mode may be
    // changed afterwards.
    QList<int> modes;
    qint64 write(int fd, const char *data, qint64 size) override {
        struct stat st;
        modes << (::fstat(fd, &st) == 0 ? int(st.st_mode & 07777) : -1);
        return FileWriter::write(fd, data, size);
    }
};

// Content for the tests that call writeWholeFile directly. They compare it byte for byte and never
// draw it, so it only has to be short: fileMode expects it to go out in a single write.
const QByteArray aPdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< >>\nendobj\n%%EOF\n";

// A temporary folder with a test database and a place for the PDF, plus the texts a run prints.
// The folder is declared first because the paths after it are built from it, so the order of these
// members matters.
struct Ddjj {
    QTemporaryDir dir;
    QString base = test::createTestDatabaseFile(dir);
    QString pdf = dir.filePath(u"ddjj.pdf"_s);
    // Runs add to these texts and do not empty them, so a test that runs twice clears errors in
    // between.
    QString output, errors;

    // Calls the command in this process, with its output caught in the strings above, and returns
    // its exit code.
    int runPrint(const QStringList &args) {
        QTextStream out(&output), err(&errors);
        cli::Context ctx{out, err, dir.path()};
        return cli::runPrint(args, ctx);
    }
    // The usual run: the given agent, into pdf, from the fixture's own database.
    int runPrint(const QString &agent) {
        return runPrint({u"--agente"_s, agent, u"--pdf"_s, pdf, u"--base"_s, base});
    }
};

} // namespace

// A slot with a _data partner runs once for each row, and these runs make their own folders, so a
// failed row does not disturb the next. The one exception is textsInTheirPlace, whose rows share a
// single PDF.
class TestPdf : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // Skipping in initTestCase skips the whole class. Only pdftotext is looked for, since the
        // other poppler tools used here come in the same package.
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            QSKIP("poppler-utils is not installed");
    }

    void fontNamesIgnoringCase() {
        for (const QString &name : {u"Times New Roman"_s, u"Courier New"_s, u"Tahoma"_s}) {
            const QString family = printFamily(name);
            QCOMPARE(printFamily(name.toUpper()), family);
            QCOMPARE(printFamily(name.toLower()), family);
        }
        // Looks for the name inside the result and not for equality, so the family may carry more
        // than the bare name.
        QVERIFY(printFamily(u"tahoma"_s).contains(u"Tahoma"_s));
    }

    // Positions are in centimetres from the top left corner of the page. Each row names a single
    // word, because pdftotext splits at blanks: a longer text is found by one of its words.
    void textsInTheirPlace_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << 1 << 4.4 << 0.2 << u"VALTORIA"_s;
        // The agent stored as 011116 is printed with a hyphen before its last digit.
        QTest::newRow("agent number") << 1 << 5.53 << 3.55 << u"01111-6"_s;
        QTest::newRow("rubro I") << 1 << 1.95 << 6.33 << u"RUBRO"_s;
        QTest::newRow("company") << 1 << 1.95 << 7.1 << u"LA"_s;
        QTest::newRow("activity") << 1 << 3.05 << 19.0 << u"011111"_s;
        QTest::newRow("remarks") << 2 << 1.9 << 17.87 << u"Observaciones:"_s;
        QTest::newRow("member") << 2 << 1.9 << 3.6 << u"PEREZ"_s;
        QTest::newRow("annex") << 3 << 15.8 << 0.9 << u"ANEXO"_s;
        QTest::newRow("year") << 3 << 3.65 << 7.6 << u"2000"_s;
        QTest::newRow("strip") << 3 << 16.0 << 3.4 << u"1"_s;
        QTest::newRow("total") << 3 << 2.0 << 21.75 << u"TOTAL"_s;
    }
    void textsInTheirPlace() {
        QFETCH(int, page);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, text);
        // A static filled by a lambda, so the agent is inserted and printed once, by the first
        // row, and the later rows reuse the words. If the print fails the list stays empty and
        // every row stops at the check below.
        static const QList<Word> read = [] {
            Ddjj d;
            {
                // The inner block releases this handle before the print opens the same database
                // file.
                auto db = Database::open(d.base, test::testKey);
                test::insertCompleteAgent(*db);
            }
            if (d.runPrint(u"011116"_s) != 0)
                return QList<Word>{};
            return words(d.pdf);
        }();
        QVERIFY(!read.isEmpty());
        QVERIFY(std::any_of(read.begin(), read.end(), [](const Word &p) { return p.page == 3; }));
        // Starts far beyond the tolerance, so a word that is not on the page at all fails like a
        // misplaced one. The same text may appear several times, and the nearest one counts.
        double best = 1e9;
        for (const Word &p : read) {
            if (p.page != page)
                continue;
            // The larger of the two differences, not the straight distance: a word read at 4.43
            // and 0.18 against 4.4 and 0.2 is 0.03 cm off.
            const double d = std::max(std::abs(p.x - x), std::abs(p.y - y));
            if (p.text == text)
                best = std::min(best, d);
        }
        // Half a millimetre is allowed on each axis.
        QVERIFY2(best <= 0.05, qPrintable(u"%1 off by %2 cm"_s.arg(text).arg(best)));
    }

    void outputs_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("message");
        // Code 3 means that the agent exists but lacks data; code 2 covers both an unknown agent
        // and a wrong command line. Only the wrong command line adds the usage text.
        QTest::newRow("incomplete agent")
            << QStringList{u"--agente"_s, u"022225"_s} << 3
            << u"Faltan cargar datos para poder imprimir, revise la carga\n"_s;
        QTest::newRow("unknown agent")
            << QStringList{u"--agente"_s, u"099999"_s} << 2 << u"No existe el agente 099999\n"_s;
        // The number with its hyphen, as the form shows it, is accepted like the plain six digits.
        QTest::newRow("agent as shown")
            << QStringList{u"--agente"_s, u"01111-6"_s} << 0 << QString();
        QTest::newRow("bad agent number")
            << QStringList{u"--agente"_s, u"12"_s} << 2
            << u"Número de agente inválido: 12\n"
               "Uso: ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]\n"_s;
        QTest::newRow("repeated option")
            << QStringList{u"--agente"_s, u"011116"_s, u"--agente"_s, u"022225"_s} << 2
            << u"Opción repetida: --agente\n"
               "Uso: ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]\n"_s;
        QTest::newRow("unknown option")
            << QStringList{u"--agente"_s, u"011116"_s, u"--copias"_s, u"2"_s} << 2
            << u"Opción desconocida: --copias\n"
               "Uso: ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]\n"_s;
    }
    void outputs() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, message);
        Ddjj d;
        {
            auto db = Database::open(d.base, test::testKey);
            test::insertCompleteAgent(*db);
            // This agent gets nothing here but its name, which is too little to print; it serves
            // the row that expects code 3.
            test::insertAgent(*db, u"022225"_s, {{u"razon_social"_s, u"GOMEZ HNOS"_s}});
        }
        // The PDF and the database are always given, so whatever is refused comes from the row's
        // own arguments.
        QCOMPARE(d.runPrint(args + QStringList{u"--pdf"_s, d.pdf, u"--base"_s, d.base}), codigo);
        QCOMPARE(d.errors, message);
        // The file must exist exactly when the run succeeds, so a refused run may not leave even
        // an empty one.
        QCOMPARE(QFile::exists(d.pdf), codigo == 0);
    }

    // Values another program stored: `imprimir` and `exportar` refuse the
    // same data with the same message naming the field, and leave no file.
    void productsRejectTheSameData_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        // There is no WHERE, so the value goes into every row of the table. It is bound as a
        // parameter and keeps its own type, integer, real or text, on which the rows below depend.
        const QString amount = u"UPDATE anexo1 SET [Imp Ret/Perc] = ?1"_s;
        const QString name = u"UPDATE contri SET razon_social = ?1"_s;
        const QString inName = u"Error N°: 5 - Descripción: El campo razon_social de contri "
                               "contiene un carácter "_s;
        QTest::newRow("negative amount")
            << amount << QVariant(qlonglong(-2))
            << u"Error N°: 5 - Descripción: El campo Imp Ret/Perc de anexo1 tiene un importe "
               "negativo.-"_s;
        // The largest signed 64-bit integer is still an integer, so it has to be stopped by the
        // maximum and not by the check of the type.
        QTest::newRow("2^63-1")
            << amount << QVariant(std::numeric_limits<qlonglong>::max())
            << u"Error N°: 6 - Descripción: El campo Imp Ret/Perc de anexo1 supera el importe "
               "máximo de 999.999.999,00.-"_s;
        // A real number is refused for its type before its size matters, hence error 13 and not 6.
        QTest::newRow("1e300 stored as REAL")
            << amount << QVariant(1e300)
            << u"Error N°: 13 - Descripción: El campo Imp Ret/Perc de anexo1 no es un importe en "
               "centavos: \"1e+300\".-"_s;
        QTest::newRow("text in an amount")
            << amount << QVariant(u"doce"_s)
            << u"Error N°: 13 - Descripción: El campo Imp Ret/Perc de anexo1 no es un importe en "
               "centavos: \"doce\".-"_s;
        QTest::newRow("tab") << name << QVariant(u"LA\tESTRELLA"_s)
                             << inName + u"de control (U+0009).-"_s;
        QTest::newRow("escape") << name << QVariant(u"LA \x1b[31mESTRELLA"_s)
                                << inName + u"de control (U+001B).-"_s;
        // Of the two control characters the message names the first, U+000D.
        QTest::newRow("CR LF") << name << QVariant(u"LA\r\nESTRELLA"_s)
                               << inName + u"de control (U+000D).-"_s;
        // Ó does exist in Windows-1252. Ł is the first character that does not, so U+0141 is the
        // one reported.
        QTest::newRow("no Windows-1252 byte")
            << name << QVariant(u"ŁÓDŹ SA"_s)
            << inName + u"que no puede grabarse en el archivo (U+0141).-"_s;
        // One character over the width of 30, the shortest text that must be refused.
        QTest::newRow("wider than its field")
            << name << QVariant(QString(31, u'X'))
            << u"Error N°: 6 - Descripción: El campo razon_social de contri tiene 31 caracteres y "
               "su ancho en el archivo es 30.-"_s;
    }
    void productsRejectTheSameData() {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        Ddjj d;
        {
            auto db = Database::open(d.base, test::testKey);
            test::insertCompleteAgent(*db);
            // Spoils one field of an agent that is otherwise complete, so the refusal can only
            // come from that field.
            db->execute(sql, {value});
        }
        QCOMPARE(d.runPrint(u"011116"_s), 6);
        QCOMPARE(d.errors, u"ATENCION.-: "_s + message + u"\n"_s);
        QVERIFY(!QFile::exists(d.pdf));

        // Stands for the drive that receives the export. It is apart from the database folder, so
        // that it must end up empty.
        QTemporaryDir disk;
        FolderDrives drives;
        QString output, errors;
        QTextStream out(&output), err(&errors);
        cli::Context ctx{out, err, d.dir.path(), &drives};
        cli::Program program;
        cli::registerExportCommands(program);
        QCOMPARE(program.run({u"exportar"_s, u"--agente"_s, u"011116"_s, u"--destino"_s,
                              disk.path(), u"--base"_s, d.base},
                             ctx),
                 6);
        // The export repeats the print's message word for word and then adds a line of its own
        // about the drive.
        QCOMPARE(errors, u"ATENCION.-: "_s + message +
                             u"\nNo quedó ningún archivo DDJJ.TXT en la unidad.\n"_s);
        QCOMPARE(entries(disk.path()), QStringList());
        // An empty folder could also be the result of a clean-up. The count shows that the data
        // was refused before anything was written.
        QCOMPARE(drives.writes, 0);
    }

    void missingArguments() {
        Ddjj d;
        QCOMPARE(d.runPrint({u"--agente"_s, u"011116"_s}), 2);
        QVERIFY(d.errors.startsWith(u"Falta --pdf\n"_s));
        // Without this the next check would still find the text of the first run at the start.
        d.errors.clear();
        QCOMPARE(d.runPrint({u"--agente"_s, u"011116"_s, u"--pdf"_s, d.pdf, u"--base"_s,
                             d.dir.filePath(u"OTRA.MDB"_s)}),
                 2);
        QVERIFY(d.errors.startsWith(u"No existe la base de datos "_s));
    }

    void unwritableFile() {
        Ddjj d;
        {
            auto db = Database::open(d.base, test::testKey);
            test::insertCompleteAgent(*db);
        }
        // The parent folders do not exist, so the file cannot even be created. Only the start of
        // the message is compared, as the reason after the name is not the point here.
        const QString pdf = d.dir.filePath(u"no/existe/ddjj.pdf"_s);
        QCOMPARE(d.runPrint({u"--agente"_s, u"011116"_s, u"--pdf"_s, pdf, u"--base"_s, d.base}), 6);
        QVERIFY2(d.errors.startsWith(u" ERROR  #482  : No se puede escribir el archivo "_s),
                 qPrintable(d.errors));
        QVERIFY(!QFile::exists(pdf));
    }

    // A medium that takes only 16 KB of the file: an error, and no file is
    // left, neither cut nor temporary; a file that was there stays as it was.
    void mediumWithoutRoom_data() {
        QTest::addColumn<bool>("had");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file already there") << true;
    }
    void mediumWithoutRoom() {
        QFETCH(bool, had);
        Ddjj d;
        {
            auto db = Database::open(d.base, test::testKey);
            test::insertCompleteAgent(*db);
        }
        if (had) {
            // The block closes the file at its end, so the old content is on disk before the run.
            QFile f(d.pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        int codigo = -1;
        {
            // The limit holds for the whole process, so the block keeps it around the run alone
            // and lifts it before the results are compared. The exit code is declared outside for
            // that reason.
            FileSizeLimit limit(16384);
            codigo = d.runPrint(u"011116"_s);
        }
        QCOMPARE(d.errors, u" ERROR  #482  : No se puede escribir el archivo "_s + d.pdf +
                               u": disco lleno\n"_s);
        QCOMPARE(codigo, 6);
        // The names come sorted with capitals first, so RETEN.MDB stands before ddjj.pdf.
        QCOMPARE(entries(d.dir.path()),
                 had ? (QStringList{u"RETEN.MDB"_s, u"ddjj.pdf"_s}) : QStringList{u"RETEN.MDB"_s});
        if (had)
            QCOMPARE(test::readBytes(d.pdf), QByteArray("anterior"));

        // With room enough the same run writes the whole file.
        d.errors.clear();
        QCOMPARE(d.runPrint(u"011116"_s), 0);
        // Shows that the limit used above was really smaller than the PDF; with a smaller file the
        // first half of the test would prove nothing.
        QVERIFY(test::readBytes(d.pdf).size() > 16384);
        QVERIFY(test::readBytes(d.pdf).trimmed().endsWith("%%EOF"));
        QCOMPARE(entries(d.dir.path()), (QStringList{u"RETEN.MDB"_s, u"ddjj.pdf"_s}));
    }

    // Every step of putting the file on disk is checked; a failure leaves
    // nothing new, and a file already there is replaced only on success.
    void fileWrite_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason"); // empty: written
        // "ninguna" matches no case of FailingWriter, so the writes are only cut short and the
        // file must still come out whole.
        QTest::newRow("short writes, all taken") << u"ninguna"_s << QString();
        QTest::newRow("full part-way") << u"lleno"_s << u"disco lleno"_s;
        // A write that returns 0 sets no failure of its own for the caller, yet the user must be
        // told that the disk is full, as in the row above.
        QTest::newRow("no progress part-way") << u"sinProgreso"_s << u"disco lleno"_s;
        QTest::newRow("nothing written")
            << u"io"_s << u"error de entrada/salida en el dispositivo"_s;
        QTest::newRow("sync fails") << u"sync"_s << u"error de entrada/salida en el dispositivo"_s;
        QTest::newRow("rename refused") << u"rename"_s << u"permiso denegado"_s;
    }
    void fileWrite() {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        for (const bool had : {false, true}) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(u"ddjj.pdf"_s);
            if (had) {
                QFile f(pdf);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("anterior");
            }
            // Declared outside the block of the printer, which keeps a pointer to it, so it
            // outlives the printer and its count can be read afterwards.
            FailingWriter writing;
            writing.failure = failure;
            QString error;
            {
                PdfPrinter p(pdf, &writing);
                ImprimirTexto(p, 1, 1, u"Courier New"_s, 8, 0, 1, u"Hoja"_s);
                p.paintPicture(Picture::Emblem, 1, 6);
                p.endDocument();
                // Only finish() is inside the try: a failure to write is expected there, and an
                // exception from an earlier call would fail the test.
                try {
                    p.finish();
                } catch (const Error &e) {
                    QCOMPARE(e.number(), PrinterError);
                    error = e.description();
                }
            }
            if (reason.isEmpty()) {
                QCOMPARE(error, QString());
                // The size on disk must equal the bytes the writer took, so nothing was lost or
                // repeated between the short writes.
                QCOMPARE(test::readBytes(pdf).size(), writing.written);
                QVERIFY(writing.written > FailingWriter::middle); // fails part-way above
                QVERIFY(test::readBytes(pdf).startsWith("%PDF-"));
                QVERIFY(test::readBytes(pdf).trimmed().endsWith("%%EOF"));
            } else {
                QCOMPARE(error, u"No se puede escribir el archivo "_s + pdf + u": "_s + reason);
                QVERIFY(!had || test::readBytes(pdf) == "anterior");
            }
            // After a failure the folder holds just the earlier file, or nothing at all; a
            // temporary one left over would make the lists differ.
            QCOMPARE(entries(dir.path()),
                     (had || reason.isEmpty()) ? QStringList{u"ddjj.pdf"_s} : QStringList());
        }
    }

    // A new PDF gets the mode of any new file under the user's umask, a
    // replaced one keeps its own; while it is written it is private.
    void fileMode_data() { test::addWrittenModeRows(); }
    void fileMode() {
        QFETCH(int, mask);
        QFETCH(int, old);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"ddjj.pdf"_s);
        // A negative old mode means that there was no file before.
        if (old >= 0) {
            QVERIFY(test::writeBytes(pdf, "anterior"));
            // Set with chmod because the mode given at creation would depend on the umask of
            // whoever runs the tests.
            QCOMPARE(::chmod(QFile::encodeName(pdf).constData(), mode_t(old)), 0);
        }
        ModeCheckingWriter writing;
        {
            // The umask belongs to the whole process, so it is changed only around the write.
            test::UmaskScope reach{mode_t(mask)};
            writeWholeFile(pdf, aPdf, writing);
        }
        QCOMPARE(test::readBytes(pdf), aPdf);
        QCOMPARE(test::modeOf(pdf), mode);
        // A single write, made while the file was readable and writable by its owner alone,
        // whatever the umask or the old mode.
        QCOMPARE(writing.modes, QList<int>{0600});
    }

    // What a run stopped part-way left beside the PDF: its own temporary
    // file, abandoned, goes when the next PDF is written in the folder;
    // anything else stays.
    void abandonedTemporaries_data() {
        // A name of the user's, such as a copy kept as "ddjj.pdf.backup", is
        // outside the pattern.
        test::LeftTemporary::addRows(u".ddjjpdf-abc123"_s, u"ddjj.pdf.backup"_s);
    }
    void abandonedTemporaries() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir, other;
        // The other.pdf path is in a second folder, so the test can tell whether the clean-up
        // reached beyond the folder being written.
        test::LeftTemporary leftover(dir.filePath(name), kind, aPdf, other.filePath(u"otro.pdf"_s));
        QVERIFY(leftover.ok());
        FileWriter system;
        writeWholeFile(dir.filePath(u"ddjj.pdf"_s), aPdf, system);
        leftover.release();
        QStringList remaining{u"ddjj.pdf"_s};
        if (!removed)
            remaining << name;
        // Both lists are sorted the same way, because the order of a folder listing need not match
        // that of a string list, above all for names starting with a dot.
        remaining.sort();
        QStringList there = entries(dir.path());
        there.sort();
        QCOMPARE(there, remaining);
        QVERIFY(leftover.elsewhereUntouched());
    }

    // The temporary file's name is short whatever the PDF's: a name of 254
    // characters is written; one over the system's limit gets a Spanish
    // reason.
    void longName_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("reason"); // empty: written
        QTest::newRow("254 characters") << 254 << QString();
        QTest::newRow("255 characters") << 255 << QString();
        QTest::newRow("256 characters") << 256 << u"el nombre del archivo es demasiado largo"_s;
    }
    void longName() {
        QFETCH(int, length);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The extension counts in the length: for 254 there are 250 letters and then ".pdf". The
        // letters are ASCII, so characters and bytes agree, and 255 is the longest name the usual
        // Linux file systems take.
        const QString pdf = dir.filePath(QString(length - 4, u'n') + u".pdf"_s);
        QString error;
        try {
            FileWriter system;
            writeWholeFile(pdf, aPdf, system);
        } catch (const Error &e) {
            error = e.description();
        }
        if (reason.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(test::readBytes(pdf), aPdf);
        } else {
            QCOMPARE(error, u"No se puede escribir el archivo "_s + pdf + u": "_s + reason);
        }
        QCOMPARE(entries(dir.path()).size(), reason.isEmpty() ? 1 : 0);
    }

    // The program itself, through its main(): three legal pages.
    void ddjjProgram() {
        Ddjj d;
        {
            auto db = Database::open(d.base, test::testKey);
            test::insertCompleteAgent(*db);
            // The second agent has no data beyond the defaults of the helper, and the second run
            // must refuse it.
            test::insertAgent(*db, u"022225"_s);
        }
        QProcess p;
        p.start(QStringLiteral(DDJJ_PROGRAM), {u"imprimir"_s, u"--agente"_s, u"011116"_s,
                                               u"--pdf"_s, d.pdf, u"--base"_s, d.base});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString info = execute(u"pdfinfo"_s, {d.pdf});
        QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+3\\n"_s)), qPrintable(info));
        // Legal paper is 8.5 by 14 inches, which at 72 points to the inch makes 612 by 1008.
        QVERIFY2(info.contains(u"612 x 1008 pts"_s), qPrintable(info));
        const QString fonts = execute(u"pdffonts"_s, {d.pdf});
        QVERIFY2(fonts.contains(u"Tahoma"_s), qPrintable(fonts));

        // The same process object can start again because the first run has ended. The PDF of that
        // run is still there, so this part looks at the exit code and the message and not at the
        // file.
        p.start(QStringLiteral(DDJJ_PROGRAM), {u"imprimir"_s, u"--agente"_s, u"022225"_s,
                                               u"--pdf"_s, d.pdf, u"--base"_s, d.base});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 3);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(u"Faltan cargar datos para poder imprimir, revise la carga"_s));
    }

    void opaqueTextCoversWhatIsBelow_data() {
        QTest::addColumn<int>("transparent");
        QTest::newRow("opaque") << 0;
        QTest::newRow("transparent") << 1;
    }
    void opaqueTextCoversWhatIsBelow() {
        QFETCH(int, transparent);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"texto.pdf"_s);
        {
            PdfPrinter p(pdf);
            // The black box is drawn first, so that the text lies over it and any background the
            // text paints shows up as white.
            p.drawFilledBox(1, 1, 6, 2, Black);
            // Full stops leave the top of their cells without ink.
            ImprimirTexto(p, 1, 1.2, u"COURIER NEW"_s, 8, 0, transparent, u"...."_s);
            p.endDocument();
            p.finish();
        }
        const QImage img = rasterize(pdf);
        QVERIFY(!img.isNull());
        // The point is 0.05 cm right of and below the corner of the text, above the ink of the
        // first full stop. Opaque text has painted it white; transparent text leaves the box
        // showing.
        QCOMPARE(black(img, 1.05, 1.25), transparent != 0);
        QVERIFY(black(img, 5.5, 1.25)); // beyond the text cells
        QVERIFY(black(img, 1.05, 1.9)); // below them
    }

    // Bold text is visibly heavier than normal text in every font of the
    // forms, whatever face stands in for it.
    void boldWithMoreInk_data() {
        QTest::addColumn<QString>("font");
        QTest::newRow("times") << u"Times New Roman"_s;
        QTest::newRow("courier") << u"Courier New"_s;
        QTest::newRow("tahoma") << u"Tahoma"_s;
    }
    void boldWithMoreInk() {
        QFETCH(QString, font);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"negrita.pdf"_s);
        const QString text = u"Firma y Sello: Apellido y Nombre"_s;
        {
            PdfPrinter p(pdf);
            ImprimirTexto(p, 1, 1, font, 8, 0, 1, text);
            // Same text, font and size as the line above, two centimetres lower and in bold, so
            // that only the weight differs.
            ImprimirTexto(p, 1, 3, font, 8, 1, 1, text);
            p.endDocument();
            p.finish();
        }
        const QImage img = rasterize(pdf);
        QVERIFY(!img.isNull());
        // Adds up the darkness of a band 60 pixels high, from 0.9 to 10 cm across. White adds 0
        // and full black 255, so grey edges count in proportion.
        const auto ink = [&img](int y0) {
            int n = 0;
            for (int y = y0; y < y0 + 60; ++y)
                for (int x = 90; x < 1000; ++x)
                    n += 255 - qGray(img.pixel(x, y));
            return n;
        };
        // Each band starts 0.05 cm above its text: row 95 for the text at 1 cm and row 295 for the
        // one at 3 cm.
        const int normal = ink(95);
        const int bold = ink(295);
        // With no normal ink at all, the smallest trace of bold would satisfy the comparison
        // below.
        QVERIFY(normal > 0);
        // Bold needs over a fifth more ink: against 1000 for the normal line, 1200 is still not
        // enough.
        QVERIFY2(bold > normal * 1.2, qPrintable(u"normal %1, bold %2"_s.arg(normal).arg(bold)));
    }

    void headerFigures() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"figuras.pdf"_s);
        {
            PdfPrinter p(pdf);
            // A black ground, without which a frame that fails to blank its inside could not be
            // told from one that does.
            p.drawFilledBox(0.5, 0.5, 12, 4, Black);
            p.paintPicture(Picture::Frame, 1, 1, 10, 2); // blanks what lies beneath
            p.paintPicture(Picture::Emblem, 1, 6);       // natural size
            p.drawLine(1, 10, 11, 10);
            p.endDocument();
            p.finish();
        }
        const QImage img = rasterize(pdf);
        QVERIFY(!img.isNull());
        // Outside the frame the ground stays black, while the middle of the frame, checked next,
        // must be white.
        QVERIFY(black(img, 0.7, 0.7));
        QVERIFY(!black(img, 6, 2));
        QVERIFY(black(img, 1.01, 2)); // outline 10/378 cm wide
        QVERIFY(!black(img, 1.1, 2));
        QVERIFY(black(img, 6, 1.01)); // and 2/52 cm high
        QVERIFY(!black(img, 6, 1.1));

        // The emblem's ink spans columns 2 to 40 and rows 2 to 57 of its
        // 43 x 60 pixels, at 96 per inch.
        int x0 = img.width(), x1 = -1, y0 = img.height(), y1 = -1;
        // The window covers 5.5 to 9 cm down and 0.5 to 4 cm across. It holds the whole emblem and
        // leaves out the box above and the line at 10 cm, whose ink would spoil the extremes.
        for (int y = 550; y < 900; ++y)
            for (int x = 50; x < 400; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // One emblem pixel covers about 2.65 image pixels, the ratio of 254 to 96 dots per inch.
        const double px = 254.0 / 96.0;
        QVERIFY2(std::abs(x0 - (100 + 2 * px)) <= 3, qPrintable(QString::number(x0)));
        // Uses 41 because the ink ends where column 40 does, at the start of the next one: 100 +
        // 41 × 2.65 is about 208. The bottom edge uses 58 for row 57 in the same way.
        QVERIFY2(std::abs(x1 - (100 + 41 * px)) <= 3, qPrintable(QString::number(x1)));
        QVERIFY2(std::abs(y0 - (600 + 2 * px)) <= 3, qPrintable(QString::number(y0)));
        QVERIFY2(std::abs(y1 - (600 + 58 * px)) <= 3, qPrintable(QString::number(y1)));

        // A line is one device pixel: thinner than 0.02 cm on paper.
        int thick = 0;
        // Looks down one column, at 5 cm, through the 20 rows around the line. The grey limit is
        // looser than in black(), since a thin line may be smoothed into paler rows.
        for (int y = 990; y < 1010; ++y)
            thick += qGray(img.pixel(500, y)) < 200 ? 1 : 0;
        QVERIFY2(thick >= 1 && thick <= 2, qPrintable(QString::number(thick)));
    }

    void withoutPrinter() {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed; this test would print");
        QTemporaryDir dir;
        auto db = test::openTestDatabase(dir);
        test::insertCompleteAgent(*db);
        RecordingMessages messages;
        SystemPrinter systemPrinter;
        // The print reports its failure by returning false and showing one message; no exception
        // may reach the caller.
        QVERIFY(!ImprimirDDJJ(systemPrinter, *loadDeclaration(*db, u"011116"_s), messages));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u" ERROR  #482  : No hay ninguna impresora instalada"_s);
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
    }
};

// The class with Q_OBJECT is declared in this source, so the moc output has to be included here
// for its meta-object to be built.
QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
