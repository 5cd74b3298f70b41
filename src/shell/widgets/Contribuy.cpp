/*
 * Shows the agents in a grid beside the tree of declaration sections, with a search box and a row
 * of command buttons. The grid's current row is the shared state: ticks, editors, deletion and
 * printing all work on the agent it shows, and a row change recomputes the ticks. While code moves
 * the row itself, `refreshing_` mutes that reaction and the ticks are recomputed once afterwards.
 * Editors are requested by signal, and their results come back through showAgent() and
 * editorsClosed(). Database work mostly runs inside attempt(), with a reporter that shows the
 * failure or drops it.
 */
#include "Contribuy.h"

#include "ImageList.h"
#include "declaration/DeclarationCheck.h"
#include "platform/ErrorReport.h"
#include "platform/Settings.h"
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

const QString Title = u"Atención"_s;

// Failures of some of the browser's actions end them without a message.
const FailureReport noMessage = [](const Error &) {};

// One way of searching: the texts shown for it and the criterion handed to the model.
struct Option {
    QString caption;
    QString criterion; // what abuscar holds: the field searched
    QString label;
    AgentGridModel::Criterion kind;
};

// The index of a row is also the id of its radio button, and optionChosen() uses that id to come
// back here, so the two stay in step by order.
const QVector<Option> &options() {
    static const QVector<Option> list = {
        {u"Nº Agente"_s, u"nro_agente"_s, u"Buscar por Nº de Agente"_s,
         AgentGridModel::Criterion::NroAgente},
        {u"Razón Social o Apellido y Nombre"_s, u"razon_social"_s, u"Buscar por Raz.Soc./Nombre"_s,
         AgentGridModel::Criterion::RazonSocial},
        {u"Nº Cuit"_s, u"cuit"_s, u"Buscar por Nº de CUIT"_s, AgentGridModel::Criterion::Cuit},
    };
    return list;
}

// The index is the command number: buildUi() makes one button per entry, and commandAction()
// switches on the same number. Inserting an entry means renumbering the cases there.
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
    // The tree comes before the ticks because setPicture() finds its items in `nodes_`, which is
    // filled here.
    ArmarArbol();
    applyTicks(emptyTicks(ctx_.catalogue));
    label1_->setText(u"Buscar por Nro de Agente"_s);
    option1_[0]->setChecked(true);
    // Sets the criterion that search() requires, so typing works before the user has touched a
    // radio button.
    optionChosen(0);

    // The first row becomes current and its ticks are shown (once: the
    // row change itself leaves them to this call).
    {
        const QScopedValueRollback quiet(refreshing_, true);
        goToRow(0);
    }
    // With an empty table the pictures from emptyTicks() above stay as they are.
    if (hasAgents())
        REFRESCOTILDES();
}

Contribuy::~Contribuy() = default;

// Reads the grid again because an editor may have changed the rows, and keeps the agent the user
// was on. The muted row change is made up for by the explicit tick refresh.
void Contribuy::editorsClosed() {
    attempt(errorReporter(ctx_.messages), [this] { refreshAgents(true); });
    REFRESCOTILDES();
}

