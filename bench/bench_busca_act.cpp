// How long the activities lookup takes to answer one keystroke over the 958
// activities: each prefix of a few codes and descriptions typed key by key
// into its search box. Prints the slowest and the mean keystroke; exits 1
// when a keystroke took 10 ms or more. Not a test: timings depend on the
// machine, so it is run by hand.
#include "screens/Busca_act/Busca_act.h"
#include "store/ReferenceTable.h"
#include "support/Fixtures.h"
#include "support/RecordingMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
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
    RecordingMessages messages;

    LookupDialog dialog(ReferenceTable(*db, reference::actividades::table()), Busca_act::options(),
                        errorReporter(messages));
    if (!dialog.load())
        return 2;
    dialog.show();
    QCoreApplication::processEvents();

    auto *codeBox = dialog.findChild<QLineEdit *>(u"Text1_0"_s);
    auto *descriptionBox = dialog.findChild<QLineEdit *>(u"Text1_1"_s);
    const int rows = dialog.findChild<QTableView *>(u"DBGrid1"_s)->model()->rowCount();
    const QList<std::pair<QLineEdit *, QString>> typed{
        {codeBox, u"472111"_s},
        {codeBox, u"999999"_s},
        {descriptionBox, u"Venta al por menor de ropa interior"_s},
        {descriptionBox, u"ELABORACIÓN INDUSTRIAL DE PRODUCTOS"_s},
        {descriptionBox, u"zzzzzzzzzzzzzzzzzzzz"_s},
    };

    QList<qint64> searches; // the search and the grid's move
    QList<qint64> times;    // the same and the painting
    for (int round = 0; round < 20; ++round) {
        for (const auto &[box, text] : typed) {
            box->clear();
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
    std::sort(searches.begin(), searches.end());
    std::printf("search alone: mean %.3f ms, slowest %.3f ms\n",
                double(std::accumulate(searches.begin(), searches.end(), qint64(0))) /
                    double(searches.size()) / 1e6,
                double(searches.last()) / 1e6);
    const qint64 first = times.first();
    times.removeFirst(); // the first keystroke also lays the grid out once
    std::sort(times.begin(), times.end());
    const qint64 total = std::accumulate(times.begin(), times.end(), qint64(0));
    const auto ms = [](qint64 ns) { return double(ns) / 1e6; };
    std::printf("%d activities, %lld keystrokes: first %.3f ms; then mean %.3f ms, 99%% under "
                "%.3f ms, slowest %.3f ms\n",
                rows, qlonglong(times.size() + 1), ms(first), ms(total / times.size()),
                ms(times.at(times.size() * 99 / 100)), ms(times.last()));
    return std::max(first, times.last()) < 10'000'000 ? 0 : 1;
}
