/*
 * Checks how typed text is turned into a name pattern and how two indexes find positions in lists
 * of strings. The shipped street names are read once, before the other tests, and kept both as
 * stored and folded, and the tests only read these lists. The name index is compared with a plain
 * walk over the folded names, so a difference between the quick and the slow answer fails the
 * test. The pattern and the code index are held against small tables of input and expected result.
 */
#include "screens/Nomen/NomenCore.h"
#include "store/ReferenceTable.h"
#include "support/Fixtures.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::streets;

Q_DECLARE_METATYPE(reten::streets::NamePattern)

// The street lookup's rules without its window: the name pattern and the
// indexes over the shipped streets.
class TstNomenCore : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QStringList names;  // in the lookup's name order
    QStringList folded; // the same, as the search compares them

    // The first position whose name the pattern matches, by looking at
    // every name in turn.
    int firstByScan(const NamePattern &pattern) const {
        // Walks upwards and stops at the first match, so among several matching names the lowest
        // position wins; -1 for none is the same value the index gives, which lets the two be
        // compared directly.
        for (int i = 0; i < folded.size(); ++i)
            if (pattern.matches(folded.at(i)))
                return i;
        return -1;
    }

  private slots:
    void initTestCase() {
        auto db = test::openTestDatabase(dir);
        const ReferenceTable table(*db, reference::nomcal::table().name, columns());
        for (const Row &row : table.rows({NameColumn}, ReferenceTable::TextOrder::Spanish))
            names << row.value(NameColumn).toString();
        // Folded in the order of `names`, so a position means the same street in both lists.
        for (const QString &name : std::as_const(names))
            folded << ReferenceTable::folded(name);
        // The exact count of the shipped streets; a changed street table needs a new number here.
        QCOMPARE(names.size(), 3608);
    }

    void ArmaNomCal_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("comodin");
        QTest::addColumn<bool>("prohibido");
        QTest::newRow("plain") << u"belgrano"_s << u"belgrano"_s << false << false;
        QTest::newRow("blanks at the ends")
            << u"  san martin "_s << u"san martin"_s << false << false;
        // The second place is counted after the blanks at the ends are cut: "  O'H" becomes "O'H",
        // with the apostrophe second.
        QTest::newRow("second place") << u"O'HIG"_s << u"O'HIG"_s << true << false;
        QTest::newRow("second after blanks") << u"  O'H"_s << u"O'H"_s << true << false;
        QTest::newRow("only the letter and it") << u"d'"_s << u"d'"_s << true << false;
        QTest::newRow("first place") << u"'O"_s << u""_s << false << true;
        QTest::newRow("alone") << u"'"_s << u""_s << false << true;
        // A refused text comes back empty and without the wildcard, even when another apostrophe
        // stands in the allowed second place, as in "O'H'".
        QTest::newRow("third place") << u"SA'"_s << u""_s << false << true;
        QTest::newRow("second and later") << u"O'H'"_s << u""_s << false << true;
        QTest::newRow("pattern characters") << u"%_*?["_s << u"%_*?["_s << false << false;
        QTest::newRow("nothing") << u""_s << u""_s << false << false;
        QTest::newRow("blanks only") << u"   "_s << u""_s << false << false;
    }
    void ArmaNomCal() {
        QFETCH(QString, typed);
        const NamePattern pattern = streets::ArmaNomCal(typed);
        QTEST(pattern.text, "text");
        QTEST(pattern.wildcard, "comodin");
        QTEST(pattern.forbidden, "prohibido");
    }

    // The index finds what looking at every name finds, for the beginnings
    // of every street name as typed in either case, with the apostrophe
    // in the second place, and for beginnings of no street.
    void nameIndexAgreesWithAScan() {
        const NameIndex index(names);
        QSet<QString> typed;
        for (const QString &name : std::as_const(names)) {
            for (int length = 1; length <= qMin(name.size(), qsizetype(3)); ++length) {
                const QString start = name.left(length);
                typed << start << start.toLower();
                // "SAN" also gives "S'N"; a single letter has no second place to replace.
                if (length >= 2)
                    typed << start.left(1) + u'\'' + start.mid(2);
                // After one letter the added apostrophe is the wildcard, as in "B'"; after two or
                // three it stands too late and is forbidden.
                typed << start + u'X' << start + u'\'';
            }
        }
        int found = 0;
        for (const QString &text : std::as_const(typed)) {
            const NamePattern pattern = streets::ArmaNomCal(text);
            const int expected = firstByScan(pattern);
            QVERIFY2(index.first(pattern) == expected, qPrintable(text));
            found += expected >= 0;
        }
        // Guards the comparison itself: if hardly a pattern matched, both sides would agree on -1
        // and prove nothing.
        QVERIFY(found > 1000);
        QVERIFY(typed.size() > 3000);
    }

    void nameIndexOfNoRows() {
        QCOMPARE(NameIndex().first(streets::ArmaNomCal(u""_s)), -1);
        QCOMPARE(NameIndex().first(streets::ArmaNomCal(u"a"_s)), -1);
        // Empty text finds the first row when there is one, and -1 when the list is empty.
        QCOMPARE(NameIndex({u"B"_s}).first(streets::ArmaNomCal(u""_s)), 0);
    }

    void codeIndex_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::newRow("first of a code") << u"16009"_s << 2;
        QTest::newRow("blanks around") << u" 16009 "_s << 2;
        QTest::newRow("leading zero") << u"016009"_s << 2;
        QTest::newRow("stored with blanks") << u"7"_s << 5;
        QTest::newRow("unknown") << u"99999"_s << -1;
        QTest::newRow("letters") << u"16009a"_s << -1;
        QTest::newRow("fraction") << u"16009,5"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
    }
    void codeIndex() {
        QFETCH(QString, typed);
        // 16009 stands at positions 2 and 3, so 2 is expected; " 7 " at position 5 is found by "7"
        // despite its blanks, and "X" is a stored code that is no number.
        const CodeIndex index({u"1000"_s, u"16008"_s, u"16009"_s, u"16009"_s, u"X"_s, u" 7 "_s});
        QTEST(index.first(typed), "position");
    }
};

QTEST_MAIN(TstNomenCore)
#include "tst_nomen_core.moc"