void Contribuy::buildUi() {
    title_ = new QLabel(u"Agentes de Retención/Percepción"_s, this);
    title_->setObjectName(u"Label2"_s);
    title_->setAlignment(Qt::AlignCenter);
    title_->setAutoFillBackground(true);
    title_->setStyleSheet(
        u"QLabel { background: #1f3c78; color: white; font-weight: bold; font-size: 15pt;"
        " padding: 6px; }"_s);

    T1_ = new QTreeWidget(this);
    T1_->setObjectName(u"T1"_s);
    T1_->setHeaderHidden(true);
    T1_->setColumnCount(1);
    // Qt emits itemEntered only with mouse tracking on, and the hover selection below depends on
    // it.
    T1_->setMouseTracking(true);
    T1_->setIconSize(QSize(20, 20));
    T1_->setMinimumWidth(240);
    T1_->setMaximumWidth(300);
    T1_->installEventFilter(this);
    // Pointing at a node makes it the current one. Modify and delete item read the tree's current
    // item, so they act on the last node the pointer entered or the user picked.
    connect(T1_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        T1_->setCurrentItem(item);
        currentNode_ = item;
    });
    connect(T1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *) { currentNode_ = T1_->currentItem(); });
    connect(T1_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *) {
        // A failure during the double-click ends the action without a message.
        attempt(noMessage, [this] { openFromTree(currentNode_); });
    });
    connect(T1_, &QTreeWidget::itemExpanded, this, &Contribuy::nodeExpanded);
    connect(T1_, &QTreeWidget::itemCollapsed, this, &Contribuy::nodeCollapsed);

    model_ = new AgentGridModel(ctx_.db(), this);
    model_->setObjectName(u"Data1"_s);
    // Reported after the paint that met it, never from inside the view.
    connect(
        model_, &AgentGridModel::readFailed, this,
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
    showColumns(browserColumns());
    // The header's menu shows or hides any field; the choice is kept.
    DBGrid1_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1_->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                QMenu menu(this);
                menu.setObjectName(u"menuColumnas"_s);
                fillColumnsMenu(menu);
                menu.exec(DBGrid1_->horizontalHeader()->mapToGlobal(pos));
            });
    // The selection model exists once setModel() has run, and another setModel() would replace it
    // and lose this connection.
    connect(DBGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChanged(current.row()); });

    frame1_ = new QGroupBox(u"Búsqueda"_s, this);
    frame1_->setObjectName(u"Frame1"_s);
    options_ = new QButtonGroup(this);
    auto *optionsLayout = new QHBoxLayout;
    for (int i = 0; i < options().size(); ++i) {
        auto *option = new QRadioButton(options()[i].caption, frame1_);
        option->setObjectName(u"Option1_"_s + QString::number(i));
        options_->addButton(option, i);
        optionsLayout->addWidget(option);
        option1_.append(option);
    }
    optionsLayout->addStretch();
    // The signal comes twice per change, for the button going off and for the one going on; the
    // second alone carries the new criterion.
    connect(options_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optionChosen(id);
    });
    label1_ = new QLabel(u"&Buscar por..."_s, frame1_);
    label1_->setObjectName(u"Label1"_s);
    text1_ = new QLineEdit(frame1_);
    text1_->setObjectName(u"Text1"_s);
    text1_->setMaxLength(50);
    label1_->setBuddy(text1_);
    // Alt+B reaches the search box whatever the criterion: the label's
    // caption changes with it and only the first one marks the key.
    auto *goToSearch = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
    goToSearch->setObjectName(u"AtajoBuscar"_s);
    goToSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(goToSearch, &QShortcut::activated, this, [this] {
        text1_->setFocus(Qt::ShortcutFocusReason);
        text1_->selectAll();
    });
    // Searches on each change of the text, so the grid follows the typing without a search button.
    connect(text1_, &QLineEdit::textChanged, this, &Contribuy::search);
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
        button->setIcon(buttonImage(i));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(56, 48);
        connect(button, &QPushButton::clicked, this, [this, i] { command(i); });
        buttons->addWidget(button);
        command1_.append(button);
    }
    buttons->addStretch();

    // The banner belongs to no layout: it floats over the grid, and placeBanner() gives it its
    // position.
    banner_ = new QFrame(this);
    banner_->setObjectName(u"Picture1"_s);
    banner_->setAutoFillBackground(true);
    banner_->setStyleSheet(
        u"QFrame#Picture1 { background: #c81e1e; border: 2px solid #5a0000; }"_s);
    QFont bannerFont(u"Tahoma"_s);
    bannerFont.setPointSizeF(11.25);
    bannerFont.setBold(true);
    // Two labels with the same words make a drop shadow: this one lies 2 pixels lower and to the
    // right, and being created first it stays beneath the white one.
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
    // Half a second per blink; Timer1_Timer() counts the ticks and ends the run.
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, &Contribuy::Timer1_Timer);

    auto *right = new QVBoxLayout;
    right->addWidget(DBGrid1_, 1);
    right->addWidget(frame1_);
    auto *middle = new QHBoxLayout;
    middle->addWidget(T1_);
    middle->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
}

