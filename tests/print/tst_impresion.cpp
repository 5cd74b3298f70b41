#include "print/Elementos.h"
#include "print/ImprimirDDJJ.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "support/RecordingPrinter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

const QString tnr = u"times new roman"_s;
const QString courier = u"courier new"_s;
const QString tahoma = u"tahoma"_s;

QString n(double v) { return QString::number(v); }

// Marks described as one line each, so whole pages compare as string lists.
QString text(double x, double y, const QString &font, double size, bool bold, bool transparent,
             const QString &t) {
    return u"T %1 %2 %3 %4 %5 %6 |%7|"_s.arg(n(x), n(y), font, n(size), bold ? u"B"_s : u"-"_s,
                                             transparent ? u"T"_s : u"O"_s, t);
}
QString line(double x1, double y1, double x2, double y2) {
    return u"L %1 %2 %3 %4"_s.arg(n(x1), n(y1), n(x2), n(y2));
}
QString box(double x1, double y1, double x2, double y2, QRgb color = Black) {
    return u"C %1 %2 %3 %4 %5"_s.arg(n(x1), n(y1), n(x2), n(y2), QColor(color).name());
}
QString frame(double x, double y, double w, double h) {
    return u"M %1 %2 %3 %4"_s.arg(n(x), n(y), n(w), n(h));
}
QString emblem(double x, double y) { return u"E %1 %2"_s.arg(n(x), n(y)); }

QString describe(const PrintMark &m) {
    switch (m.kind) {
    case PrintMark::Text:
        return text(m.x1, m.y1, m.fontName.toLower(), m.fontSize, m.bold, m.transparent, m.text);
    case PrintMark::Line:
        return line(m.x1, m.y1, m.x2, m.y2);
    case PrintMark::FilledBox:
        return box(m.x1, m.y1, m.x2, m.y2, m.colour);
    case PrintMark::Picture:
        if (m.picture == Picture::Emblem && m.naturalSize)
            return emblem(m.x1, m.y1);
        if (m.picture == Picture::Frame && !m.naturalSize)
            return frame(m.x1, m.y1, m.x2, m.y2);
        return u"? picture"_s;
    }
    return {};
}

QStringList pageMarks(const RecordingPrinter &p, int document, int page) {
    QStringList out;
    for (const PrintMark &m : p.documents.at(document - 1).pages.at(page - 1))
        out << describe(m);
    return out;
}

// Texts of a page in one font and size (the values of a form).
QStringList textsIn(const RecordingPrinter &p, int document, int page, const QString &font,
                    double size) {
    QStringList out;
    for (const PrintMark &m : p.documents.at(document - 1).pages.at(page - 1))
        if (m.kind == PrintMark::Text && m.fontName.toLower() == font && m.fontSize == size)
            out << describe(m);
    return out;
}

// Expected marks kept as data in golden/<tabla>.txt: "[name]" opens a section,
// then one mark per line as describir() writes it. Blank lines and lines
// starting with '#' are skipped. A missing or malformed table, or an unknown or
// empty section, stops the run: an empty expectation would pass unnoticed.
QHash<QString, QStringList> readTable(const QString &table) {
    static const QRegularExpression format(
        uR"(^(T \S+ \S+ .+ \S+ [B-] [TO] \|.*\|)"
        uR"(|[LM]( \S+){4}|C( \S+){4} #[0-9a-f]{6}|E \S+ \S+)$)"_s);
    const QString path = QDir(QStringLiteral(RETEN_PRINT_GOLDEN_DIR)).filePath(table + u".txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s: %s", qPrintable(path), qPrintable(file.errorString()));
    QHash<QString, QStringList> sections;
    QString section;
    int number = 0;
    for (const QByteArray &bytes : file.readAll().split('\n')) {
        ++number;
        QString line = QString::fromUtf8(bytes);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            if (sections.contains(section))
                qFatal("%s:%d: section [%s] repeated", qPrintable(path), number,
                       qPrintable(section));
            sections.insert(section, {});
        } else if (section.isEmpty() || !format.match(line).hasMatch()) {
            qFatal("%s:%d: not a mark: %s", qPrintable(path), number, qPrintable(line));
        } else {
            sections[section] << line;
        }
    }
    return sections;
}

