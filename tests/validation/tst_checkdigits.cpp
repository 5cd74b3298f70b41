#include "validation/CheckDigits.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;

Q_DECLARE_METATYPE(reten::DigitoVerificador)

namespace {
using Funcion = DigitoVerificador (*)(const QString &);
const DigitoVerificador malformado = std::nullopt;
} // namespace

class TestCheckDigits : public QObject {
    Q_OBJECT
  private slots:
    void digitos_data() {
        QTest::addColumn<QString>("funcion");
        QTest::addColumn<QString>("argumento");
        QTest::addColumn<DigitoVerificador>("esperado");
        auto fila = [](const char *nombre, const QString &f, const QString &arg,
                       DigitoVerificador d) { QTest::newRow(nombre) << f << arg << d; };
        fila("agente 123456", u"agente"_s, u"123456"_s, 1);
        fila("agente 000000 (11 es 0)", u"agente"_s, u"000000"_s, 0);
        fila("agente 011116", u"agente"_s, u"011116"_s, 6);
        fila("agente con blancos", u"agente"_s, u" 011116 "_s, 6);
        fila("agente 10 es 0", u"agente"_s, u"000080"_s, 0);
        fila("agente cinco digitos", u"agente"_s, u"01111"_s, malformado);
        fila("agente siete digitos", u"agente"_s, u"0111161"_s, malformado);
        fila("agente vacio", u"agente"_s, QString(), malformado);
        fila("cuit 2000000000", u"cuit"_s, u"2000000000"_s, 1);
        fila("cuit 3070000000", u"cuit"_s, u"3070000000"_s, 8);
        fila("cuit 11 es 0", u"cuit"_s, u"0000000000"_s, 0);
        fila("cuit nueve", u"cuit"_s, u"200000000"_s, malformado);
        fila("cuit once", u"cuit"_s, u"20000000001"_s, malformado);
        fila("cm 9011234567", u"cm"_s, u"9011234567"_s, 3);
        fila("cm r=0 da 1", u"cm"_s, u"9010000000"_s, 1);
        fila("cm 9010000011", u"cm"_s, u"9010000011"_s, 8);
        fila("cm r=1 da 0", u"cm"_s, u"9010000040"_s, 0);
        fila("cm nueve", u"cm"_s, u"901123456"_s, malformado);
        fila("cm con blanco", u"cm"_s, u"901 234567"_s, malformado);
        fila("ibl 123456700", u"ibl"_s, u"123456700"_s, 9);
        fila("ibl 000000000", u"ibl"_s, u"000000000"_s, 11);
        fila("ibl 000000600", u"ibl"_s, u"000000600"_s, 10);
        fila("ibl seis", u"ibl"_s, u"123456"_s, malformado);
        fila("ibl con blanco", u"ibl"_s, u"1234 6700"_s, malformado);
    }

    void digitos() {
        QFETCH(QString, funcion);
        QFETCH(QString, argumento);
        QFETCH(DigitoVerificador, esperado);
        const QMap<QString, Funcion> funciones{{u"agente"_s, &DigitoAgente},
                                               {u"cuit"_s, &DigitoCuit},
                                               {u"cm"_s, &DigitoCM},
                                               {u"ibl"_s, &DigitoIBL}};
        QCOMPARE(funciones.value(funcion)(argumento), esperado);
    }

    void marcaNuncaIgualaUnDigito() {
        for (int valor = 0; valor <= 99; ++valor)
            QVERIFY(DigitoAgente(u"1234"_s) != valor);
        QVERIFY(DigitoCuit(u"1"_s) != 99999);
    }
};

QTEST_GUILESS_MAIN(TestCheckDigits)
#include "tst_checkdigits.moc"