// Shows exactly the named fields. Unknown and repeated names are skipped, and if none remains the
// number, name and CUIT columns are shown instead. Works because a field's place in contriFields()
// is its column in the model.
void Contribuy::showColumns(const QStringList &columnNames) {
    namespace c = schema::contri;
    const QStringList fields = schema::contriFields();
    QList<int> visible;
    for (const QString &columnName : columnNames) {
        const int column = int(fields.indexOf(columnName));
        if (column >= 0 && !visible.contains(column))
            visible << column;
    }
    if (visible.isEmpty())
        visible = {c::nro_agente, c::razon_social, c::cuit};
    QHeaderView *header = DBGrid1_->horizontalHeader();
    for (int column = 0; column < c::FieldCount; ++column)
        DBGrid1_->setColumnHidden(column, !visible.contains(column));
    // Each column as wide as its caption and its widest usual value; the
    // name takes what is left.
    const QFontMetrics metrics(DBGrid1_->font());
    const QFontMetrics headerMetrics(header->font());
    // The wider of caption and sample plus 24 pixels of margin: a caption of 60 and a sample of 80
    // give 104.
    const auto widthFor = [&](int column, const QString &sample) {
        const QString caption = model_->headerData(column, Qt::Horizontal).toString();
        return std::max(headerMetrics.horizontalAdvance(caption),
                        metrics.horizontalAdvance(sample)) +
               24;
    };
    DBGrid1_->setColumnWidth(c::nro_agente, widthFor(c::nro_agente, u"00000-0"_s));
    DBGrid1_->setColumnWidth(c::cuit, widthFor(c::cuit, u"30-12345678-9"_s));
    for (int column = 0; column < c::FieldCount; ++column) {
        if (column != c::nro_agente && column != c::cuit && column != c::razon_social)
            DBGrid1_->setColumnWidth(column, widthFor(column, QString(12, u'M')));
    }
    DBGrid1_->setColumnWidth(c::razon_social, widthFor(c::razon_social, QString(30, u'M')));
    // Off so that the spare width goes to the name column, set to stretch on the next line, and
    // not to whichever column is last.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(c::razon_social, QHeaderView::Stretch);
}

// Changes one column and saves the resulting choice at once. A column number outside the schema is
// ignored.
void Contribuy::showColumn(int column, bool visible) {
    if (column < 0 || column >= schema::contri::FieldCount)
        return;
    if (!visible && visibleColumns().size() <= 1)
        return; // the grid always shows something
    DBGrid1_->setColumnHidden(column, !visible);
    saveBrowserColumns(visibleColumns());
}

// Names come in schema order, whatever order they were shown in.
QStringList Contribuy::visibleColumns() const {
    QStringList columnNames;
    for (int column = 0; column < schema::contri::FieldCount; ++column) {
        if (!DBGrid1_->isColumnHidden(column))
            columnNames << schema::contriFields().at(column);
    }
    return columnNames;
}

void Contribuy::fillColumnsMenu(QMenu &menu) {
    for (int column = 0; column < schema::contri::FieldCount; ++column) {
        QAction *action = menu.addAction(model_->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!DBGrid1_->isColumnHidden(column));
        // Connected after setChecked(), so filling the menu does not itself call showColumn() and
        // save the choice again.
        connect(action, &QAction::toggled, this,
                [this, column](bool checked) { showColumn(column, checked); });
    }
}