QStringList expectedMarks(const QString &table, const QString &section) {
    static QHash<QString, QHash<QString, QStringList>> tables;
    auto t = tables.find(table);
    if (t == tables.end())
        t = tables.insert(table, readTable(table));
    const QStringList marks = t->value(section);
    if (marks.isEmpty())
        qFatal("%s.txt: no marks in section [%s]", qPrintable(table), qPrintable(section));
    return marks;
}

// A temporary database holding the complete agent 011116.
struct Base {
    QTemporaryDir dir;
    std::unique_ptr<Database> db = test::openTestDatabase(dir);
    int totalPages = 0; // Rubro V pages of the last print.

    Base() { test::insertCompleteAgent(*db); }

    Declaration declaration() const { return *loadDeclaration(*db, u"011116"_s); }

    RecordingPrinter print() {
        RecordingPrinter p;
        totalPages = ImprimirDDJJ(p, declaration());
        return p;
    }

    // Replaces the Annex I lines by `rows` lines of 1,00 and 2,00 of the year
    // 2000, instalments "01", "02", ...
    void annexLines(int rows) {
        db->execute(u"DELETE FROM anexo1"_s);
        for (int i = 1; i <= rows; ++i)
            test::insertAnexo1(*db, u"011116"_s,
                               {QString::number(i).rightJustified(2, u'0'), u"2000"_s,
                                qlonglong(100), u"15/06/2000"_s, u"O"_s, qlonglong(200),
                                u"20/06/2000"_s, u"Retención"_s});
    }
};

QStringList expectedRubroVSigner(const QString &obs1 = u"SIN OBSERVACIONES"_s,
                                 const QString &obs2 = {}, const QString &obs3 = {}) {
    return {
        text(4.2, 22.75, courier, 7, false, false, obs1),
        text(4.2, 23.0, courier, 7, false, false, obs2),
        text(4.2, 23.24, courier, 7, false, false, obs3),
        text(4.3, 24.0, courier, 7, false, false, u"PEREZ JUAN"_s),
        text(4.9, 24.34, courier, 7, false, false, u"PRESIDENTE"_s),
        text(4.2, 26.17, courier, 7, false, false, u"BUENOS AIRES,15/08/2001"_s),
    };
}

