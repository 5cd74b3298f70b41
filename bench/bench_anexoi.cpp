// How long the Annex I screen takes for an agent with 1,000 lines: opening
// it (built, rows and totals read, shown and painted) and adding one line
// (checked, stored, the grid read again, the totals recomputed, painted),
// each next to the SUM query of the totals run directly. Exits 1 when the
// slowest opening took 50 ms or more or the slowest add 10 ms or more. Not
// a test: timings depend on the machine, so it is run by hand.
#include "platform/Clock.h"
#include "platform/RecordingMessages.h"
#include "screens/AnexoI/AnexoI.h"
#include "store/ChildRowRepository.h"
#include "store/Schema.h"
#include "support/Fixtures.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace reten;

namespace {

namespace f = schema::anexo1;

const QString agente = u"011116"_s;
constexpr int lineas = 1000;

// Mean, median and slowest of timings, in ms; measure() times `runs` runs of `action`.
struct Figures {
    double mean, median, slowest;
};
Figures figures(QList<qint64> times) {
    std::sort(times.begin(), times.end());
    const qint64 total = std::accumulate(times.begin(), times.end(), qint64(0));
    return {double(total) / double(times.size()) / 1e6, double(times.at(times.size() / 2)) / 1e6,
            double(times.last()) / 1e6};
}
Figures measure(int runs, const std::function<void()> &action) {
    QList<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        times << timer.nsecsElapsed();
    }
    return figures(times);
}
void print(const char *what, const Figures &figures) {
    std::printf("%-44s mean %7.3f ms, median %7.3f ms, slowest %7.3f ms\n", what, figures.mean,
                figures.median, figures.slowest);
}

// A filing date for line `n`, one a day from 01/01/1999.
QString fecha(int n) { return QDate(1999, 1, 1).addDays(n).toString(u"dd/MM/yyyy"_s); }

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = test::openTestDatabase(dir);
    test::insertAgent(*db, agente);
    {
        Transaction unit(*db);
        for (int n = 0; n < lineas; ++n) {
            const qlonglong importe = 10000 + n * 137;
            test::insertAnexo1(*db, agente,
                               {QString::number(n % 12 + 1).rightJustified(2, u'0'),
                                n % 2 ? u"1999"_s : u"2000"_s, importe, fecha(n), u"O"_s, importe,
                                fecha(n), u"Retención"_s});
        }
        unit.commit();
    }
    RecordingMessages messages;
    const FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    const EditorServices services{*db, messages, clock};
    ChildRowRepository repository(*db, tables::anexo1());
    const auto sum = [&] {
        if (!repository.sums(agente, {f::ImpRetPerc, f::ImpDepositado}))
            std::exit(2);
    };

    std::printf("Agent with %d Annex I lines\n", lineas);
    print("SUM query alone", measure(200, sum));

    // Opening: the window built for the agent, its rows and totals read,
    // shown and painted; then closed.
    const Figures opening = measure(30, [&] {
        auto *screen = new AnexoI(services, agente);
        screen->show();
        QCoreApplication::processEvents();
        delete screen;
    });
    print("opening the screen", opening);

    auto *screen = new AnexoI(services, agente);
    screen->show();
    QCoreApplication::processEvents();
    auto *add = screen->findChild<QPushButton *>(u"Command1_6"_s);
    auto *accept = screen->findChild<QPushButton *>(u"Command1_3"_s);
    auto *total = screen->findChild<QLabel *>(u"Label2_0"_s);
    const QString before = total->text();

    // The floor of an add: the insert itself, one statement that the engine
    // commits to the disk (synchronous writes); the row is removed again
    // outside the timing.
    QList<qint64> inserts;
    for (int i = 0; i < 30; ++i) {
        Row values(f::FieldCount);
        values[f::NroAgente] = agente;
        values[f::Cuota] = u"21"_s;
        values[f::Anio] = u"2000"_s;
        QElapsedTimer timer;
        timer.start();
        const qint64 id = repository.insert(values);
        inserts << timer.nsecsElapsed();
        repository.remove(id);
    }

    // Adding: the line entered, then Aceptar: the check and the duplicate
    // look-up, the insert, the grid read again, the totals; then painted.
    int next = lineas;
    QList<qint64> accepting;
    const Figures adding = measure(30, [&] {
        add->click();
        screen->findChild<MaskedField *>(u"TDBMask1_0"_s)->setValue(u"20"_s);
        screen->findChild<MaskedField *>(u"TDBMask1_1"_s)->setValue(u"2000"_s);
        screen->findChild<AmountField *>(u"TDBNumber1_0"_s)->setValue(123456);
        screen->findChild<DateField *>(u"TDBDate1_0"_s)->setDateText(fecha(next++));
        screen->findChild<MaskedField *>(u"TDBMask1_3"_s)->setValue(u"R"_s);
        screen->findChild<AmountField *>(u"TDBNumber1_1"_s)->setValue(123456);
        screen->findChild<DateField *>(u"TDBDate1_1"_s)->setDateText(u"01/07/2000"_s);
        QElapsedTimer timer;
        timer.start();
        accept->click();
        accepting << timer.nsecsElapsed();
        QCoreApplication::processEvents();
    });
    if (!messages.shown.isEmpty() || screen->rows().size() != lineas + 30 ||
        total->text() == before) {
        std::printf("the lines were not all added (%s)\n",
                    messages.shown.isEmpty() ? "" : qPrintable(messages.shown.first().text));
        return 2;
    }
    print("adding a line and recomputing the totals", adding);
    print("  of which Aceptar until the totals are set", figures(accepting));
    print("  the insert alone (committed to the disk)", figures(inserts));
    print("  the rest of Aceptar, less the insert", figures([&] {
              QList<qint64> rest = accepting;
              QList<qint64> floor = inserts;
              std::sort(rest.begin(), rest.end());
              std::sort(floor.begin(), floor.end());
              for (qsizetype i = 0; i < rest.size(); ++i)
                  rest[i] -= floor.at(i);
              return rest;
          }()));
    print("  reading the grid's 1,030 rows alone", measure(50, [&] {
              if (repository.list(agente, {f::Anio, f::Cuota}).size() != lineas + 30)
                  std::exit(2);
          }));
    print("SUM query alone, 1,030 lines", measure(200, sum));
    print("totals alone (actualiza_label2)", measure(200, [&] { screen->actualiza_label2(); }));
    delete screen;

    const bool fast = opening.slowest < 50 && adding.slowest < 10;
    std::printf("goals: opening under 50 ms, adding under 10 ms: %s\n", fast ? "met" : "NOT met");
    return fast ? 0 : 1;
}
