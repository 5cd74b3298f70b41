#include "AgentGridModel.h"

#include "store/Schema.h"
#include "validation/patrones.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

constexpr int MaxCachedWindows = 24;

QString withoutLeadingZeros(const QString &digits) {
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    return digits.mid(first);
}

// An upper bound for every text that begins with `prefix`, in binary order.
QString prefixUpperBound(const QString &prefix) {
    const char32_t last = 0x10FFFF;
    return prefix + QString::fromUcs4(&last, 1);
}

} // namespace

AgentGridModel::AgentGridModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent), db_(db),
      selectList_(schema::columnList(schema::contriFields())) {
    rows_ = countRows();
}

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
        if (!failureReported_) {
            failureReported_ = true;
            emit const_cast<AgentGridModel *>(this)->lecturaFallida(error.number(),
                                                                    error.description());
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
    // Counted first: a failed count leaves the model as it was.
    const int rows = countRows();
    beginResetModel();
    windows_.clear();
    recent_.clear();
    rows_ = rows;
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
    if (!db_.exists(u"SELECT 1 FROM contri WHERE [nro_agente] = ?1"_s, {agentNumber}))
        return -1;
    return rowOfKey(agentNumber);
}

int AgentGridModel::findFirst(Criterio criterio, const QString &prefix) const {
    std::optional<Row> found;
    switch (criterio) {
    case Criterio::NroAgente:
        // Texts that begin with the prefix follow it directly in key order.
        found = db_.queryOne(u"SELECT [nro_agente] FROM contri WHERE [nro_agente] >= ?1 "
                             "ORDER BY [nro_agente] LIMIT 1"_s,
                             {prefix});
        if (found && !found->value(0).toString().startsWith(prefix))
            return -1;
        break;
    case Criterio::RazonSocial:
    case Criterio::Cuit: {
        const bool byName = criterio == Criterio::RazonSocial;
        const QString field = byName ? u"[razon_social]"_s : u"[cuit]"_s;
        const QString collate = byName ? u" COLLATE NOCASE"_s : QString();
        const QString match = u"substr("_s + field + u", 1, ?3) = ?1"_s + collate;
        // A common prefix is met among the first agents in key order; a rare
        // one is looked up through the field's index.
        found = db_.queryOne(u"SELECT [nro_agente] FROM (SELECT [nro_agente], "_s + field +
                                 u" FROM contri ORDER BY [nro_agente] LIMIT ?2) WHERE "_s + match +
                                 u" LIMIT 1"_s,
                             {prefix, qlonglong(ScanFirstRows), qlonglong(prefix.size())});
        if (!found)
            found =
                db_.queryOne(u"SELECT min([nro_agente]) FROM contri WHERE "_s + field + collate +
                                 u" >= ?1 AND "_s + field + collate + u" < ?2 AND "_s + match,
                             {prefix, prefixUpperBound(prefix), qlonglong(prefix.size())});
        break;
    }
    }
    if (!found || found->value(0).isNull())
        return -1;
    return rowOfKey(found->value(0).toString());
}

QString AgentGridModel::formatAgentNumber(const QVariant &value) {
    const QString text = value.isNull() ? QString() : value.toString();
    if (!soloDigitos(text))
        return text;
    QString digits = withoutLeadingZeros(text).rightJustified(6, u'0');
    return digits.insert(digits.size() - 1, u'-');
}

QString AgentGridModel::formatCuit(const QVariant &value) {
    return conPatronNumerico(value.isNull() ? QString() : value.toString(), u"##-########-#"_s);
}

QString AgentGridModel::agentNumberFromGridText(const QString &text) {
    if (text.isEmpty())
        return {};
    return text.left(5) + text.right(1);
}

const Row *AgentGridModel::rowAt(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    const int window = row / WindowRows;
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        while (recent_.size() >= MaxCachedWindows)
            windows_.remove(recent_.takeLast());
        it = windows_.insert(window, fetchWindow(window));
        recent_.prepend(window);
    } else if (recent_.first() != window) {
        recent_.removeOne(window);
        recent_.prepend(window);
    }
    const int offset = row % WindowRows;
    return offset < it->size() ? &it->at(offset) : nullptr;
}

QVector<Row> AgentGridModel::fetchWindow(int window) const {
    const QString select = u"SELECT "_s + selectList_ + u" FROM contri "_s;
    const qlonglong limit = WindowRows;
    // Keyset from a neighbouring window when one is at hand.
    auto before = windows_.constFind(window - 1);
    if (before != windows_.constEnd() && before->size() == WindowRows)
        return db_.query(select + u"WHERE [nro_agente] > ?1 ORDER BY [nro_agente] LIMIT ?2"_s,
                         {before->constLast().value(0), limit});
    auto after = windows_.constFind(window + 1);
    if (after != windows_.constEnd() && !after->isEmpty()) {
        QVector<Row> rows =
            db_.query(select + u"WHERE [nro_agente] < ?1 ORDER BY [nro_agente] DESC LIMIT ?2"_s,
                      {after->constFirst().value(0), limit});
        std::reverse(rows.begin(), rows.end());
        return rows;
    }
    // Otherwise the window's first key is found through the key index alone.
    return db_.query(select + u"WHERE [nro_agente] >= (SELECT [nro_agente] FROM contri "
                              "ORDER BY [nro_agente] LIMIT 1 OFFSET ?1) "
                              "ORDER BY [nro_agente] LIMIT ?2"_s,
                     {qlonglong(window) * WindowRows, limit});
}

int AgentGridModel::countRows() const {
    const std::optional<Row> row = db_.queryOne(u"SELECT count(*) FROM contri"_s);
    return row ? row->value(0).toInt() : 0;
}

int AgentGridModel::rowOfKey(const QString &key) const {
    const std::optional<Row> row =
        db_.queryOne(u"SELECT count(*) FROM contri WHERE [nro_agente] < ?1"_s, {key});
    return row ? row->value(0).toInt() : -1;
}

} // namespace reten
