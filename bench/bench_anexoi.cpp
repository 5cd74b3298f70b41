// How long the Annex I screen takes as an agent's lines grow: opening it for
// an agent with 1,000 lines (built, rows and totals read, shown and painted),
// and adding one line (checked, stored, shown in the grid, the totals
// updated, painted) for agents with 100, 1,000 and 10,000 lines. Each add is
// paired with its floor, the same INSERT run directly on the database, and
// the two alternate (add, insert, add, insert...) so that both see the same
// load; the load average (/proc/loadavg) is printed beside each figure.
// Exits 1 when the slowest opening took 50 ms or more, the median add at
// 10,000 lines 10 ms or more, or that median is over 1.2 times the median add
// at 100 lines. Not a test: timings depend on the machine, so it is run by
// hand.
#include "platform/Clock.h"
#include "screens/AnexoI/AnexoI.h"
#include "store/ChildRowRepository.h"
#include "store/RowInserter.h"
#include "store/Schema.h"
#include "support/FixedClock.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"
#include "validation/fields/AmountField.h"
#include "validation/fields/MaskedField.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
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
// The three load averages, as /proc/loadavg gives them.
QByteArray loadAverage() {
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() >= 3 ? parts.mid(0, 3).join(' ') : QByteArray("?");
}
void print(const char *what, const Figures &figures) {
    std::printf("%-46s mean %7.3f ms, median %7.3f ms, slowest %7.3f ms   load %s\n", what,
                figures.mean, figures.median, figures.slowest, loadAverage().constData());
}

// A date for line `n`, one a day from 01/01/1999, within the fields' range.
QString date(int n) { return QDate(1999, 1, 1).addDays(n % 1095).toString(u"dd/MM/yyyy"_s); }

// An instalment the check accepts for 1999 and 2000: 01 to 12 and 20 to 43.
QString cuota(int n) {
    const int i = n % 36;
    return QString::number(i < 12 ? i + 1 : i + 8).rightJustified(2, u'0');
}

// One agent of the run, its stored lines, and its screen once opened.
struct Agente {
    Agente(QString number, int lines) : number(std::move(number)), lines(lines) {}
    QString number;
    int lines;
    AnexoI *screen = nullptr;
    int added = 0;
    QList<qint64> accept;  // Aceptar until the totals are set
    QList<qint64> painted; // the same and the painting
    QList<qint64> piso;    // the INSERT alone
};

// Stores `lines` original withholdings for the agent, every one different.
void load(Database &db, const Agente &agent) {
    RowInserter inserter(db, tables::anexo1());
    for (int n = 0; n < agent.lines; ++n) {
        const qlonglong amount = 10000 + n * 137;
        inserter.insert({agent.number, cuota(n), n % 2 ? u"1999"_s : u"2000"_s, amount,
                         date(n / 36), u"O"_s, amount, date(n), u"Retención"_s});
    }
}

