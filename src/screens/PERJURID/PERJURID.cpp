#include "PERJURID.h"

#include "platform/Messages.h"
#include "store/AgentRepository.h"
#include "store/ReferenceTable.h"
#include "store/Schema.h"
#include "validation/DateRules.h"
#include "validation/fields/KeyRules.h"
#include "validation/fields/MaskedField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace reten {

namespace f = schema::contri;

namespace {

const QString titulo = u"Atención "_s;

QVector<int> columnas(int primera, int ultima) {
    QVector<int> lista;
    for (int c = primera; c <= ultima; ++c)
        lista << c;
    return lista;
}

// A registration datum as the field shows it, without the unfilled
// positions at its end.
QString textoRegistro(const MaskedField *field) {
    QString texto = field->displayText();
    while (texto.endsWith(u' '))
        texto.chop(1);
    return texto;
}

} // namespace

PERJURID::PERJURID(const EditorServices &services, const QString &agentNumber, QWidget *parent)
    : FormEditor(services, agentNumber, parent) {
    setObjectName(u"PERJURID"_s);
    setWindowTitle(u"Personas Jurídicas / Sociedades de Hecho "_s);
    construir();
    cargarFormas();
    if (loadAgentRow())
        inscripcion_->setFocus(Qt::OtherFocusReason);
}

PERJURID::~PERJURID() { cerrando_ = true; }

SectionEditor *PERJURID::crear(const EditorServices &services, const QString &agentNumber) {
    return new PERJURID(services, agentNumber);
}

