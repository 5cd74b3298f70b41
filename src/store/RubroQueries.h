#pragma once

#include "ChildRowRepository.h"
#include "Database.h"

#include <optional>

namespace reten {

// The queries of the activities (rubroII), regimes (rubroIII) and members
// (rubroIV) editors that the table and reference repositories do not cover.
// Every value is a bound parameter; all of them throw Error when the store
// fails.
namespace rubros {

// The Actividades row whose Codigo is exactly `code`, as (Codigo,
// Descripcion); nullopt when there is none.
std::optional<Row> actividad(Database &db, const QString &code);

// The Normas row whose Codigo is exactly `code`, as (Codigo, Norma,
// descripcion_norma); nullopt when there is none.
std::optional<Row> norma(Database &db, const QString &code);

// Whether the agent has a rubroII row with this activity code, other than
// the row `except`.
bool hasActivity(Database &db, const QString &agent, const QString &code,
                 std::optional<qint64> except = std::nullopt);

// Whether the agent has a rubroIII row with this regime and disposition,
// other than the row `except`.
bool hasRegime(Database &db, const QString &agent, const QString &regimen,
               const QString &disposicion, std::optional<qint64> except = std::nullopt);

// The agent's rubroIV row (a company member) whose document number is
// `nrodoc`, compared as a number, other than the row `except`; nullopt when
// there is none.
std::optional<qint64> memberWithDocument(Database &db, const QString &agent, qint64 nrodoc,
                                         std::optional<qint64> except = std::nullopt);

// The ordinal, after the rubroIII fields, of the Norma that regimesWithNorma() adds.
inline constexpr int normaOfRegime = 6;

// The agent's rubroIII rows whose Disposicion is a Normas code, ordered by
// Regimen (then stored order), each with the disposition's Norma added at
// ordinal normaOfRegime.
QVector<StoredRow> regimesWithNorma(Database &db, const QString &agent);
// The rubroIII row `id` in the same form; nullopt when there is none or its
// Disposicion is no Normas code.
std::optional<StoredRow> regimeWithNorma(Database &db, qint64 id);

} // namespace rubros
} // namespace reten
