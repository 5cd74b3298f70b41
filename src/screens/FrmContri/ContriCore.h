#pragma once

#include "platform/Messages.h"
#include "store/Declaration.h"

#include <QString>
#include <QVector>
#include <optional>

namespace reten::maindata {

// Gross-income registration chosen with the option group.
enum class GrossIncomeRegime { None, CM, IBL, Exempt };

// What the main-data screen holds, as its fields give it.
struct AgentForm {
    QString declarationKind = QStringLiteral("Original"); // list text
    QString businessName;                                 // as typed
    QString agentNumber;                                  // the mask's value: typed digits
    QString exemptChoice = QStringLiteral("NO");          // "NO" or "SI"
    QString exemptionNorm;                                // as typed
    QString taxpayerKind = QStringLiteral("Sociedad");    // list text
    GrossIncomeRegime regime = GrossIncomeRegime::None;
    QString grossIncomeNumber;                           // the mask's value
    QString grossIncomeShown;                            // the mask's display text
    QString cuit;                                        // the mask's value
    QString cuitShown = QStringLiteral("__-________-_"); // the mask's display text
};

// The values as loaded, against which the duplicate tests compare.
struct PreviousValues {
    QString agentNumber; // NumeroViejo
    QString grossIncome; // IBViejo
    QString cuit;        // CuitViejo
};

// An agent read for modification.
struct LoadedAgent {
    AgentForm form;
    PreviousValues previous;
};

// Reads the agent with that number; nullopt when there is none. A stored
// imp of one blank (saved with EXENTO chosen) loads as EXENTO; a null or
// empty imp chooses no option. Throws Error on a database failure.
std::optional<LoadedAgent> loadAgent(Database &db, const QString &agentNumber);
// The same decoding of a row already read.
LoadedAgent decodeAgent(const Record &row);

// Gross-income mask for a regime ("999-999999-9" for C.M., otherwise
// "9999999-99").
QString grossIncomeMask(GrossIncomeRegime regime);

// The field a failed check sends the focus to.
enum class FocusField {
    NoField,
    NameField,
    AgentNumberField,
    NormField,
    GrossIncomeField,
    CuitField
};

struct CheckFailure {
    Message message;
    FocusField field = FocusField::NoField;
    bool selectAll = true; // select the whole text, not only give the focus

    friend bool operator==(const CheckFailure &, const CheckFailure &) = default;
};

// The lists of the screen as (shown, stored) pairs. A stored value that is
// none of them shows the last item.
using ListValues = QVector<std::pair<QString, QString>>;
const ListValues &declarationKinds(); // Original / Rectificativa
const ListValues &exemptChoices();    // NO / SI
const ListValues &taxpayerKinds();    // Sociedad / Individual
QString shownInList(const ListValues &list, const QString &stored);

// The screen's caption, also the title of some of its messages.
inline const QString screenTitle = QStringLiteral("Datos del Agente");

// The three message forms of the screen.
Message MensajeError(const QString &NombreCampo);
Message MensajeErrorNro(const QString &NombreCampo);
Message MensajeErrorExistente(const QString &Existente);

// The eleven checks of the main data, in order; the first failure or
// nullopt. Duplicates are looked up with the typed values as parameters.
// Throws Error on a database failure.
std::optional<CheckFailure> ControlarCarga(Database &db, const AgentForm &form,
                                           const PreviousValues &previous);

// Each duplicate test: whether another contri row holds the value.
bool agentNumberExists(Database &db, const QString &agentNumber);
bool grossIncomeExists(Database &db, const QString &grossIncome);
bool cuitExists(Database &db, const QString &cuit);

// The stored values of the mapping, in write order.
struct ContriValues {
    QString tipoddjj, razon_social, nro_agente, exento, norma, imp, nro_ib_cm, tipo_cont, cuit;
};
ContriValues valuesToStore(const AgentForm &form);

// Writes the agent's row in one transaction: a new row when `currentAgent`
// is empty, otherwise the row of `currentAgent`. A change of the agent's
// type empties fields 28 to 43; a change of the agent number is carried to
// the agent's rows in rubroII, rubroIII, rubroIV and anexo1. Throws Error
// on failure, with nothing written.
void GraboContri(Database &db, const AgentForm &form, const QString &currentAgent);

} // namespace reten::maindata
