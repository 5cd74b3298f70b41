/*
 * Checks which message ControlarError shows for an error number: its text, title, icon and
 * buttons. The messages go to a RecordingMessages, which keeps them for the test to read, and a
 * new one is made for each call so that the count starts from nothing.
 */
#include "platform/ErrorReport.h"
#include "support/RecordingMessages.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

class TestErrorReporter : public QObject {
    Q_OBJECT
  private slots:
    void messages_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Texts are compared whole, so the double blanks and the blank at the end count.
        QTest::newRow("3021") << 3021
                              << u"3021  : Atención se ha borrado el último registro existente "_s
                              << u"ATENCION"_s;
        QTest::newRow("3022") << 3022 << u"3022  : Campo clave existente !! "_s << u"ATENCION"_s;
        // Shown without the number in front, unlike its neighbours.
        QTest::newRow("3029") << 3029 << u"Error de Usuario o Contraseña"_s << u"ATENCION"_s;
        QTest::newRow("3167")
            << 3167
            << u"3167  : El Registro fué borrado por otro Usuario, se actualizan los datos"_s
            << u"Registro Borrado"_s;
        QTest::newRow("3186") << 3186 << u"3186  : El registro está bloqueado por otro usuario"_s
                              << u"ERROR"_s;
        QTest::newRow("3260") << 3260 << u"3260  : El registro está bloqueado por otro usuario"_s
                              << u"ERROR"_s;
        QTest::newRow("3197") << 3197 << u"3197  : Los datos han cambiado,operación cancelada"_s
                              << u"ERROR"_s;
        QTest::newRow("3315") << 3315 << u"3315  : Faltan Completar datos "_s << u"ATENCION"_s;
        QTest::newRow("3421") << 3421 << u"3421  : Faltan Completar datos "_s << u"ATENCION"_s;
        QTest::newRow("8888")
            << 8888
            << u"Error grave, tome nota de las actuaciones \r\n y comunique con el área de sistemas - Mod. Armo Matriz-"_s
            << u"Atención"_s;
        // 13 has no text of its own, so the number and the description passed in make up the
        // message.
        QTest::newRow("other") << 13 << u" ERROR  #13  : Type mismatch"_s << u"ERROR"_s;
    }

    void messages() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, title);
        RecordingMessages messages;
        // The same description goes in for all rows but must appear just in the last: the other
        // numbers replace it with their own text.
        ControlarError(messages, number, u"Type mismatch"_s);
        // Comes first because last() needs at least one message.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, text);
        QCOMPARE(messages.last().title, title);
        QCOMPARE(messages.last().icon, MessageIcon::Exclamation);
        QCOMPARE(messages.last().buttons, MessageButtons::Ok);
    }

    // Zero stands for no error, so calling with it must be silent.
    void numberZeroShowsNothing() {
        RecordingMessages messages;
        ControlarError(messages, 0, QString());
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestErrorReporter)
#include "tst_controlarerror.moc"