void PERJURID::construir() {
    auto *grid = new QGridLayout;
    int etiquetas = 0;
    // The caption above its field.
    auto add = [&]<typename Field>(const QString &caption, Field *field, int row, int column,
                                   int span = 1) {
        auto *label = new QLabel(caption);
        label->setObjectName(indexed(u"Label1"_s, etiquetas++));
        label->setBuddy(field);
        grid->addWidget(label, row, column, 1, span, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(field, row + 1, column, 1, span);
        return field;
    };
    auto fecha = [](const QString &name) {
        auto *field = new DateField;
        field->setObjectName(name);
        field->setRange(QDate(1851, 1, 1), QDate(2001, 12, 31));
        return field;
    };
    auto masked = [](const QString &name, const QString &pattern, QChar prompt) {
        auto *field = new MaskedField;
        field->setObjectName(name);
        field->setMask(pattern, prompt);
        return field;
    };

    auto *encabezado = new QLabel(u"Inscripción en  "_s);
    encabezado->setObjectName(indexed(u"Label1"_s, etiquetas++));
    grid->addWidget(encabezado, 0, 0, 1, 5);
    inscripcion_ = add(u"Insp. Gral. de Justicia"_s, fecha(u"dia_0"_s), 1, 0);
    const QString registro[] = {u"Número"_s, u"Libro"_s, u"Tomo"_s, u"Folio"_s};
    for (int i = 0; i < 4; ++i)
        registro_[i] =
            add(registro[i], masked(indexed(u"mascara"_s, i), u"&&&&&&"_s, u' '), 1, i + 1);
    contrato_ = add(u"Contrato Social"_s, fecha(u"dia_1"_s), 3, 0);
    cierre_ =
        add(u"Cierre de Ejercicio Día/Mes"_s, masked(u"TDBMask1"_s, u"99/99"_s, u'_'), 3, 1, 2);
    forma_ = new QComboBox;
    forma_->setObjectName(u"DBCombo1"_s);
    add(u"Naturaleza Jurídica"_s, forma_, 5, 0, 3);
    duracion_ = add(u"Duración en Años"_s, masked(u"mascara_4"_s, u"99"_s, u'_'), 5, 3, 2);

    const int ancho = fontMetrics().horizontalAdvance(u"0"_s);
    inscripcion_->setMinimumWidth(ancho * 14);
    contrato_->setMinimumWidth(ancho * 14);
    for (MaskedField *field : registro_)
        field->setMinimumWidth(ancho * 9);
    cierre_->setMaximumWidth(ancho * 9);
    duracion_->setMaximumWidth(ancho * 6);
    forma_->setMinimumWidth(ancho * 36);
    forma_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](int index, QStyle::StandardPixmap icon, const QString &caption,
                      const QString &tip) {
        auto *b = new QPushButton(style()->standardIcon(icon), caption);
        b->setObjectName(indexed(u"Command1"_s, index));
        b->setToolTip(tip);
        // Enter on a focused button presses it.
        b->setAutoDefault(true);
        buttons->addWidget(b);
        return b;
    };
    aceptar_ = button(0, QStyle::SP_DialogApplyButton, u"&Aceptar"_s, u"Aceptar los Cambios"_s);
    volver_ = button(1, QStyle::SP_ArrowBack, u"&Volver"_s, u"Volver a la Pantalla Inicial"_s);
    borrar_ = button(2, QStyle::SP_TrashIcon, u"&Borrar"_s,
                     u"Borrar los Datos de las Personas Jurídicas / Sociedades de Hecho"_s);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Field order; Enter follows it to the accept button.
    QWidget *order[] = {inscripcion_, registro_[0], registro_[1], registro_[2],
                        registro_[3], contrato_,    cierre_,      forma_,
                        duracion_,    aceptar_,     volver_,      borrar_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    inscripcion_->setNextField(registro_[0]);
    for (int i = 0; i < 3; ++i)
        registro_[i]->setNextField(registro_[i + 1]);
    registro_[3]->setNextField(contrato_);
    contrato_->setNextField(cierre_);
    cierre_->setNextField(forma_);
    enterAdvances(forma_, duracion_);
    duracion_->setNextField(aceptar_);
    cierre_->installEventFilter(this);

    fields().bind(f::fecha_insc, inscripcion_);
    const int columnasRegistro[] = {f::num_insc, f::libro, f::tomo, f::folio};
    for (int i = 0; i < 4; ++i) {
        MaskedField *field = registro_[i];
        fields().bind(columnasRegistro[i], field, {},
                      [field](const QString &) { return QVariant(textoRegistro(field)); });
    }
    fields().bind(f::fecha_contsoc, contrato_);
    fields().bind(
        f::fecha_cierre_ejer, cierre_,
        [](const QString &guardado) {
            QString tecleado = guardado;
            return tecleado.remove(u'/');
        },
        [this](const QString &) { return QVariant(textoCierre()); });
    // The legal form is read and written by its code in loaded() and save().
    fields().bind(f::duracion, duracion_);

    connect(aceptar_, &QPushButton::clicked, this, &PERJURID::graba);
    connect(volver_, &QPushButton::clicked, this, &PERJURID::closeEditor);
    connect(borrar_, &QPushButton::clicked, this, &PERJURID::borrar);
}

void PERJURID::cargarFormas() {
    namespace s = reference::sociedades;
    const auto filas =
        attemptValue(failureReport(), [this] { return ReferenceTable(db(), s::table()).rows(); });
    if (filas)
        for (const Row &fila : *filas)
            forma_->addItem(fila.value(s::descripcion).toString(),
                            fila.value(s::codigo).toString());
    forma_->setCurrentIndex(-1);
}

void PERJURID::vaciar() {
    inscripcion_->setDate(QDate());
    contrato_->setDate(QDate());
    for (MaskedField *field : registro_)
        field->clearValue();
    cierre_->clearValue();
    forma_->setCurrentIndex(-1);
    duracion_->clearValue();
}

void PERJURID::loaded(const Record &row) {
    if (!row.isPresent(f::fecha_insc)) {
        vaciar();
        return;
    }
    forma_->setCurrentIndex(forma_->findData(row.text(f::natu_jurid)));
}

QString PERJURID::textoCierre() const {
    return cierre_->isEmpty() ? QString() : cierre_->displayText();
}

void PERJURID::verificarCierre() {
    const ResultadoVerificacion resultado = VerificarDiaMes(textoCierre());
    if (resultado.aceptado)
        return;
    if (resultado.aviso)
        messages().inform(*resultado.aviso);
    if (resultado.vaciarCampo)
        cierre_->clearValue();
    // Back to the field once the focus has finished moving away.
    QMetaObject::invokeMethod(
        cierre_,
        [field = cierre_] {
            field->setFocus(Qt::OtherFocusReason);
            field->setCursorPosition(0);
        },
        Qt::QueuedConnection);
}

bool PERJURID::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cierre_ && event->type() == QEvent::FocusOut && !cerrando_ && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            verificarCierre();
    }
    return FormEditor::eventFilter(watched, event);
}