void Contribuy::ArmarArbol() {
    // With signals blocked, opening a group here does not reach nodeExpanded(). Its expanded
    // picture stays 0, and it keeps its built picture until the user opens or closes it.
    const QSignalBlocker blocker(T1_);
    T1_->clear();
    // clear() has deleted the items, so the list and `currentNode_` must drop their pointers to
    // them as well.
    nodes_.clear();
    currentNode_ = nullptr;
    for (const SectionNode &node : ctx_.catalogue.nodes()) {
        // A parent is looked up at its position minus one, so the catalogue must list it before
        // its children and number its nodes from 1 without gaps.
        QTreeWidgetItem *item = node.parent == 0 ? new QTreeWidgetItem(T1_)
                                                 : new QTreeWidgetItem(nodes_[node.parent - 1]);
        item->setText(0, node.text);
        item->setData(0, KeyRole, sectionKey(node.position));
        item->setData(0, ImageRole, node.builtPicture);
        item->setData(0, ExpandedImageRole, 0);
        nodes_.append(item);
        showPicture(item);
        // The last section of a group that opens is made visible, which opens it.
        const SectionGroup *group =
            node.section ? ctx_.catalogue.groupByCaption(node.section->group) : nullptr;
        const SectionNode *next = ctx_.catalogue.node(node.position + 1);
        // A node is the last of its group when the next one has another parent or there is none.
        // If nodes 4 and 5 have parent 3 and node 6 has parent 1, node 5 passes. Its ancestors are
        // then opened up to the root.
        if (group && group->openAtStart && (!next || next->parent != node.parent)) {
            for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
                p->setExpanded(true);
        }
    }
    for (QTreeWidgetItem *item : nodes_)
        showPicture(item);
}

// An open item shows its expanded picture if it has one, 0 meaning none; otherwise it shows its
// ordinary picture. The result is also stored, since an icon cannot be turned back into its number
// for nodePicture().
void Contribuy::showPicture(QTreeWidgetItem *item) {
    const int expanded = item->data(0, ExpandedImageRole).toInt();
    const int shown =
        item->isExpanded() && expanded != 0 ? expanded : item->data(0, ImageRole).toInt();
    item->setData(0, ShownImageRole, shown);
    item->setIcon(0, listImage(shown));
}

// Replaces the ordinary picture. An open node with an expanded picture goes on showing that one
// until it closes. A position without a node is ignored.
void Contribuy::setPicture(int position, int picture) {
    if (QTreeWidgetItem *item = node(position)) {
        item->setData(0, ImageRole, picture);
        showPicture(item);
    }
}

// Touches just the nodes listed in `ticks`; the others, such as groups left out of it, keep their
// picture.
void Contribuy::applyTicks(const Ticks &ticks) {
    for (auto it = ticks.byNode.cbegin(); it != ticks.byNode.cend(); ++it)
        setPicture(it.key(), ticks.picture(it.key()));
    T1_->viewport()->update();
}

// The root gets no expanded picture and so looks the same open or closed.
void Contribuy::nodeExpanded(QTreeWidgetItem *item) {
    if (item != node(1))
        item->setData(0, ExpandedImageRole, treePicture::Expanded);
    showPicture(item);
}

// Overwrites the group's ordinary picture, so the one given when the tree was built does not come
// back after the first collapse.
void Contribuy::nodeCollapsed(QTreeWidgetItem *item) {
    if (ctx_.catalogue.groupByCaption(item->text(0)))
        item->setData(0, ImageRole, treePicture::Collapsed);
    showPicture(item);
}

// The picture now on screen, or 0 when there is no such node.
int Contribuy::nodePicture(int position) const {
    QTreeWidgetItem *item = node(position);
    return item ? item->data(0, ShownImageRole).toInt() : 0;
}

QTreeWidgetItem *Contribuy::node(int position) const {
    return position >= 1 && position <= nodes_.size() ? nodes_[position - 1] : nullptr;
}

// Returns -1 when the grid has no current cell, as with an empty table.
int Contribuy::currentRow() const {
    const QModelIndex current = DBGrid1_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Keeps the current column, or takes column 0 when there is none yet. Unless `refreshing_` is set,
// the move reaches rowChanged() and recomputes the ticks. A row outside the model is ignored.
void Contribuy::goToRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const int column = std::max(DBGrid1_->currentIndex().column(), 0);
    const QModelIndex index = model_->index(row, column);
    DBGrid1_->setCurrentIndex(index);
    DBGrid1_->scrollTo(index);
}

