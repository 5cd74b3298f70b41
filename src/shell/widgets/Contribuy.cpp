#include "Contribuy.h"

#include "ImageList.h"
#include "declaration/DeclarationCheck.h"
#include "platform/ErrorReport.h"
#include "platform/Settings.h"
#include "print/ImprimirDDJJ.h"
#include "shell/Deletion.h"
#include "shell/Readiness.h"
#include "shell/Ticks.h"
#include "store/AgentRepository.h"
#include "store/Schema.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace reten {

namespace {

const QString Titulo = u"Atención"_s;

// Failures of some of the browser's actions end them without a message.
const FailureReport sinMensaje = [](const Error &) {};

struct Opcion {
    QString caption;
    QString criterio; // what abuscar holds: the field searched
    QString label;
    AgentGridModel::Criterio kind;
};

const QVector<Opcion> &opciones() {
    static const QVector<Opcion> list = {
        {u"Nº Agente"_s, u"nro_agente"_s, u"Buscar por Nº de Agente"_s,
         AgentGridModel::Criterio::NroAgente},
        {u"Razón Social o Apellido y Nombre"_s, u"razon_social"_s, u"Buscar por Raz.Soc./Nombre"_s,
         AgentGridModel::Criterio::RazonSocial},
        {u"Nº Cuit"_s, u"cuit"_s, u"Buscar por Nº de CUIT"_s, AgentGridModel::Criterio::Cuit},
    };
    return list;
}

const QStringList &toolTips() {
    static const QStringList tips = {
        u"Agregar un Nuevo Agente"_s, u"Modificar el Agente Seleccionado"_s,
        u"Borrar un Agente "_s,       u"Borrar el Item Seleccionado"_s,
        u"Salir del Sistema"_s,       u"Imprimir un Agente"_s,
        u"Generar Diskette"_s,
    };
    return tips;
}

} // namespace

Contribuy::Contribuy(AppContext &ctx, QWidget *parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(u"Contribuy"_s);
    setWindowTitle(u"Agentes de Retención/Percepción"_s);
    buildUi();

    // Load.
    timer1_->stop();
    ArmarArbol();
    aplicarTildes(emptyTicks(ctx_.catalogue));
    label1_->setText(u"Buscar por Nro de Agente"_s);
    option1_[0]->setChecked(true);
    opcionElegida(0);

    // The first row becomes current and its ticks are shown (once: the
    // row change itself leaves them to this call).
    {
        const QScopedValueRollback quiet(refrescando_, true);
        irAFila(0);
    }
    if (hayAgentes())
        REFRESCOTILDES();
}

Contribuy::~Contribuy() = default;

void Contribuy::editoresCerrados() {
    attempt(errorReporter(ctx_.messages), [this] { refrescarAgentes(true); });
    REFRESCOTILDES();
}

