/*
 * Checks two date rules and the step that shows their outcome to the user. checkDayMonth judges a
 * day and month without a year, and VerificarFecha judges a full signature date; both return a
 * CheckResult holding acceptance, an optional notice and whether to clear the field. inform then
 * passes a result to a message recorder, so the test can count what was shown. The last test fixes
 * how two-digit years get their century.
 */
#include "support/RecordingMessages.h"
#include "validation/DateRules.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

Q_DECLARE_METATYPE(reten::MessageIcon)

class TestDateRules : public QObject {
    Q_OBJECT
  private slots:
    void dayMonth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<bool>("clear");
        const QString invalid = u"Debe ingresar una fecha válida"_s;
        const QString days = u"Error en Cantidad de días"_s;
        const auto info = MessageIcon::Information;
        const auto excl = MessageIcon::Exclamation;
        // An accepted row has an empty message; dayMonth reads that as "accepted and no notice",
        // so a refused row must carry a text.
        auto ok = [](const char *t) {
            QTest::newRow(t) << QString::fromUtf8(t) << QString() << QString() << MessageIcon::None
                             << false;
        };
        ok("31/12");
        ok("30/04");
        ok("28/02");
        ok("01/01");
        ok("31/01");
        ok("");
        // With no year to tell a leap year, February stops at 28. A real day and month that do not
        // go together clear the field, as does a number out of range.
        QTest::newRow("29/02") << u"29/02"_s << days << u"Atención"_s << info << true;
        for (const char *t : {"31/04", "31/06", "31/09", "31/11"})
            QTest::newRow(t) << QString::fromUtf8(t) << days << u"Atención"_s << info << true;
        QTest::newRow("00/05") << u"00/05"_s << u"Error en día"_s << u"Atención"_s << info << true;
        QTest::newRow("32/01") << u"32/01"_s << u"Error en día"_s << u"Atención"_s << info << true;
        // Both parts are wrong here, and the day's message is the one expected: the day is judged
        // before the month.
        QTest::newRow("32/13 dia primero")
            << u"32/13"_s << u"Error en día"_s << u"Atención"_s << info << true;
        QTest::newRow("15/00") << u"15/00"_s << u"Error en Mes"_s << u"Atención"_s << info << true;
        QTest::newRow("15/13") << u"15/13"_s << u"Error en Mes"_s << u"Atención"_s << info << true;
        // Text not in the form of two digits, slash, two digits gets another notice and stays in
        // the field for correction. Its title ends in a blank, and the comparison is exact, so the
        // blank matters.
        QTest::newRow("5_/12") << u"5_/12"_s << invalid << u"Atención "_s << excl << false;
        QTest::newRow("15/1_") << u"15/1_"_s << invalid << u"Atención "_s << excl << false;
        QTest::newRow("corto") << u"1/12"_s << invalid << u"Atención "_s << excl << false;
        QTest::newRow("sin barra") << u"3112"_s << invalid << u"Atención "_s << excl << false;
    }

    void dayMonth() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(MessageIcon, icon);
        QFETCH(bool, clear);
        const CheckResult r = checkDayMonth(text);
        QCOMPARE(r.accepted, message.isEmpty());
        QCOMPARE(r.clearField, clear);
        if (message.isEmpty()) {
            QVERIFY(!r.notice);
        } else {
            // QVERIFY leaves the function on failure, so the notice is not read below when there
            // is none.
            QVERIFY(r.notice);
            QCOMPARE(r.notice->text, message);
            QCOMPARE(r.notice->title, title);
            QCOMPARE(r.notice->icon, icon);
        }
    }

    void signatureDateField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("11/07/2001") << u"11/07/2001"_s << false;
        // The first accepted day: 11/07/2001 is refused and 12/07/2001 passes. There is no upper
        // limit, as the year 9999 shows.
        QTest::newRow("12/07/2001") << u"12/07/2001"_s << true;
        QTest::newRow("31/12/2030") << u"31/12/2030"_s << true;
        QTest::newRow("31/12/9999 sin tope") << u"31/12/9999"_s << true;
        QTest::newRow("sin cargar") << u"__/__/____"_s << false;
        QTest::newRow("vacio") << QString() << false;
        QTest::newRow("31/02/2010") << u"31/02/2010"_s << false;
        QTest::newRow("29/02/2004") << u"29/02/2004"_s << true;
        QTest::newRow("incompleta") << u"12/07/20__"_s << true; // two-digit year 20 = 2020
        QTest::newRow("tres digitos de anio") << u"12/07/200_"_s << false;
        // Blank places at the end leave a two-digit year: 01 reads as 2001, so 11/07 falls one day
        // short and 12/07 in the next row is just in time.
        QTest::newRow("anio de dos 01 antes") << u"11/07/01__"_s << false;
        QTest::newRow("anio de dos 01") << u"12/07/01__"_s << true;
        QTest::newRow("anio de dos 99 es 1999") << u"12/07/99"_s << false;
        QTest::newRow("seis digitos") << u"150302"_s << true;
        QTest::newRow("ocho digitos") << u"15032002"_s << true;
        QTest::newRow("dia a medias") << u"1_/07/2001"_s << false;
    }

    void signatureDateField() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const CheckResult r = VerificarFecha(text);
        QCOMPARE(r.accepted, accepted);
        QVERIFY(!r.clearField);
        if (accepted) {
            QVERIFY(!r.notice);
        } else {
            // One notice serves for early, impossible, incomplete and empty dates alike. The outer
            // parentheses keep the macro from splitting the braces at their commas.
            QCOMPARE(r.notice,
                     (Message{u"Fecha Incorrecta "_s, u"Atención"_s, MessageIcon::Exclamation}));
        }
    }

    void informShowsTheNotice() {
        RecordingMessages messages;
        QVERIFY(!inform(messages, VerificarFecha(u"11/07/2001"_s)));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, u"Fecha Incorrecta "_s);
        QCOMPARE(messages.last().title, u"Atención"_s);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        // An accepted result returns true and shows nothing, so the count below stays at 1.
        QVERIFY(inform(messages, checkDayMonth(u"31/12"_s)));
        QCOMPARE(messages.shown.size(), 1);
    }

    void signatureDateCentury() {
        // The century turns between 49 and 50: 49 gives 2049 and 50 gives 1950, while a four-digit
        // year is taken as written.
        QCOMPARE(signatureDate(u"15/03/49"_s), QDate(2049, 3, 15));
        QCOMPARE(signatureDate(u"15/03/50"_s), QDate(1950, 3, 15));
        QCOMPARE(signatureDate(u"15/03/2002"_s), QDate(2002, 3, 15));
    }
};

QTEST_GUILESS_MAIN(TestDateRules)
#include "tst_daterules.moc"
