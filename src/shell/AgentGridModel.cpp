/*
 * Presents the agents to a table view without holding every row in memory. The keys of all agents
 * are read at once and fix both the row count and the order; the rows themselves are read in
 * windows when a cell is asked for, and the most recently used windows are kept. A cell request
 * goes from data() through value() to rowAt(), which fetches the window if needed. Keys and
 * windows must describe the same reading of the table, so refresh() replaces them together.
 */
#include "AgentGridModel.h"

#include "store/Schema.h"
#include "validation/NumericPatterns.h"

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int MaxCachedWindows = 24;

// A text of zeros only comes back empty; formatAgentNumber() pads it again.
QString withoutLeadingZeros(const QString &digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

} // namespace

AgentGridModel::AgentGridModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent), list_(db), keys_(list_.keys()) {
    rows_ = keys_.count();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int AgentGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : rows_;
}

int AgentGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : schema::contri::FieldCount;
}

QVariant AgentGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= schema::contri::FieldCount)
        return {};
    // The view asks while painting: a failure must not reach the event loop.
    try {
        if (role == Qt::DisplayRole)
            return displayText(index.row(), index.column());
        if (role == Qt::EditRole)
            return value(index.row(), index.column());
    } catch (const Error &error) {
        // Only the first failure since the last refresh() is signalled, or each cell painted could
        // raise its own. The flag is set before emitting, so a repaint caused by the handler stays
        // silent too. The failed cell shows blank.
        if (!failureReported_) {
            failureReported_ = true;
            emit const_cast<AgentGridModel *>(this)->readFailed(error.number(), error.description(),
                                                                error.detail());
        }
    }
    return {};
}

QVariant AgentGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case schema::contri::nro_agente:
        return u"Nº Agente"_s;
    case schema::contri::razon_social:
        return u"Razón Social o Apellido y Nombre"_s;
    case schema::contri::cuit:
        return u"Nº Cuit"_s;
    default:
        return schema::contriFields().value(section);
    }
}

void AgentGridModel::refresh() {
    // Read first: a failed read leaves the model as it was.
    AgentKeys keys = list_.keys();
    beginResetModel();
    // Cached windows are indexed by position in the old keys, so they cannot be kept once the keys
    // change.
    windows_.clear();
    recent_.clear();
    keys_ = std::move(keys);
    rows_ = keys_.count();
    failureReported_ = false;
    endResetModel();
}

QVariant AgentGridModel::value(int row, int field) const {
    const Row *values = rowAt(row);
    if (!values || field < 0 || field >= values->size())
        return {};
    return values->at(field);
}

QString AgentGridModel::displayText(int row, int column) const {
    const QVariant v = value(row, column);
    switch (column) {
    case schema::contri::nro_agente:
        return formatAgentNumber(v);
    case schema::contri::cuit:
        return formatCuit(v);
    default:
        return v.isNull() ? QString() : v.toString();
    }
}

int AgentGridModel::rowOfAgent(const QString &agentNumber) const {
    return keys_.indexOf(agentNumber);
}

int AgentGridModel::findFirst(Criterion criterion, const QString &prefix) const {
    if (criterion == Criterion::NroAgente) {
        // Numbers that begin with the prefix follow it directly in key order.
        const int row = keys_.lowerBound(prefix);
        // The lower bound is the first key not less than the prefix. If that one does not begin
        // with it, no key does.
        return row < rows_ && keys_.at(row).startsWith(prefix) ? row : -1;
    }
    const AgentList::SearchField field = criterion == Criterion::RazonSocial
                                             ? AgentList::SearchField::Name
                                             : AgentList::SearchField::Cuit;
    const std::optional<QString> found = list_.firstWithPrefix(field, prefix, ScanFirstRows);
    return found ? rowOfKey(*found) : -1;
}

QString AgentGridModel::formatAgentNumber(const QVariant &value) {
    const QString text = value.isNull() ? QString() : value.toString();
    if (!onlyDigits(text))
        return text;
    // The number is brought to six digits and a dash is set before the last: "1234" becomes
    // "001234" and is shown as "00123-4".
    QString digits = withoutLeadingZeros(text).rightJustified(6, u'0');
    return digits.insert(digits.size() - 1, u'-');
}

QString AgentGridModel::formatCuit(const QVariant &value) {
    return withNumericPattern(value.isNull() ? QString() : value.toString(), u"##-########-#"_s);
}

QString AgentGridModel::agentNumberFromGridText(const QString &text) {
    if (text.isEmpty())
        return {};
    // Undoes formatAgentNumber() for the seven-character form by skipping the dash: "00123-4"
    // gives "00123" and "4", so "001234".
    return text.left(5) + text.right(1);
}

// The pointer leads into the cache and holds only until its window is dropped, so callers copy the
// value at once. recent_ lists the cached windows, latest used first.
const Row *AgentGridModel::rowAt(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    const int window = row / WindowRows;
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        // Room is made before inserting, so `it` is not disturbed by a removal. If the fetch
        // throws, neither windows_ nor recent_ has gained an entry and they still agree.
        while (recent_.size() >= MaxCachedWindows)
            windows_.remove(recent_.takeLast());
        it = windows_.insert(window, fetchWindow(window));
        recent_.prepend(window);
    } else if (recent_.first() != window) {
        recent_.removeOne(window);
        recent_.prepend(window);
    }
    const int offset = row % WindowRows;
    // Fewer rows may come back than the keys promised; a row beyond them gives null and its cells
    // show blank.
    return offset < it->size() ? &it->at(offset) : nullptr;
}

QVector<Row> AgentGridModel::fetchWindow(int window) const {
    // The window's first number is known: its rows are read by key.
    return list_.rowsFrom(keys_.at(window * WindowRows), WindowRows);
}

int AgentGridModel::rowOfKey(const QString &key) const { return keys_.indexOf(key); }

} // namespace reten