// The values of the next line added for the agent: rectifying, so that no
// stored line has them; a date of its own for each.
Row next(Agente &agent) {
    const int n = agent.added++;
    Row values(f::FieldCount);
    values[f::NroAgente] = agent.number;
    values[f::Cuota] = cuota(n);
    values[f::Anio] = u"2000"_s;
    values[f::ImpRetPerc] = qlonglong(123456);
    values[f::FecPresDDJJ] = date(n);
    values[f::OriRec] = u"R"_s;
    values[f::ImpDepositado] = qlonglong(123456);
    values[f::FecDeposito] = u"01/07/2000"_s;
    values[f::tipo] = u"Retención"_s;
    return values;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = test::openTestDatabase(dir);
    QList<Agente> agents{Agente(u"011116"_s, 100), Agente(u"022226"_s, 10000),
                         Agente(u"033336"_s, 1000)};
    {
        Transaction unit(*db);
        for (const Agente &agent : std::as_const(agents)) {
            test::insertAgent(*db, agent.number);
            load(*db, agent);
        }
        unit.commit();
    }
    RecordingMessages messages;
    const FixedClock clock{QDateTime(QDate(2001, 8, 15), QTime(10, 0))};
    const EditorServices services{*db, messages, clock};
    ChildRowRepository repository(*db, tables::anexo1());
    const Agente &thousand = agents.at(2);
    const auto sum = [&] {
        if (!repository.sums(thousand.number, {f::ImpRetPerc, f::ImpDepositado}))
            std::exit(2);
    };

    std::printf("Agents with 100, 10,000 and 1,000 Annex I lines in one database\n");
    print("SUM query alone, 1,000 lines", measure(200, sum));

    // Opening: the window built for the agent, its rows and totals read,
    // shown and painted; then closed.
    const Figures opening = measure(30, [&] {
        auto *screen = new AnexoI(services, thousand.number);
        screen->show();
        QCoreApplication::processEvents();
        delete screen;
    });
    print("opening the screen, 1,000 lines", opening);

    for (Agente &agent : agents) {
        agent.screen = new AnexoI(services, agent.number);
        agent.screen->show();
        QCoreApplication::processEvents();
    }

    // Adding: the line entered, then Aceptar: the check and the duplicate
    // look-up, the insert, the grid, the totals; then painted. Its floor:
    // the same INSERT, one statement that the engine commits to the disk
    // (synchronous writes); that row is removed again outside the timing.
    const auto add = [&](Agente &agent) {
        AnexoI *screen = agent.screen;
        const Row values = next(agent);
        screen->findChild<QPushButton *>(u"Command1_6"_s)->click();
        screen->findChild<MaskedField *>(u"TDBMask1_0"_s)->setValue(values[f::Cuota].toString());
        screen->findChild<MaskedField *>(u"TDBMask1_1"_s)->setValue(values[f::Anio].toString());
        screen->findChild<AmountField *>(u"TDBNumber1_0"_s)
            ->setValue(values[f::ImpRetPerc].toLongLong());
        screen->findChild<DateField *>(u"TDBDate1_0"_s)
            ->setDateText(values[f::FecPresDDJJ].toString());
        screen->findChild<MaskedField *>(u"TDBMask1_3"_s)->setValue(values[f::OriRec].toString());
        screen->findChild<AmountField *>(u"TDBNumber1_1"_s)
            ->setValue(values[f::ImpDepositado].toLongLong());
        screen->findChild<DateField *>(u"TDBDate1_1"_s)
            ->setDateText(values[f::FecDeposito].toString());
        QElapsedTimer timer;
        timer.start();
        screen->findChild<QPushButton *>(u"Command1_3"_s)->click();
        agent.accept << timer.nsecsElapsed();
        QCoreApplication::processEvents();
        agent.painted << timer.nsecsElapsed();
    };
    const auto insert = [&](Agente &agent) {
        Row values = next(agent);
        values[f::OriRec] = u"X"_s; // a line the screen never adds
        QElapsedTimer timer;
        timer.start();
        const qint64 id = repository.insert(values);
        agent.piso << timer.nsecsElapsed();
        repository.remove(id);
    };

    const QByteArray loadBefore = loadAverage();
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        for (Agente &agent : agents) {
            add(agent);
            insert(agent);
        }
    }
    for (const Agente &agent : std::as_const(agents)) {
        const QLabel *total = agent.screen->findChild<QLabel *>(u"Label2_0"_s);
        if (!messages.shown.isEmpty() || agent.screen->rows().size() != agent.lines + rounds ||
            !total->text().startsWith(u"$ "_s)) {
            std::printf("the lines were not all added (%s)\n",
                        messages.shown.isEmpty() ? "" : qPrintable(messages.shown.first().text));
            return 2;
        }
    }
    std::printf("Adding a line, %d times per agent, alternating with its floor (load before: %s)\n",
                rounds, loadBefore.constData());
    for (const Agente &agent : std::as_const(agents)) {
        std::printf("%d lines:\n", agent.lines);
        print("  Aceptar until the totals are set", figures(agent.accept));
        print("  Aceptar and the painting", figures(agent.painted));
        print("  floor: the INSERT alone", figures(agent.piso));
        QList<qint64> rest; // each Aceptar less the INSERT that followed it
        for (qsizetype i = 0; i < agent.accept.size(); ++i)
            rest << agent.accept.at(i) - agent.piso.at(i);
        print("  Aceptar less its floor, pair by pair", figures(rest));
    }
    const double a100 = figures(agents.at(0).accept).median;
    const double a10000 = figures(agents.at(1).accept).median;
    const double p100 = figures(agents.at(0).painted).median;
    const double p10000 = figures(agents.at(1).painted).median;
    std::printf("median add at 10,000 lines / at 100 lines: Aceptar %.2f, with the painting %.2f\n",
                a10000 / a100, p10000 / p100);

    print("  reading the grid's 1,030 rows alone", measure(50, [&] {
              if (repository.list(thousand.number, {f::Anio, f::Cuota}).size() !=
                  thousand.lines + rounds)
                  std::exit(2);
          }));
    print("totals alone (actualiza_label2), 1,030 lines",
          measure(200, [&] { agents[2].screen->actualiza_label2(); }));
    for (Agente &agent : agents)
        delete agent.screen;

    const bool fast = opening.slowest < 50 && p10000 < 10 && p10000 <= 1.2 * p100;
    std::printf("goals: opening under 50 ms, adding at 10,000 lines under 10 ms and within 1.2 "
                "times the add at 100: %s\n",
                fast ? "met" : "NOT met");
    return fast ? 0 : 1;
}