void Contribuy::buildUi() {
    titulo_ = new QLabel(u"Agentes de Retención/Percepción"_s, this);
    titulo_->setObjectName(u"Label2"_s);
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setAutoFillBackground(true);
    titulo_->setStyleSheet(
        u"QLabel { background: #1f3c78; color: white; font-weight: bold; font-size: 15pt;"
        " padding: 6px; }"_s);

    T1_ = new QTreeWidget(this);
    T1_->setObjectName(u"T1"_s);
    T1_->setHeaderHidden(true);
    T1_->setColumnCount(1);
    T1_->setMouseTracking(true);
    T1_->setIconSize(QSize(20, 20));
    T1_->setMinimumWidth(240);
    T1_->setMaximumWidth(300);
    T1_->installEventFilter(this);
    connect(T1_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        T1_->setCurrentItem(item);
        nodoActual_ = item;
    });
    connect(T1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *) { nodoActual_ = T1_->currentItem(); });
    connect(T1_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *) {
        // A failure during the double-click ends the action without a message.
        attempt(sinMensaje, [this] { abrirDesdeArbol(nodoActual_); });
    });
    connect(T1_, &QTreeWidget::itemExpanded, this, &Contribuy::nodoExpandido);
    connect(T1_, &QTreeWidget::itemCollapsed, this, &Contribuy::nodoContraido);

    model_ = new AgentGridModel(ctx_.db(), this);
    model_->setObjectName(u"Data1"_s);
    // Reported after the paint that met it, never from inside the view.
    connect(
        model_, &AgentGridModel::lecturaFallida, this,
        [this](int number, const QString &description, const QString &detail) {
            ControlarError(ctx_.messages, Error(number, description, detail));
        },
        Qt::QueuedConnection);
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(u"DBGrid1"_s);
    // The rows' height and mode before the model: set afterwards, they
    // would go over every row of the table one by one.
    DBGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1_->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1_->verticalHeader()->hide();
    DBGrid1_->setModel(model_);
    DBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1_->setAlternatingRowColors(true);
    DBGrid1_->setWordWrap(false);
    // Tab leaves the grid, as in the editors' grids; the arrows move in it.
    DBGrid1_->setTabKeyNavigation(false);
    DBGrid1_->horizontalHeader()->setDefaultSectionSize(110);
    mostrarColumnas(columnasExplorador());
    // The header's menu shows or hides any field; the choice is kept.
    DBGrid1_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                QMenu menu(this);
                menu.setObjectName(u"menuColumnas"_s);
                llenarMenuColumnas(menu);
                menu.exec(DBGrid1_->horizontalHeader()->mapToGlobal(pos));
            });
    connect(DBGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { filaCambiada(current.row()); });

    frame1_ = new QGroupBox(u"Búsqueda"_s, this);
    frame1_->setObjectName(u"Frame1"_s);
    options_ = new QButtonGroup(this);
    auto *optionsLayout = new QHBoxLayout;
    for (int i = 0; i < opciones().size(); ++i) {
        auto *option = new QRadioButton(opciones()[i].caption, frame1_);
        option->setObjectName(u"Option1_"_s + QString::number(i));
        options_->addButton(option, i);
        optionsLayout->addWidget(option);
        option1_.append(option);
    }
    optionsLayout->addStretch();
    connect(options_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            opcionElegida(id);
    });
    label1_ = new QLabel(u"&Buscar por..."_s, frame1_);
    label1_->setObjectName(u"Label1"_s);
    text1_ = new QLineEdit(frame1_);
    text1_->setObjectName(u"Text1"_s);
    text1_->setMaxLength(50);
    label1_->setBuddy(text1_);
    // Alt+B reaches the search box whatever the criterion: the label's
    // caption changes with it and only the first one marks the key.
    auto *irABuscar = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
    irABuscar->setObjectName(u"AtajoBuscar"_s);
    irABuscar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(irABuscar, &QShortcut::activated, this, [this] {
        text1_->setFocus(Qt::ShortcutFocusReason);
        text1_->selectAll();
    });
    connect(text1_, &QLineEdit::textChanged, this, &Contribuy::buscar);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label1_);
    searchRow->addWidget(text1_, 1);
    auto *frameLayout = new QVBoxLayout(frame1_);
    frameLayout->addLayout(optionsLayout);
    frameLayout->addLayout(searchRow);

    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < toolTips().size(); ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(u"Command1_"_s + QString::number(i));
        button->setToolTip(toolTips()[i]);
        button->setAccessibleName(toolTips()[i]);
        button->setIcon(imagenBoton(i));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(56, 48);
        connect(button, &QPushButton::clicked, this, [this, i] { command(i); });
        buttons->addWidget(button);
        command1_.append(button);
    }
    buttons->addStretch();

    banner_ = new QFrame(this);
    banner_->setObjectName(u"Picture1"_s);
    banner_->setAutoFillBackground(true);
    banner_->setStyleSheet(
        u"QFrame#Picture1 { background: #c81e1e; border: 2px solid #5a0000; }"_s);
    QFont bannerFont(u"Tahoma"_s);
    bannerFont.setPointSizeF(11.25);
    bannerFont.setBold(true);
    bannerShadow_ = new QLabel(u"Imprimiendo Declaración Jurada"_s, banner_);
    bannerShadow_->setObjectName(u"Label3"_s);
    bannerText_ = new QLabel(u"Imprimiendo Declaración Jurada"_s, banner_);
    bannerText_->setObjectName(u"Label4"_s);
    for (QLabel *label : {bannerShadow_, bannerText_}) {
        label->setFont(bannerFont);
        label->setAlignment(Qt::AlignCenter);
    }
    bannerShadow_->setStyleSheet(u"color: #202020; background: transparent;"_s);
    bannerText_->setStyleSheet(u"color: white; background: transparent;"_s);
    banner_->resize(360, 44);
    bannerShadow_->setGeometry(2, 2, 360, 44);
    bannerText_->setGeometry(0, 0, 360, 44);
    banner_->hide();
    timer1_ = new QTimer(this);
    timer1_->setObjectName(u"Timer1"_s);
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, &Contribuy::Timer1_Timer);

    auto *right = new QVBoxLayout;
    right->addWidget(DBGrid1_, 1);
    right->addWidget(frame1_);
    auto *middle = new QHBoxLayout;
    middle->addWidget(T1_);
    middle->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo_);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

