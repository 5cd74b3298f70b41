// How long the street lookup takes to answer one keystroke over the 3,608
// streets: names (with the apostrophe rule, letters of any case, names that
// do not exist) and codes typed key by key into its search box. Prints the
// slowest and the mean keystroke; exits 1 when a keystroke took 10 ms or
// more. Also prints how long the streets take to be read and ordered by
// name (opening the lookup, choosing "Por Calle"). Not a test: timings
// depend on the machine, so it is run by hand.
#include "screens/Nomen/Nomen.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace Qt::StringLiterals;
using namespace reten;

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::unique_ptr<Database> db = test::openTestDatabase(dir);
    RecordingMessages messages; // the "inexistente" messages, shown without waiting

    Nomen dialog(*db, messages);
    if (!dialog.load())
        return 2;
    dialog.show();
    QCoreApplication::processEvents();

    auto *box = dialog.findChild<QLineEdit *>(u"Text1"_s);
    auto *byName = dialog.findChild<QRadioButton *>(u"Option1_0"_s);
    auto *byCode = dialog.findChild<QRadioButton *>(u"Option1_1"_s);
    const int rows = dialog.findChild<QTableView *>(u"DBGrid1"_s)->model()->rowCount();
    const QList<std::pair<QRadioButton *, QString>> typed{
        {byName, u"SAN MARTIN"_s},
        {byName, u"o'higgins"_s},
        {byName, u"ñanduti"_s},
        {byName, u"S'N A"_s},
        {byName, u"11 DE SEPTIEMBRE"_s},
        {byName, u"zzzzzzzzzz"_s},
        {byName, u"ACOSTA, MARIANO AV."_s},
        {byCode, u"16009"_s},
        {byCode, u"99999"_s},
    };

    QList<qint64> searches; // the search and the grid's move
    QList<qint64> times;    // the same and the painting
    for (int round = 0; round < 20; ++round) {
        for (const auto &[mode, text] : typed) {
            mode->setChecked(true); // a new order: the rows are read again
            box->clear();
            QCoreApplication::processEvents();
            for (qsizetype length = 1; length <= text.size(); ++length) {
                QElapsedTimer timer;
                timer.start();
                box->setText(text.left(length)); // the search runs on the change
                searches << timer.nsecsElapsed();
                QCoreApplication::processEvents(); // and the grid is painted
                times << timer.nsecsElapsed();
            }
        }
    }
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::sort(searches.begin(), searches.end());
    std::printf("search alone: mean %.3f ms, slowest %.3f ms\n",
                ms(std::accumulate(searches.begin(), searches.end(), qint64(0)) / searches.size()),
                ms(searches.last()));
    const qint64 first = times.first();
    times.removeFirst(); // the first keystroke also lays the grid out once
    std::sort(times.begin(), times.end());
    const qint64 total = std::accumulate(times.begin(), times.end(), qint64(0));
    std::printf("%d streets, %lld keystrokes: first %.3f ms; then mean %.3f ms, 99%% under "
                "%.3f ms, slowest %.3f ms\n",
                rows, qlonglong(times.size() + 1), ms(first), ms(total / times.size()),
                ms(times.at(times.size() * 99 / 100)), ms(times.last()));

    // Choosing "Por Calle" reads the streets again and orders them by name,
    // as opening the lookup does; then painted.
    QList<qint64> loads;
    for (int round = 0; round < 20; ++round) {
        dialog.setSearch(Nomen::PorCodigo);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        dialog.setSearch(Nomen::PorCalle);
        QCoreApplication::processEvents();
        loads << timer.nsecsElapsed();
    }
    std::sort(loads.begin(), loads.end());
    std::printf("streets read and ordered by name, shown: median %.3f ms, slowest %.3f ms\n",
                ms(loads.at(loads.size() / 2)), ms(loads.last()));
    return std::max(first, times.last()) < 10'000'000 ? 0 : 1;
}