// The number as the grid displays it; selectedAgent() gives the stored value, which is the one
// passed to editors and deletion.
QString Contribuy::column0Text() const {
    const int row = currentRow();
    return row < 0 ? QString() : model_->displayText(row, schema::contri::nro_agente);
}

QString Contribuy::selectedAgent() const {
    const int row = currentRow();
    if (row < 0)
        return {};
    const QVariant number = model_->value(row, schema::contri::nro_agente);
    return number.isNull() ? QString() : number.toString();
}

bool Contribuy::hasAgents() const { return model_->rowCount() > 0; }

bool Contribuy::hasNorma() const {
    const int row = currentRow();
    if (row < 0)
        return false;
    const QVariant norma = model_->value(row, schema::contri::norma);
    return norma.isValid() && !norma.isNull();
}

// Asks the database for the type by agent number instead of taking it from the grid's row, so it
// can fail like any other query.
QString Contribuy::selectedTipoCont() const {
    return AgentRepository(ctx_.db()).agentType(selectedAgent());
}

// Empty when the caption names no section, as for a group. The type is queried after the section
// is found, so a group costs no database access.
QString Contribuy::sectionScreen(const QString &nodeText) const {
    const Section *section = ctx_.catalogue.sectionByCaption(nodeText);
    return section ? section->screenFor(selectedTipoCont()) : QString();
}

// Reads the rows again and sets the current one: the same agent if `keepAgent` is set and it is
// still there, otherwise the first. An empty table leaves no row to select.
void Contribuy::refreshAgents(bool keepAgent) {
    // Taken before the refresh, because afterwards the current row may be gone or belong to
    // another agent.
    const QString agent = keepAgent ? selectedAgent() : QString();
    const int column = std::max(DBGrid1_->currentIndex().column(), 0);
    // The caller recomputes the ticks once the grid is back on its row.
    const QScopedValueRollback quiet(refreshing_, true);
    model_->refresh();
    int row = agent.isEmpty() ? 0 : model_->rowOfAgent(agent);
    if (row < 0)
        row = 0;
    if (row < model_->rowCount()) {
        DBGrid1_->setCurrentIndex(model_->index(row, column));
        DBGrid1_->scrollTo(model_->index(row, column));
    }
}

// Called after a save. The refresh goes to the first row, then the saved agent is sought, since a
// new or renumbered one may be on any row. If it is not found, the first row stays current.
void Contribuy::showAgent(const QString &agentNumber) {
    attempt(errorReporter(ctx_.messages), [&] {
        refreshAgents(false);
        const int row = model_->rowOfAgent(agentNumber);
        if (row >= 0) {
            // Mutes the row change so that the ticks are computed once, by the call below.
            const QScopedValueRollback quiet(refreshing_, true);
            goToRow(row);
        }
        REFRESCOTILDES();
    });
}

// Recomputes the ticks from the database for the current agent. With no agents it just repaints
// and leaves the old pictures, so a caller that has emptied the table applies emptyTicks() itself,
// as deleteAgent() does.
void Contribuy::REFRESCOTILDES() {
    if (hasAgents()) {
        // The grid text is a display form and has to be turned back into the stored number before
        // the lookup.
        const QString agent = AgentGridModel::agentNumberFromGridText(column0Text());
        attempt(errorReporter(ctx_.messages),
                [&] { applyTicks(computeTicks(ctx_.db(), agent, ctx_.catalogue)); });
    }
    T1_->viewport()->update();
}

// Reacts to moves by the user and by search(). It skips moves muted by `refreshing_`, the -1 that
// comes when no row is current, and a row without an agent number.
void Contribuy::rowChanged(int row) {
    if (refreshing_ || row < 0 || model_->displayText(row, schema::contri::nro_agente).isEmpty())
        return;
    REFRESCOTILDES();
}

