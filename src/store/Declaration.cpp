#include "Declaration.h"

#include "AgentRepository.h"
#include "ChildRowRepository.h"
#include "Schema.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace reten {

namespace {
const QVariant nullValue;

QVector<Record> childRecords(Database &db, const TableDefinition &table,
                             const QString &agentNumber) {
    QVector<Record> records;
    for (StoredRow &row : ChildRowRepository(db, table).list(agentNumber))
        records.append(std::move(row.record));
    return records;
}
} // namespace

const QVariant &Record::value(int ordinal) const {
    if (ordinal < 0 || ordinal >= values_.size())
        return nullValue;
    return values_[ordinal];
}

bool Record::isPresent(int ordinal) const {
    const QVariant &v = value(ordinal);
    return v.isValid() && !v.isNull();
}

bool Record::isFilled(int ordinal) const {
    return isPresent(ordinal) && !value(ordinal).toString().isEmpty();
}

QString Record::text(int ordinal) const {
    return isPresent(ordinal) ? value(ordinal).toString() : QString();
}

std::optional<qint64> Record::integer(int ordinal) const {
    if (!isPresent(ordinal))
        return std::nullopt;
    bool ok = false;
    const qint64 n = value(ordinal).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QVector<Record> Declaration::anexo1ByYearAndCuota() const {
    QVector<Record> sorted = anexo1;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record &a, const Record &b) {
        const QString ya = a.text(schema::anexo1::Anio), yb = b.text(schema::anexo1::Anio);
        if (ya != yb)
            return ya < yb;
        return a.text(schema::anexo1::Cuota) < b.text(schema::anexo1::Cuota);
    });
    return sorted;
}

std::optional<Record> loadContri(Database &db, const QString &agentNumber) {
    return AgentRepository(db).load(agentNumber);
}

QVector<Record> loadRubroII(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroII(), agentNumber);
}

QVector<Record> loadRubroIII(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroIII(), agentNumber);
}

QVector<Record> loadRubroIV(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::rubroIV(), agentNumber);
}

QVector<Record> loadAnexo1(Database &db, const QString &agentNumber) {
    return childRecords(db, tables::anexo1(), agentNumber);
}

std::optional<Declaration> loadDeclaration(Database &db, const QString &agentNumber) {
    auto contri = loadContri(db, agentNumber);
    if (!contri)
        return std::nullopt;
    Declaration d;
    d.agentNumber = agentNumber;
    d.contri = std::move(*contri);
    d.rubroII = loadRubroII(db, agentNumber);
    d.rubroIII = loadRubroIII(db, agentNumber);
    d.rubroIV = loadRubroIV(db, agentNumber);
    d.anexo1 = loadAnexo1(db, agentNumber);

    Statement norma = db.prepare(u"SELECT [Norma] FROM Normas WHERE [Codigo] = ?1"_s);
    for (const Record &regime : d.rubroIII) {
        norma.reset();
        norma.bind(1, regime.value(schema::rubroIII::Disposicion));
        d.normaOfRegime.append(norma.step() ? norma.value(0) : QVariant());
    }
    if (d.contri.isPresent(schema::contri::natu_jurid)) {
        if (auto row = db.queryOne(u"SELECT [descripcion] FROM Sociedades WHERE [codigo] = ?1"_s,
                                   {d.contri.value(schema::contri::natu_jurid)})) {
            d.legalFormKnown = true;
            d.legalFormDescription = row->at(0);
        }
    }
    return d;
}

} // namespace reten
