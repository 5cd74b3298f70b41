#include <QTest>
class TestPdf : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