void Contribuy::mostrarColumnas(const QStringList &campos) {
    namespace c = schema::contri;
    const QStringList fields = schema::contriFields();
    QList<int> visibles;
    for (const QString &campo : campos) {
        const int column = int(fields.indexOf(campo));
        if (column >= 0 && !visibles.contains(column))
            visibles << column;
    }
    if (visibles.isEmpty())
        visibles = {c::nro_agente, c::razon_social, c::cuit};
    QHeaderView *header = DBGrid1_->horizontalHeader();
    for (int column = 0; column < c::FieldCount; ++column)
        DBGrid1_->setColumnHidden(column, !visibles.contains(column));
    // Each column as wide as its caption and its widest usual value; the
    // name takes what is left.
    const QFontMetrics metrics(DBGrid1_->font());
    const QFontMetrics headerMetrics(header->font());
    const auto anchoPara = [&](int column, const QString &muestra) {
        const QString caption = model_->headerData(column, Qt::Horizontal).toString();
        return std::max(headerMetrics.horizontalAdvance(caption),
                        metrics.horizontalAdvance(muestra)) +
               24;
    };
    DBGrid1_->setColumnWidth(c::nro_agente, anchoPara(c::nro_agente, u"00000-0"_s));
    DBGrid1_->setColumnWidth(c::cuit, anchoPara(c::cuit, u"30-12345678-9"_s));
    for (int column = 0; column < c::FieldCount; ++column) {
        if (column != c::nro_agente && column != c::cuit && column != c::razon_social)
            DBGrid1_->setColumnWidth(column, anchoPara(column, QString(12, u'M')));
    }
    DBGrid1_->setColumnWidth(c::razon_social, anchoPara(c::razon_social, QString(30, u'M')));
    header->setStretchLastSection(false);
    header->setSectionResizeMode(c::razon_social, QHeaderView::Stretch);
}

void Contribuy::mostrarColumna(int column, bool visible) {
    if (column < 0 || column >= schema::contri::FieldCount)
        return;
    if (!visible && columnasVisibles().size() <= 1)
        return; // the grid always shows something
    DBGrid1_->setColumnHidden(column, !visible);
    guardarColumnasExplorador(columnasVisibles());
}

QStringList Contribuy::columnasVisibles() const {
    QStringList campos;
    for (int column = 0; column < schema::contri::FieldCount; ++column) {
        if (!DBGrid1_->isColumnHidden(column))
            campos << schema::contriFields().at(column);
    }
    return campos;
}

void Contribuy::llenarMenuColumnas(QMenu &menu) {
    for (int column = 0; column < schema::contri::FieldCount; ++column) {
        QAction *action = menu.addAction(model_->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!DBGrid1_->isColumnHidden(column));
        connect(action, &QAction::toggled, this,
                [this, column](bool checked) { mostrarColumna(column, checked); });
    }
}

