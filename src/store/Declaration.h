#pragma once

#include "Database.h"
#include "declaration/Declaration.h"

#include <optional>

namespace reten {

class SectionCatalogue;

// The declaration loader over the store's connection: the agent's contri
// row (its fixed fields and the columns the catalogue's sections name
// beyond them), the rows of every child table the sections own, and the
// Normas and Sociedades rows the print reads.
class SqlDeclarationLoader : public DeclarationLoader {
  public:
    // The product's sections, or those of `catalogue`.
    explicit SqlDeclarationLoader(Database &db);
    SqlDeclarationLoader(Database &db, const SectionCatalogue &catalogue)
        : db_(db), catalogue_(catalogue) {}

    std::optional<Declaration> load(const QString &agentNumber) override;

  private:
    Database &db_;
    const SectionCatalogue &catalogue_;
};

// Reads one agent's declaration (the product's sections); nullopt when no
// contri row has that number.
std::optional<Declaration> loadDeclaration(Database &db, const QString &agentNumber);

// Child-row selections for one agent, in stored order.
QVector<Record> loadRubroII(Database &db, const QString &agentNumber);
QVector<Record> loadRubroIII(Database &db, const QString &agentNumber);
QVector<Record> loadRubroIV(Database &db, const QString &agentNumber);
QVector<Record> loadAnexo1(Database &db, const QString &agentNumber);
std::optional<Record> loadContri(Database &db, const QString &agentNumber);

} // namespace reten
