#pragma once

#include "Elementos.h"
#include "declaration/Declaration.h"

namespace reten {

// The printed declaration as data: what each procedure of the print job
// draws or prints, in order, positions in centimetres.

// Page header of every page; "ANEXO I" only for document 3.
FormElements pageHeader(int document);

// Document 1: Rubros I to III.
FormElements page1Template();
QVector<PrintedText> page1Values(const Declaration &declaration);

// Document 2: Rubro IV, remarks and signer.
FormElements page2Template();
QVector<PrintedText> page2Values(const Declaration &declaration);

// Document 3: the Rubro V ("ANEXO I") pages.
inline constexpr int RubroVRowsPerPage = 27;
// Pages for `rows` Annex I rows: 27 a page, at least one.
int rubroVPages(int rows);
FormElements rubroVTemplate();
QVector<PrintedText> rubroVBand(const Record &contri, int page, int totalPages);
// One Annex I row printed at `y`.
QVector<PrintedText> rubroVRow(const Record &row, double y);
QVector<PrintedText> rubroVSigner(const Record &contri);
QVector<PrintedText> rubroVTotals(qint64 totalWithheld, qint64 totalDeposited);

} // namespace reten