// `option` must be a valid index of options(); the callers pass 0 or a radio button's id.
void Contribuy::optionChosen(int option) {
    const Option &chosen = options()[option];
    abuscar_ = chosen.criterion;
    criterion_ = chosen.kind;
    label1_->setText(chosen.label);
}

// Moves to the first row that matches the text without its surrounding blanks. When nothing
// matches, the row stays where it was.
void Contribuy::search(const QString &typed) {
    if (abuscar_.isEmpty()) {
        notice(u"Seleccione el criterio por el que desea buscar"_s);
        return;
    }
    attempt(errorReporter(ctx_.messages), [&] {
        const int row = model_->findFirst(criterion_, typed.trimmed());
        if (row >= 0)
            goToRow(row);
    });
}

void Contribuy::notice(const QString &text) {
    ctx_.messages.inform(text, Title, MessageIcon::Exclamation);
}

// Makes Enter, on the main keys or the keypad, open the current section as a double-click does,
// except that failures are reported here. Returning true keeps the key from the tree's own
// handling.
bool Contribuy::eventFilter(QObject *watched, QEvent *event) {
    if (watched == T1_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            currentNode_ = T1_->currentItem();
            attempt(errorReporter(ctx_.messages), [this] { openFromTree(currentNode_); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Contribuy::openFromTree(QTreeWidgetItem *node) {
    if (!node)
        return;
    if (column0Text().isEmpty()) {
        notice(u"No Hay Agentes Ingresados, Debe Agregar uno"_s);
        // Puts the focus on the add button, the step the notice asks for.
        command1_[0]->setFocus();
        return;
    }
    openSectionEditor(node->text(0));
}

// A node without a screen does nothing and says nothing here, so double-clicking a group just
// opens or closes it; modify() shows a notice in the same case.
void Contribuy::openSectionEditor(const QString &nodeText) {
    const QString screen = sectionScreen(nodeText);
    if (!screen.isEmpty())
        openEditorNamed(screen);
}

void Contribuy::openEditorNamed(const QString &screen) {
    emit screenRequested(screen, selectedAgent());
}

// The empty agent number tells the receiver that there is no existing agent to load.
void Contribuy::addAgent() { emit screenRequested(ctx_.catalogue.newAgentScreen(), QString()); }

void Contribuy::command(int index) {
    // Any other failure of a button ends the action without a message.
    attempt(noMessage, [&] { commandAction(index); });
}

void Contribuy::commandAction(int index) {
    switch (index) {
    case 0:
        addAgent();
        break;
    case 1:
        modify();
        break;
    case 2:
        deleteAgent();
        break;
    case 3:
        deleteItem();
        break;
    case 4:
        // Sent before the window closes, so listeners learn that the user chose to leave while it
        // is still open.
        emit exitRequested();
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

// Opens the editor of the tree's current node. An unset result means the lookup failed and ends
// quietly; an empty one means the node has no screen, which the user is told.
void Contribuy::modify() {
    if (!hasAgents()) {
        notice(deletionText::NoAgents);
        return;
    }
    QTreeWidgetItem *node = T1_->currentItem();
    if (!node) {
        notice(deletionText::NoItem);
        return;
    }
    // Any other failure ends the action without a message.
    const std::optional<QString> screen =
        attemptValue(noMessage, [&] { return sectionScreen(node->text(0)); });
    if (!screen)
        return;
    if (screen->isEmpty())
        notice(u"Debe Tener seleccionado un Item"_s);
    else
        openEditorNamed(*screen);
}

void Contribuy::deleteAgent() {
    const DeletionOutcome result =
        deleteSelectedAgent(ctx_.messages, ctx_.db(), hasAgents(), selectedAgent(), ctx_.catalogue);
    // Any other outcome has left the agent in place, so the grid and the ticks need no refresh.
    if (result != DeletionOutcome::Deleted)
        return;
    // The deleted agent cannot be kept current, so the grid goes to its first row; with none left
    // the tree shows the empty pictures.
    refreshAgents(false);
    if (!hasAgents())
        applyTicks(emptyTicks(ctx_.catalogue));
    else
        REFRESCOTILDES();
    DBGrid1_->viewport()->update();
}

void Contribuy::deleteItem() {
    QTreeWidgetItem *node = T1_->currentItem();
    const DeletionOutcome result =
        deleteSelectedItem(ctx_.messages, ctx_.db(), hasAgents(), selectedAgent(),
                           node ? node->text(0) : QString(), ctx_.catalogue);
    if (result == DeletionOutcome::Deleted) {
        // The agent still exists after losing one section, so its row is kept and its ticks are
        // recomputed.
        refreshAgents(true);
        REFRESCOTILDES();
    }
}

// Runs the checks in order and stops at the first that fails: there are agents, the declaration is
// ready, and reviewDeclaration() has no objection. Then it writes the diskette for ArmoDkt and
// prints for any other mode.
void Contribuy::VERIFICOCARGA(const QString &mode) {
    // Restarts the blink count on each call, even one that is refused below. The timer then runs
    // unseen, since the banner itself is not shown until printing begins, and stops by itself.
    conta_ = 0;
    bannerText_->show();
    timer1_->start();
    ok_ = 0;

    if (!hasAgents()) {
        notice(deletionText::NoAgents);
        return;
    }
    // Remembered now because the grid may stand on another row once printing is over.
    const QString agent = selectedAgent();
    const FailureReport report = errorReporter(ctx_.messages);
    std::optional<Readiness> read =
        attemptValue(report, [&] { return checkReadiness(ctx_.db(), agent, ctx_.catalogue); });
    // The reading failed and has already been reported, so there is nothing to judge.
    if (!read)
        return;
    const Readiness &readiness = *read;
    ok_ = readiness.completeSections;
    if (!readiness.ready || !readiness.declaration) {
        notice(readinessRefusalText(mode));
        // Brings the tree up to date with the stored data, so the user can see which sections lack
        // some.
        REFRESCOTILDES();
        return;
    }
    // A complete declaration the products cannot carry: neither is started.
    if (const std::optional<Message> refusal = reviewDeclaration(*readiness.declaration)) {
        ctx_.messages.inform(*refusal);
        return;
    }

    if (mode == ModoProcesoValor::ArmoDkt) {
        if (ctx_.writeDiskette)
            attempt(report, [&] { ctx_.writeDiskette(*readiness.declaration); });
        return;
    }
    // Print: the grid returns to the same agent afterwards.
    if (ctx_.printingBanner) {
        banner_->show();
        banner_->raise();
        // Paints at once. An ordinary update would wait for the event loop, which does not run
        // while printing holds it.
        banner_->repaint();
    }
    if (ctx_.printDeclaration)
        attempt(report, [&] { ctx_.printDeclaration(*readiness.declaration); });
    attempt(report, [&] {
        const int row = model_->rowOfAgent(agent);
        // Moves just when the row has changed, because a move recomputes the ticks through
        // rowChanged().
        if (row >= 0 && row != currentRow())
            goToRow(row);
    });
}

// Blinks the white text and ends the run on the 21st tick, when `conta_` first exceeds 20: about
// 10.5 seconds at 500 ms.
void Contribuy::Timer1_Timer() {
    ++conta_;
    // Tests isHidden(), the label's own state; isVisible() would also be false whenever the banner
    // around it is hidden.
    bannerText_->setHidden(!bannerText_->isHidden());
    bannerText_->update();
    banner_->update();
    if (conta_ > 20) {
        timer1_->stop();
        banner_->hide();
    }
}

// Centres the banner across the grid, 40 pixels below its top. A grid at x 300 and 600 wide has
// its centre at 599, so the banner, 360 wide, starts at 419. Both share the same parent, so the
// coordinates need no conversion.
void Contribuy::placeBanner() {
    const QRect grid = DBGrid1_->geometry();
    banner_->move(grid.center().x() - banner_->width() / 2, grid.top() + 40);
}

void Contribuy::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Without this the banner would keep its old place when the grid changes size.
    placeBanner();
}

} // namespace reten
