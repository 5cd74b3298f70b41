#pragma once

#include "Elementos.h"
#include "declaration/Declaration.h"

namespace reten {

// The printed declaration as data: what each procedure of the print job
// draws or prints, in order, positions in centimetres.

// Page header of every page; "ANEXO I" only for document 3.
Elementos pageHeader(int documento);

// Document 1: Rubros I to III.
Elementos plantillaHoja1();
QVector<Texto> valoresHoja1(const Declaration &declaracion);

// Document 2: Rubro IV, remarks and signer.
Elementos plantillaHoja2();
QVector<Texto> valoresHoja2(const Declaration &declaracion);

// Document 3: the Rubro V ("ANEXO I") pages.
inline constexpr int FilasPorHojaRubroV = 27;
// Pages for `filas` Annex I rows: 27 a page, at least one.
int hojasRubroV(int filas);
Elementos plantillaRubroV();
QVector<Texto> rubroVBand(const Record &contri, int pagina, int totalHojas);
// One Annex I row printed at `y`.
QVector<Texto> filaRubroV(const Record &fila, double y);
QVector<Texto> firmanteRubroV(const Record &contri);
QVector<Texto> totalesRubroV(qint64 totalRetenido, qint64 totalDepositado);

} // namespace reten