void Contribuy::ArmarArbol() {
    const QSignalBlocker blocker(T1_);
    T1_->clear();
    nodos_.clear();
    nodoActual_ = nullptr;
    for (const SectionNode &node : ctx_.catalogue.nodes()) {
        QTreeWidgetItem *item = node.parent == 0 ? new QTreeWidgetItem(T1_)
                                                 : new QTreeWidgetItem(nodos_[node.parent - 1]);
        item->setText(0, node.text);
        item->setData(0, KeyRole, sectionKey(node.position));
        item->setData(0, ImageRole, node.builtPicture);
        item->setData(0, ExpandedImageRole, 0);
        nodos_.append(item);
        mostrarImagen(item);
        // The last section of a group that opens is made visible, which opens it.
        const SectionGroup *grupo =
            node.section ? ctx_.catalogue.groupByCaption(node.section->group) : nullptr;
        const SectionNode *siguiente = ctx_.catalogue.node(node.position + 1);
        if (grupo && grupo->openAtStart && (!siguiente || siguiente->parent != node.parent)) {
            for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
        }
    }
    for (QTreeWidgetItem *item : nodos_)
        mostrarImagen(item);
}

void Contribuy::mostrarImagen(QTreeWidgetItem *item) {
    const int expanded = item->data(0, ExpandedImageRole).toInt();
    const int shown =
        item->isExpanded() && expanded != 0 ? expanded : item->data(0, ImageRole).toInt();
    item->setData(0, ShownImageRole, shown);
    item->setIcon(0, imagenLista(shown));
}

void Contribuy::ponerImagen(int position, int picture) {
    if (QTreeWidgetItem *item = nodo(position)) {
        item->setData(0, ImageRole, picture);
        mostrarImagen(item);
    }
}

void Contribuy::aplicarTildes(const Ticks &ticks) {
    for (auto it = ticks.byNode.cbegin(); it != ticks.byNode.cend(); ++it)
        ponerImagen(it.key(), ticks.picture(it.key()));
    T1_->viewport()->update();
}

void Contribuy::nodoExpandido(QTreeWidgetItem *item) {
    if (item != nodo(1))
        item->setData(0, ExpandedImageRole, treePicture::Expanded);
    mostrarImagen(item);
}

void Contribuy::nodoContraido(QTreeWidgetItem *item) {
    if (ctx_.catalogue.groupByCaption(item->text(0)))
        item->setData(0, ImageRole, treePicture::Collapsed);
    mostrarImagen(item);
}

int Contribuy::imagenNodo(int position) const {
    QTreeWidgetItem *item = nodo(position);
    return item ? item->data(0, ShownImageRole).toInt() : 0;
}

QTreeWidgetItem *Contribuy::nodo(int position) const {
    return position >= 1 && position <= nodos_.size() ? nodos_[position - 1] : nullptr;
}

