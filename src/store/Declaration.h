#pragma once

#include "Database.h"

#include <optional>

namespace reten {

// One stored row, read by field ordinal. Null and empty text are both
// "absent" for readers; `isPresent` tells null from empty where a rule needs it.
class Record {
  public:
    Record() = default;
    explicit Record(Row values) : values_(std::move(values)) {}

    bool isEmptyRecord() const { return values_.isEmpty(); }
    const QVariant &value(int ordinal) const;
    // Not null (an empty text counts as present).
    bool isPresent(int ordinal) const;
    // Neither null nor the empty text.
    bool isFilled(int ordinal) const;
    // The value as text; null gives "".
    QString text(int ordinal) const;
    // The value as a whole number; null gives nullopt.
    std::optional<qint64> integer(int ordinal) const;
    const Row &values() const { return values_; }

  private:
    Row values_;
};

// All the stored data of one agent's declaration, as the print and the
// export read it. Child rows are in the order the store keeps them
// (insertion order).
struct Declaration {
    QString agentNumber;
    Record contri;
    QVector<Record> rubroII;
    QVector<Record> rubroIII;
    QVector<Record> rubroIV;
    QVector<Record> anexo1;
    // Normas.Norma of each rubroIII row's Disposicion (null when no Normas row).
    QVector<QVariant> normaOfRegime;
    // Whether Sociedades has a row whose codigo is the agent's natu_jurid,
    // and that row's descripcion.
    bool legalFormKnown = false;
    QVariant legalFormDescription;

    // Annex I lines ordered by Año, then Cuota (as the Rubro V pages list them).
    QVector<Record> anexo1ByYearAndCuota() const;
};

// Reads one agent's declaration; nullopt when no contri row has that number.
std::optional<Declaration> loadDeclaration(Database &db, const QString &agentNumber);

// Child-row selections for one agent, in stored order.
QVector<Record> loadRubroII(Database &db, const QString &agentNumber);
QVector<Record> loadRubroIII(Database &db, const QString &agentNumber);
QVector<Record> loadRubroIV(Database &db, const QString &agentNumber);
QVector<Record> loadAnexo1(Database &db, const QString &agentNumber);
std::optional<Record> loadContri(Database &db, const QString &agentNumber);

} // namespace reten
