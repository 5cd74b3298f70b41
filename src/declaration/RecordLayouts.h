#pragma once

#include "Declaration.h"
#include "Tables.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The DDJJ.TXT file's form: its sections, the tag before each and the
// fixed-width record layouts of their rows. The writer (export/DdjjLayout)
// and the verifier (export/VerificarArchivo) both read it from here.
namespace reten::ddjj {

// What kind of value a field holds.
enum class Rule {
    T, // text, left-justified, blank-filled
    K, // the agent number (never null)
    D, // date "dd/mm/yyyy" as ddmmyyyy
    M, // day and month "dd/mm" as ddmm
    C, // instalment, at least three digits
    Y, // year, as stored
    A, // amount in centavos, 0 to MaximumAmount
};

struct FieldLayout {
    int ordinal;
    int width;
    Rule rule;
};

struct RecordLayout {
    QString table;
    const QStringList *fieldNames; // the table's field names, by ordinal
    QVector<FieldLayout> fields;
    int length() const;
};

const RecordLayout &agentFirstLine();  // contri fields 0 to 28, 409 characters
const RecordLayout &agentSecondLine(); // contri fields 29 to 50, 391 characters
const RecordLayout &activityRecord();  // rubroII, 77 characters
const RecordLayout &regimeRecord();    // rubroIII, 353 characters
const RecordLayout &memberRecord();    // rubroIV, 193 characters
const RecordLayout &annexRecord();     // anexo1, 93 characters

// One section of the file: its tag and the layouts of its records.
struct FileSection {
    QString tag;
    const TableDefinition *table;          // whose rows it holds
    QVector<const RecordLayout *> records; // CONTRI: the agent's two lines; the others: one per row
};

// The file's sections in their order: CONTRI, RUBROII, RUBROIII, RUBROIV, ANEXOI.
inline constexpr int FileSectionCount = 5;
const std::array<FileSection, FileSectionCount> &fileSections();

// A record the file carries: a row and its layout.
struct FileRecord {
    const Record *row;
    const RecordLayout *layout;
};
// The records of `declaration` under `section`, in file order.
QVector<FileRecord> recordsOf(const FileSection &section, const Declaration &declaration);

} // namespace reten::ddjj