void PERJURID::closeEvent(QCloseEvent *event) {
    cerrando_ = true;
    FormEditor::closeEvent(event);
}

void PERJURID::falla(const QString &text, QWidget *field) {
    messages().inform(text, titulo, MessageIcon::Exclamation);
    field->setFocus(Qt::OtherFocusReason);
    // A masked field takes the correction from its first position on.
    if (auto *masked = qobject_cast<MaskedField *>(field))
        masked->setCursorPosition(0);
}

bool PERJURID::VerificaCamposVacio() {
    // Accepting with the access key is leaving the dates as well.
    inscripcion_->commit();
    contrato_->commit();
    if (inscripcion_->dateText().isEmpty()) {
        falla(u"Debe completar el campo Insp. Gral. de Justicia"_s, inscripcion_);
        return false;
    }
    if (registro_[0]->displayText().left(4).trimmed().isEmpty()) {
        falla(u"Debe completar el campo Número"_s, registro_[0]);
        return false;
    }
    const QString nombres[] = {u"Libro"_s, u"Tomo"_s, u"Folio"_s};
    for (int i = 1; i < 4; ++i) {
        if (registro_[i]->isEmpty()) {
            falla(u"Debe completar el campo "_s + nombres[i - 1], registro_[i]);
            return false;
        }
    }
    if (contrato_->dateText().isEmpty()) {
        falla(u"Debe completar el campo Contrato Social"_s, contrato_);
        return false;
    }
    // Empty, or a day and month that leaving the field refuses.
    if (textoCierre().isEmpty() || !VerificarDiaMes(textoCierre()).aceptado) {
        falla(u"Debe completar el campo Cierre de Ejercicio, correctamente"_s, cierre_);
        return false;
    }
    if (forma_->currentIndex() < 0) {
        falla(u"Debe completar el campo Naturaleza Jurídica"_s, forma_);
        return false;
    }
    if (duracion_->isEmpty() || duracion_->value().toInt() == 0) {
        falla(u"El campo Duración en Años está incompleto o es igual 0"_s, duracion_);
        return false;
    }
    if (contrato_->date() > inscripcion_->date()) {
        falla(u"La fecha de inscripción en I.G.J debe ser mayor o igual a la de Contrato Social"_s,
              inscripcion_);
        return false;
    }
    return true;
}

QString PERJURID::save() {
    // One statement: this block written, the natural-person block emptied.
    ColumnValues values = fields().values();
    values.append({f::natu_jurid, QVariant(forma_->currentData().toString())});
    for (int columna : columnas(f::sucesion, f::sexo))
        values.append({columna, QVariant()});
    AgentRepository(db()).update(agentNumber(), values);
    return agentNumber();
}

void PERJURID::borrar() {
    if (!messages().ask(u"Está seguro de Borrar ?"_s, u"Verificación"_s, MessageIcon::Exclamation))
        return;
    if (!clearColumns(columnas(f::fecha_insc, f::duracion)))
        return;
    vaciar();
    closeEditor();
}

} // namespace reten