QStringList expectedBand(const QString &page) {
    return {
        text(2, 3.4, tahoma, 8, false, true, u"011116"_s),
        text(9, 3.4, tahoma, 8, false, true, u"30-70000000-8"_s),
        text(16, 3.4, tahoma, 8, false, true, page),
        text(2, 4.7, tahoma, 8, false, true, u"LA ESTRELLA DEL SUR SA"_s),
    };
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
  private slots:
    void imprimirTextoFollowsItsSteps() {
        RecordingPrinter p;
        ImprimirTexto(p, 1, 2, u"TAHOMA"_s, 9, -1, 0, u"A"_s);
        ImprimirTexto(p, 3, 4, QString(), std::nullopt, 0, 1, u"B"_s);
        QList<PrintCall::Kind> kinds;
        for (const PrintCall &c : p.calls)
            kinds << c.kind;
        const QList<PrintCall::Kind> expected{
            PrintCall::Position, PrintCall::Transparent, PrintCall::FontName,
            PrintCall::FontSize, PrintCall::FontBold,    PrintCall::Text,
            PrintCall::Position, PrintCall::Transparent, PrintCall::FontBold,
            PrintCall::Text,
        };
        QCOMPARE(kinds, expected);
        // An empty font name and size keep the previous ones.
        QCOMPARE(pageMarks(p, 1, 1), (QStringList{text(1, 2, tahoma, 9, true, false, u"A"_s),
                                                  text(3, 4, tahoma, 9, false, true, u"B"_s)}));
    }

    void threeDocumentsInOrder() {
        Base b;
        const RecordingPrinter p = b.print();
        QCOMPARE(p.documents.size(), 3);
        QCOMPARE(p.discardedDocuments, 0);
        for (const RecordedDocument &d : p.documents) {
            QVERIFY(d.ended);
            QVERIFY(d.legalPortrait);
            QVERIFY(d.centimetres);
            QCOMPARE(d.pages.size(), 1);
        }
        // Each document: set-up first, end then cancel last.
        QList<PrintCall::Kind> start;
        for (int i = 0; i < 4; ++i)
            start << p.calls[i].kind;
        QCOMPARE(start, (QList<PrintCall::Kind>{PrintCall::Paper, PrintCall::FontSize,
                                                PrintCall::FontBold, PrintCall::Scale}));
        QCOMPARE(p.calls[1].a, 10.0);
        QVERIFY(!p.calls[2].flag);
        int final = 0;
        for (qsizetype i = 0; i + 1 < p.calls.size(); ++i)
            if (p.calls[i].kind == PrintCall::EndDocument) {
                QCOMPARE(p.calls[i + 1].kind, PrintCall::CancelDocument);
                ++final;
            }
        QCOMPARE(final, 3);
        QCOMPARE(p.calls.last().kind, PrintCall::CancelDocument);
        QCOMPARE(b.totalPages, 1);
    }

    void headerOfEachPage() {
        Base b;
        b.annexLines(55);
        const RecordingPrinter p = b.print();
        QCOMPARE(p.documents.size(), 3);
        QCOMPARE(p.documents[2].pages.size(), 3);
        for (int document = 1; document <= 3; ++document) {
            const QStringList e = expectedMarks(u"encabezado"_s, u"encabezado %1"_s.arg(document));
            for (int page = 1; page <= p.documents[document - 1].pages.size(); ++page) {
                const QStringList marks = pageMarks(p, document, page);
                QCOMPARE(marks.mid(0, e.size()), e);
                const bool annex = std::any_of(marks.begin(), marks.end(), [](const QString &m) {
                    return m.endsWith(u"|ANEXO I|"_s);
                });
                QCOMPARE(annex, document == 3);
            }
        }
    }

    void page1Frame() {
        Base b;
        const QStringList marks = pageMarks(b.print(), 1, 1);
        const QStringList expected = expectedMarks(u"hoja1"_s, u"marco"_s);
        QCOMPARE(marks.mid(11, expected.size()), expected);
    }

    void page1Grid() {
        const QList<double> topes{6.3,   6.65,  7.0,   7.4,   7.75,  8.1,   8.5,   8.85,  9.25,
                                  9.6,   10.0,  10.35, 10.7,  11.1,  11.45, 11.85, 12.2,  12.6,
                                  13.0,  13.35, 13.7,  14.1,  14.45, 14.85, 15.25, 15.6,  15.95,
                                  16.35, 16.7,  17.1,  17.5,  17.85, 18.2,  18.9,  19.3,  19.7,
                                  20.1,  20.5,  20.9,  21.3,  21.7,  22.1,  22.45, 23.15, 23.55,
                                  23.95, 24.35, 24.75, 25.15, 25.55};
        QStringList expected;
        for (int i = 1; i <= 50; ++i) {
            const double y = topes[i - 1];
            const double end = i < 50 ? topes[i] : 25.95;
            expected << box(1.8, y, 19.04, y + 0.005);
            if (i != 18 && i != 24 && i != 30 && i != 40 && i != 50)
                expected << box(1.8, y, 1.805, end) << box(19.04, y, 19.045, end);
        }
        Base b;
        QCOMPARE(pageMarks(b.print(), 1, 1).mid(11 + 13, expected.size()), expected);
    }

    void page1Captions_data() {
        QTest::addColumn<QString>("mark");
        for (const QString &m : expectedMarks(u"hoja1"_s, u"rotulos"_s))
            QTest::addRow("%s %g", qPrintable(m.section(u'|', 1, -2)),
                          m.section(u' ', 2, 2).toDouble())
                << m;
    }
    void page1Captions() {
        QFETCH(QString, mark);
        static Base b;
        static const QStringList marks = pageMarks(b.print(), 1, 1);
        QVERIFY2(marks.contains(mark), qPrintable(mark));
    }

    void page1Separators() {
        Base b;
        const QStringList marks = pageMarks(b.print(), 1, 1);
        for (const QString &s : expectedMarks(u"hoja1"_s, u"separadores"_s))
            QVERIFY2(marks.contains(s), qPrintable(s));
        // Drawn among the labels: after "Código Calle:", before "Nombre Calle:".
        const qsizetype codigo =
            marks.indexOf(text(1.95, 7.78, tnr, 8, true, true, u"Código Calle:"_s));
        const QStringList calle = expectedMarks(u"hoja1"_s, u"tras codigo calle"_s);
        QCOMPARE(marks.mid(codigo + 1, calle.size()), calle);
    }

    void page1ValuesOfACompany() {
        Base b;
        const RecordingPrinter p = b.print();
        const QStringList expected = expectedMarks(u"hoja1"_s, u"sociedad"_s);
        QCOMPARE(textsIn(p, 1, 1, courier, 8), expected);
        QVERIFY(pageMarks(p, 1, 1).contains(
            text(1.95, 7.1, tnr, 8, false, true, u"LA ESTRELLA DEL SUR SA"_s)));
    }

    void page1PersonaFisica() {
        Base b;
        b.db->execute(u"UPDATE contri SET tipo_cont = 'INDIVIDUAL', sucesion = 'No', "
                      "tipodoc = 'DNI', nrodoc = ?1, fechanac = '01/01/1960', "
                      "nacionalidad = 'ARGENTINA', est_civil = 'Casado', sexo = 'Masculino', "
                      "fecha_insc = NULL, num_insc = NULL, libro = NULL, tomo = NULL, "
                      "folio = NULL, fecha_contsoc = NULL, fecha_cierre_ejer = NULL, "
                      "duracion = NULL"_s,
                      {u"123456"_s});
        const QStringList values = textsIn(b.print(), 1, 1, courier, 8);
        const QStringList expected = expectedMarks(u"hoja1"_s, u"persona fisica"_s);
        const qsizetype tipo = values.indexOf(expected.first());
        QVERIFY(tipo >= 0);
        // natu_jurid is still set, but without fecha_insc no legal form prints.
        QCOMPARE(values.mid(tipo, expected.size()), expected);
        QCOMPARE(values.value(tipo + expected.size()),
                 text(3.05, 19.0, courier, 8, false, true, u"011111"_s));
    }

    void page1IngresosBrutos_data() {
        QTest::addColumn<QString>("imp");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CM") << u"CM"_s << u"9011234563"_s
                            << expectedMarks(u"hoja1"_s, u"ingresos brutos CM"_s);
        QTest::newRow("IB") << u"IB"_s << u"123456789"_s
                            << expectedMarks(u"hoja1"_s, u"ingresos brutos IB"_s);
        QTest::newRow("exento") << u" "_s << u" "_s
                                << expectedMarks(u"hoja1"_s, u"ingresos brutos exento"_s);
    }
    void page1IngresosBrutos() {
        QFETCH(QString, imp);
        QFETCH(QString, number);
        QFETCH(QStringList, expected);
        Base b;
        b.db->execute(u"UPDATE contri SET imp = ?1, nro_ib_cm = ?2"_s, {imp, number});
        const QStringList values = textsIn(b.print(), 1, 1, courier, 8);
        QCOMPARE(values.mid(3, expected.size()), expected);
        QVERIFY(values.value(3 + expected.size()).contains(u" 8.18 "_s));
    }

    void page1Breaks() {
        Base b;
        const QString norma = u"RESOLUCION 1234567890123456789"_s; // 30
        const QString actividad = QString(58, u'A') + u"B"_s;      // 59
        const QString disposicion = QString(60, u'D');
        b.db->execute(u"UPDATE contri SET norma = ?1, natu_jurid = 'XL'"_s, {norma});
        b.db->execute(u"INSERT INTO Sociedades VALUES ('XL', ?1)"_s,
                      {u"SOCIEDAD DE RESPONSABILIDAD LIMITADA"_s});
        b.db->execute(u"INSERT INTO Normas VALUES ('LARGA', 'DECRETO 1234/2001 ANEXO', 'x')"_s);
        b.db->execute(u"DELETE FROM rubroII"_s);
        b.db->execute(u"DELETE FROM rubroIII"_s);
        for (int i = 1; i <= 7; ++i) {
            test::insertRubroII(*b.db, u"011116"_s,
                                {u"00000"_s + QString::number(i), actividad, u"01/02/1995"_s});
            test::insertRubroIII(*b.db, u"011116"_s,
                                 {u"Régimen "_s + QString::number(i), u"LARGA"_s, disposicion,
                                  u"01/01/2001"_s, u"Percibido"_s});
        }
        const QStringList values = textsIn(b.print(), 1, 1, courier, 8);
        const auto v = [](double x, double y, const QString &t) {
            return text(x, y, courier, 8, false, true, t);
        };
        QVERIFY(values.contains(v(12.1, 3.55, norma.left(28))));
        QVERIFY(values.contains(v(10.45, 16.8, u"SOCIEDAD DE RESPONSABILIDAD"_s)));
        for (int k = 1; k <= 6; ++k) {
            const double y2 = 18.6 + 0.4 * k;
            const double y3 = 22.8 + 0.4 * k;
            const QString i = QString::number(k);
            QVERIFY(values.contains(v(3.05, y2, u"00000"_s + i)));
            QVERIFY(values.contains(v(6.05, y2, QString(58, u'A'))));
            QVERIFY(values.contains(v(3.25, y3, u"Régimen "_s + i)));
            QVERIFY(values.contains(v(5.25, y3, u"DECRETO 1234"_s)));
            QVERIFY(values.contains(v(7.55, y3, QString(41, u'D'))));
        }
        for (const QString &s : values) {
            QVERIFY2(!s.contains(u"|000007|"_s), qPrintable(s));
            QVERIFY2(!s.contains(u"Régimen 7"_s), qPrintable(s));
        }
    }

    void page2Template() {
        Base b;
        const QStringList marks = pageMarks(b.print(), 2, 1);
        for (const QString &s : expectedMarks(u"hoja2"_s, u"plantilla"_s))
            QVERIFY2(marks.contains(s), qPrintable(s));
        // Column separators come after the last label.
        QVERIFY(marks.indexOf(line(12.05, 3.9, 12.05, 5.4)) >
                marks.indexOf(
                    text(1.9, 25.06, tnr, 9, true, false, u"Firma y Aclaración del Receptor:"_s)));
    }

    void page2Integrantes() {
        Base b;
        b.db->execute(u"DELETE FROM rubroIV"_s);
        for (int i = 1; i <= 5; ++i)
            test::insertRubroIV(*b.db, u"011116"_s,
                                {u"SOCIO "_s + QString::number(i), u"CALLE "_s + QString::number(i),
                                 100 + i, i, u"A"_s, u"1000"_s, u"LOCALIDAD"_s, u"PROVINCIA"_s,
                                 u"DNI"_s, 20000000 + i, u"CARGO"_s, u"01 - 02"_s});
        const RecordingPrinter p = b.print();
        const QStringList values = textsIn(p, 2, 1, courier, 7);
        const auto v = [](double x, double y, const QString &t, bool transparent = false) {
            return text(x, y, courier, 7, false, transparent, t);
        };
        QCOMPARE(values.mid(0, 12), expectedMarks(u"hoja2"_s, u"primer integrante"_s));
        QCOMPARE(values[12], v(1.9, 7.3, u"SOCIO 2"_s, true));
        QCOMPARE(values[24], v(1.9, 10.95, u"SOCIO 3"_s, true));
        QCOMPARE(values[36], v(1.9, 14.62, u"SOCIO 4"_s, true));
        QCOMPARE(values[47], v(13.05, 17.15, u"01 - 02"_s));
        QCOMPARE(values.size(), 48 + 4);
        for (int d = 1; d <= 3; ++d)
            for (const QString &s : pageMarks(p, d, 1))
                QVERIFY2(!s.contains(u"SOCIO 5"_s) && !s.contains(u"CALLE 5"_s), qPrintable(s));
    }

    void page2WithoutIntegrantes() {
        Base b;
        b.db->execute(u"DELETE FROM rubroIV"_s);
        const QStringList values = textsIn(b.print(), 2, 1, courier, 7);
        QCOMPARE(values, expectedMarks(u"hoja2"_s, u"sin integrantes"_s));
    }

    void observaciones_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("page2");
        QTest::addColumn<QStringList>("rubroV");
        QString t;
        for (int i = 0; i < 150; ++i)
            t += QChar(u'A' + i % 26);
        const auto v = [](double y, const QString &s) {
            return text(1.9, y, courier, 7, false, false, s);
        };
        QTest::newRow("71") << 71 << QStringList{v(18.25, t.left(71))}
                            << QStringList{t.left(71), QString(), QString()};
        QTest::newRow("72") << 72
                            << QStringList{v(18.15, t.left(71)), v(18.4, t.mid(71, 1)),
                                           v(18.64, QString())}
                            << QStringList{t.left(71), t.mid(71, 1), QString()};
        QTest::newRow("150") << 150
                             << QStringList{v(18.15, t.left(71)), v(18.4, t.mid(71, 71)),
                                            v(18.64, t.mid(142, 8))}
                             << QStringList{t.left(71), t.mid(71, 71), t.mid(142, 8)};
    }
    void observaciones() {
        QFETCH(int, length);
        QFETCH(QStringList, page2);
        QFETCH(QStringList, rubroV);
        QString t;
        for (int i = 0; i < length; ++i)
            t += QChar(u'A' + i % 26);
        Base b;
        b.db->execute(u"DELETE FROM rubroIV"_s);
        b.db->execute(u"UPDATE contri SET observaciones = ?1"_s, {t});
        const RecordingPrinter p = b.print();
        QCOMPARE(textsIn(p, 2, 1, courier, 7).mid(0, page2.size()), page2);
        QCOMPARE(textsIn(p, 3, 1, courier, 7),
                 expectedRubroVSigner(rubroV[0], rubroV[1], rubroV[2]));
    }

    void rubroVTemplateTest() {
        Base b;
        const QStringList marks = pageMarks(b.print(), 3, 1);
        const QStringList expected = expectedMarks(u"rubroV"_s, u"plantilla"_s);
        QCOMPARE(marks.mid(12, expected.size()), expected);

        QStringList rows;
        for (const QString &m : marks)
            if (m.startsWith(u"L 1.8 "_s) && m.endsWith(u" 18.9 "_s + m.section(u' ', 2, 2)))
                rows << m.section(u' ', 2, 2);
        QStringList expectedTexts;
        for (int y = 750; y <= 2150; y += 50)
            expectedTexts << n(y / 100.0);
        // The heading box and the remarks and signer boxes add their own.
        for (const QString &y : expectedTexts)
            QVERIFY2(rows.contains(y), qPrintable(y));
        QCOMPARE(expectedTexts.size(), 29);

        for (const QString &s : expectedMarks(u"rubroV"_s, u"presentes"_s))
            QVERIFY2(marks.contains(s), qPrintable(s));
    }

    void rubroVOneLine() {
        Base b;
        const RecordingPrinter p = b.print();
        QCOMPARE(p.documents[2].pages.size(), 1);
        const QStringList marks = pageMarks(p, 3, 1);
        QStringList values;
        for (const QString &m : marks)
            if (m.contains(u" 3.4 tahoma 8 - T "_s) || m.contains(u" 4.7 tahoma 8 - T "_s) ||
                m.contains(u" courier new "_s) || m.contains(u" 21.75 tahoma 8 B O |$"_s))
                values << m;
        QCOMPARE(values, expectedMarks(u"rubroV"_s, u"una linea"_s));
        QCOMPARE(b.totalPages, 1);
    }

    void rubroVPagesOf_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rowsOfLast");
        QTest::newRow("27") << 27 << 1 << 27;
        QTest::newRow("28") << 28 << 2 << 1;
        QTest::newRow("54") << 54 << 2 << 27;
        QTest::newRow("55") << 55 << 3 << 1;
    }
    void rubroVPagesOf() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, rowsOfLast);
        Base b;
        b.annexLines(rows);
        const RecordingPrinter p = b.print();
        QCOMPARE(b.totalPages, pages);
        QCOMPARE(p.documents.size(), 3);
        QCOMPARE(p.documents[2].pages.size(), pages);
        const QString total =
            text(4.8, 21.75, tahoma, 8, true, false, u"$ "_s + QString::number(rows) + u",00"_s);
        int cuota = 0;
        for (int page = 1; page <= pages; ++page) {
            const QStringList marks = pageMarks(p, 3, page);
            const QString band = QString::number(page) + u" de "_s + QString::number(pages);
            for (const QString &s : expectedBand(band))
                QVERIFY2(marks.contains(s), qPrintable(s));
            // Rows from 7.6, 0.5 apart; 27 on every page but the last.
            QStringList cuotas;
            for (const QString &m : marks)
                if (m.startsWith(u"T 2.4 "_s))
                    cuotas << m;
            const int onPage = page < pages ? 27 : rowsOfLast;
            QCOMPARE(cuotas.size(), onPage);
            for (int i = 0; i < onPage; ++i)
                QCOMPARE(cuotas[i], text(2.4, (760 + 50 * i) / 100.0, courier, 8, false, false,
                                         QString::number(++cuota).rightJustified(2, u'0')));
            // The signer block on every page, the totals only on the last.
            QCOMPARE(textsIn(p, 3, page, courier, 7), expectedRubroVSigner());
            QCOMPARE(marks.contains(total), page == pages);
            QCOMPARE(std::count_if(marks.begin(), marks.end(),
                                   [](const QString &m) { return m.contains(u"|$ "_s); }),
                     page == pages ? 2 : 0);
        }
        QCOMPARE(cuota, rows);
        QVERIFY(pageMarks(p, 3, pages)
                    .contains(text(12.5, 21.75, tahoma, 8, true, false,
                                   u"$ "_s + QString::number(2 * rows) + u",00"_s)));
    }

    void rubroVOrderAndKind() {
        Base b;
        b.db->execute(u"DELETE FROM anexo1"_s);
        const QList<QVariantList> rows{
            {u"02"_s, u"2000"_s, qlonglong(1), u"01/03/2000"_s, u"R"_s},
            {u"01"_s, u"2000"_s, qlonglong(1), u"01/02/2000"_s, u""_s},
            {u"12"_s, u"1999"_s, qlonglong(1), u"01/01/2000"_s, u"O"_s},
            {u"11"_s, u"1999"_s, qlonglong(1), u"01/12/1999"_s, QVariant()},
            {u"03"_s, u"2000"_s, qlonglong(1), u"01/04/2000"_s, u"o"_s},
        };
        for (QVariantList f : rows) {
            f << qlonglong(2) << u"01/05/2000"_s << u"Retención"_s;
            test::insertAnexo1(*b.db, u"011116"_s, f);
        }
        const QStringList marks = pageMarks(b.print(), 3, 1);
        QStringList order;
        for (const QString &m : marks)
            if ((m.startsWith(u"T 2.4 "_s) || m.startsWith(u"T 3.65 "_s) ||
                 m.startsWith(u"T 10.5 "_s)) &&
                m.contains(u" courier new "_s))
                order << m.section(u'|', 1, 1);
        QCOMPARE(order,
                 (QStringList{u"11"_s, u"1999"_s, u"Rectificat."_s, u"12"_s, u"1999"_s,
                              u"Original"_s, u"01"_s, u"2000"_s, u"Rectificat."_s, u"02"_s,
                              u"2000"_s, u"Rectificat."_s, u"03"_s, u"2000"_s, u"Rectificat."_s}));
        QVERIFY(marks.contains(text(4.8, 21.75, tahoma, 8, true, false, u"$ 0,05"_s)));
        QVERIFY(marks.contains(text(12.5, 21.75, tahoma, 8, true, false, u"$ 0,10"_s)));
    }

    // Amounts and texts stored by another program: the declaration check
    // refuses them before the printer is touched, with the export's message.
    void dataTheDeclarationLeavesOut_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString amount = u"UPDATE anexo1 SET [Imp Ret/Perc] = ?1"_s;
        QTest::newRow("negative amount")
            << amount << QVariant(qlonglong(-2))
            << u"Error N°: 5 - Descripción: El campo Imp Ret/Perc de anexo1 tiene un importe "
               "negativo.-"_s;
        QTest::newRow("largest integer")
            << amount << QVariant(std::numeric_limits<qlonglong>::max())
            << u"Error N°: 6 - Descripción: El campo Imp Ret/Perc de anexo1 supera el importe "
               "máximo de 999.999.999,00.-"_s;
        QTest::newRow("escape in the name")
            << u"UPDATE contri SET razon_social = ?1"_s << QVariant(u"LA [2J"_s)
            << u"Error N°: 5 - Descripción: El campo razon_social de contri contiene un carácter "
               "de control (U+001B).-"_s;
    }
    void dataTheDeclarationLeavesOut() {
        QFETCH(QString, sql);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        Base b;
        b.db->execute(sql, {value});
        RecordingMessages messages;
        RecordingPrinter p;
        QVERIFY(!ImprimirDDJJ(p, b.declaration(), messages));
        QVERIFY(p.calls.isEmpty());
        QVERIFY(p.documents.isEmpty());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, message);
        QCOMPARE(messages.last().title, u"ATENCION.-"_s);
        RecordingPrinter other;
        QVERIFY_THROWS_EXCEPTION(Error, ImprimirDDJJ(other, b.declaration()));
        QVERIFY(other.calls.isEmpty());
    }

    void failureInTheSecondDocument() {
        Base b;
        RecordingPrinter p;
        p.failWhen(
            [](const PrintCall &c) {
                return c.kind == PrintCall::Text && c.text == u"Observaciones:"_s;
            },
            Error(PrinterError, u"Papel atascado"_s));
        RecordingMessages messages;
        QVERIFY(!ImprimirDDJJ(p, b.declaration(), messages));
        QCOMPARE(p.endedDocuments().size(), 1);
        QCOMPARE(p.documents.size(), 1);
        QCOMPARE(p.discardedDocuments, 1);
        QVERIFY(pageMarks(p, 1, 1).contains(
            text(1.95, 7.1, tnr, 8, false, true, u"LA ESTRELLA DEL SUR SA"_s)));
        for (const PrintCall &c : p.calls)
            QVERIFY(c.text != u"ANEXO I"_s);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u" ERROR  #482  : Papel atascado"_s);
        QCOMPARE(messages.last().title, u"ERROR"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
    }

    void databaseFailureInTheFirstDocument() {
        Base b;
        RecordingPrinter p;
        p.failWhen([](const PrintCall &c) { return c.kind == PrintCall::Scale; },
                   Error(ErrorNumber::NoCurrentRecord, u"No current record"_s));
        QVERIFY_THROWS_EXCEPTION(Error, ImprimirDDJJ(p, b.declaration()));
        QCOMPARE(p.endedDocuments().size(), 0);
        RecordingMessages messages;
        RecordingPrinter other;
        other.failWhen([](const PrintCall &c) { return c.kind == PrintCall::Scale; },
                       Error(ErrorNumber::NoCurrentRecord, u"No current record"_s));
        QVERIFY(!ImprimirDDJJ(other, b.declaration(), messages));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text,
                 u"3021  : Atención se ha borrado el último registro existente "_s);
    }

    void unknownDocumentDoesNothing() {
        Base b;
        const Declaration d = b.declaration();
        RecordingPrinter p;
        DeclarationPrintJob job(p, d);
        job.ArmarHoja(0);
        job.ArmarHoja(4);
        job.LlenarHoja(4);
        QVERIFY(p.calls.isEmpty());
        QVERIFY(p.documents.isEmpty());
    }

    void pageNumberPerDocument() {
        RecordingPrinter p;
        QCOMPARE(p.pageNumber(), 1);
        p.printText(u"a"_s);
        p.newPage();
        p.newPage();
        QCOMPARE(p.pageNumber(), 3);
        p.endDocument();
        QCOMPARE(p.pageNumber(), 1);
        p.printText(u"b"_s);
        QCOMPARE(p.pageNumber(), 1);
    }

    void cancelAfterFinishDoesNothing() {
        RecordingPrinter p;
        p.printText(u"x"_s);
        p.endDocument();
        p.cancelDocument();
        QCOMPARE(p.endedDocuments().size(), 1);
        QCOMPARE(p.discardedDocuments, 0);
    }
};

QTEST_GUILESS_MAIN(TestPrinting)
#include "tst_impresion.moc"