int Contribuy::filaActual() const {
    const QModelIndex current = DBGrid1_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Contribuy::irAFila(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const int column = std::max(DBGrid1_->currentIndex().column(), 0);
    const QModelIndex index = model_->index(row, column);
    DBGrid1_->setCurrentIndex(index);
    DBGrid1_->scrollTo(index);
}

QString Contribuy::textoColumna0() const {
    const int row = filaActual();
    return row < 0 ? QString() : model_->displayText(row, schema::contri::nro_agente);
}

QString Contribuy::agenteSeleccionado() const {
    const int row = filaActual();
    if (row < 0)
        return {};
    const QVariant number = model_->value(row, schema::contri::nro_agente);
    return number.isNull() ? QString() : number.toString();
}

bool Contribuy::hayAgentes() const { return model_->rowCount() > 0; }

bool Contribuy::normaPresente() const {
    const int row = filaActual();
    if (row < 0)
        return false;
    const QVariant norma = model_->value(row, schema::contri::norma);
    return norma.isValid() && !norma.isNull();
}

QString Contribuy::tipoContSeleccionado() const {
    return AgentRepository(ctx_.db()).agentType(agenteSeleccionado());
}

QString Contribuy::pantallaDeSeccion(const QString &nodeText) const {
    const Section *seccion = ctx_.catalogue.sectionByCaption(nodeText);
    return seccion ? seccion->screenFor(tipoContSeleccionado()) : QString();
}

void Contribuy::refrescarAgentes(bool keepAgent) {
    const QString agent = keepAgent ? agenteSeleccionado() : QString();
    const int column = std::max(DBGrid1_->currentIndex().column(), 0);
    // The caller recomputes the ticks once the grid is back on its row.
    const QScopedValueRollback quiet(refrescando_, true);
    model_->refresh();
    int row = agent.isEmpty() ? 0 : model_->rowOfAgent(agent);
    if (row < 0)
        row = 0;
    if (row < model_->rowCount()) {
        DBGrid1_->setCurrentIndex(model_->index(row, column));
        DBGrid1_->scrollTo(model_->index(row, column));
    }
}

void Contribuy::mostrarAgente(const QString &agentNumber) {
    attempt(errorReporter(ctx_.messages), [&] {
        refrescarAgentes(false);
        const int row = model_->rowOfAgent(agentNumber);
        if (row >= 0) {
            const QScopedValueRollback quiet(refrescando_, true);
            irAFila(row);
        }
        REFRESCOTILDES();
    });
}

void Contribuy::REFRESCOTILDES() {
    if (hayAgentes()) {
        const QString agent = AgentGridModel::agentNumberFromGridText(textoColumna0());
        attempt(errorReporter(ctx_.messages),
                [&] { aplicarTildes(computeTicks(ctx_.db(), agent, ctx_.catalogue)); });
    }
    T1_->viewport()->update();
}

void Contribuy::filaCambiada(int row) {
    if (refrescando_ || row < 0 || model_->displayText(row, schema::contri::nro_agente).isEmpty())
        return;
    REFRESCOTILDES();
}

void Contribuy::opcionElegida(int option) {
    const Opcion &chosen = opciones()[option];
    abuscar_ = chosen.criterio;
    criterio_ = chosen.kind;
    label1_->setText(chosen.label);
}

void Contribuy::buscar(const QString &typed) {
    if (abuscar_.isEmpty()) {
        aviso(u"Seleccione el criterio por el que desea buscar"_s);
        return;
    }
    attempt(errorReporter(ctx_.messages), [&] {
        const int row = model_->findFirst(criterio_, typed.trimmed());
        if (row >= 0)
            irAFila(row);
    });
}

void Contribuy::aviso(const QString &text) {
    ctx_.messages.inform(text, Titulo, MessageIcon::Exclamation);
}

bool Contribuy::eventFilter(QObject *watched, QEvent *event) {
    if (watched == T1_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            nodoActual_ = T1_->currentItem();
            attempt(errorReporter(ctx_.messages), [this] { abrirDesdeArbol(nodoActual_); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Contribuy::abrirDesdeArbol(QTreeWidgetItem *node) {
    if (!node)
        return;
    if (textoColumna0().isEmpty()) {
        aviso(u"No Hay Agentes Ingresados, Debe Agregar uno"_s);
        command1_[0]->setFocus();
        return;
    }
    abrirEditorDeSeccion(node->text(0));
}

void Contribuy::abrirEditorDeSeccion(const QString &nodeText) {
    const QString pantalla = pantallaDeSeccion(nodeText);
    if (!pantalla.isEmpty())
        abrirEditor(pantalla);
}

void Contribuy::abrirEditor(const QString &pantalla) {
    emit pantallaPedida(pantalla, agenteSeleccionado());
}

void Contribuy::agregarAgente() { emit pantallaPedida(ctx_.catalogue.newAgentScreen(), QString()); }

void Contribuy::command(int index) {
    // Any other failure of a button ends the action without a message.
    attempt(sinMensaje, [&] { commandAction(index); });
}

void Contribuy::commandAction(int index) {
    switch (index) {
    case 0:
        agregarAgente();
        break;
    case 1:
        modificar();
        break;
    case 2:
        borrarAgente();
        break;
    case 3:
        borrarItem();
        break;
    case 4:
        emit salir();
        window()->close();
        break;
    case 5:
        VERIFICOCARGA(ModoProcesoValor::ListoDdjj);
        break;
    case 6:
        VERIFICOCARGA(ModoProcesoValor::ArmoDkt);
        break;
    default:
        break;
    }
}

void Contribuy::modificar() {
    if (!hayAgentes()) {
        aviso(textoBorrado::SinAgentes);
        return;
    }
    QTreeWidgetItem *node = T1_->currentItem();
    if (!node) {
        aviso(textoBorrado::SinItem);
        return;
    }
    // Any other failure ends the action without a message.
    const std::optional<QString> pantalla =
        attemptValue(sinMensaje, [&] { return pantallaDeSeccion(node->text(0)); });
    if (!pantalla)
        return;
    if (pantalla->isEmpty())
        aviso(u"Debe Tener seleccionado un Item"_s);
    else
        abrirEditor(*pantalla);
}

void Contribuy::borrarAgente() {
    const ResultadoBorrado result = borrarAgenteSeleccionado(ctx_.messages, ctx_.db(), hayAgentes(),
                                                             agenteSeleccionado(), ctx_.catalogue);
    if (result != ResultadoBorrado::Borrado)
        return;
    refrescarAgentes(false);
    if (!hayAgentes())
        aplicarTildes(emptyTicks(ctx_.catalogue));
    else
        REFRESCOTILDES();
    DBGrid1_->viewport()->update();
}

void Contribuy::borrarItem() {
    QTreeWidgetItem *node = T1_->currentItem();
    const ResultadoBorrado result =
        borrarItemSeleccionado(ctx_.messages, ctx_.db(), hayAgentes(), agenteSeleccionado(),
                               node ? node->text(0) : QString(), ctx_.catalogue);
    if (result == ResultadoBorrado::Borrado) {
        refrescarAgentes(true);
        REFRESCOTILDES();
    }
}

void Contribuy::VERIFICOCARGA(const QString &modo) {
    conta_ = 0;
    bannerText_->show();
    timer1_->start();
    ok_ = 0;

    if (!hayAgentes()) {
        aviso(textoBorrado::SinAgentes);
        return;
    }
    const QString agent = agenteSeleccionado();
    const FailureReport report = errorReporter(ctx_.messages);
    std::optional<Readiness> leido =
        attemptValue(report, [&] { return checkReadiness(ctx_.db(), agent, ctx_.catalogue); });
    if (!leido)
        return;
    const Readiness &readiness = *leido;
    ok_ = readiness.completeSections;
    if (!readiness.ready || !readiness.declaration) {
        aviso(readinessRefusalText(modo));
        REFRESCOTILDES();
        return;
    }
    // A complete declaration the products cannot carry: neither is started.
    if (const std::optional<Message> rechazo = reviewDeclaration(*readiness.declaration)) {
        ctx_.messages.inform(*rechazo);
        return;
    }

    if (modo == ModoProcesoValor::ArmoDkt) {
        if (ctx_.generarDiskette)
            attempt(report, [&] { ctx_.generarDiskette(*readiness.declaration); });
        return;
    }
    // Print (or its preview or PDF): what the form has no room for is said
    // once, before anything starts; the file carries it all.
    if (const std::optional<Message> aviso = printOverflowNotice(*readiness.declaration))
        ctx_.messages.inform(*aviso);
    // Print: the grid returns to the same agent afterwards.
    if (ctx_.avisoDeImpresion) {
        banner_->show();
        banner_->raise();
        banner_->repaint();
    }
    if (ctx_.imprimirDeclaracion)
        attempt(report, [&] { ctx_.imprimirDeclaracion(*readiness.declaration); });
    attempt(report, [&] {
        const int row = model_->rowOfAgent(agent);
        if (row >= 0 && row != filaActual())
            irAFila(row);
    });
}

void Contribuy::Timer1_Timer() {
    ++conta_;
    bannerText_->setHidden(!bannerText_->isHidden());
    bannerText_->update();
    banner_->update();
    if (conta_ > 20) {
        timer1_->stop();
        banner_->hide();
    }
}

void Contribuy::ubicarBanner() {
    const QRect grid = DBGrid1_->geometry();
    banner_->move(grid.center().x() - banner_->width() / 2, grid.top() + 40);
}

void Contribuy::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    ubicarBanner();
}

} // namespace reten
