#include "declaration/SectionCatalogue.h"
#include "screens/ProductEditors.h"
#include "shell/Readiness.h"
#include "shell/Ticks.h"
#include "shell/widgets/IconosMDI.h"
#include "store/AgentRepository.h"
#include "store/Declaration.h"
#include "support/Fixtures.h"
#include "support/MainWindowHost.h"
#include "support/ScreenHarness.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace reten;
using namespace reten::test;

namespace {

const QString agent = u"011116"_s;

// A section the product does not have, over a column of contri the test adds
// to its own database: what a developer adding a section writes.
const QString extraColumn = u"actividad_principal"_s;
const QString extraCaption = u"Actividad Principal"_s;
const QString extraScreen = u"ActividadPrincipal"_s;

SectionCatalogue withExtraSection() {
    SectionCatalogue::Parts parts = productCatalogue().parts();
    parts.sections.append({
        .caption = extraCaption,
        .emptyPicture = 16,
        .screen = extraScreen,
        .toolButton = ToolButton{.toolTip = extraCaption, .icon = u"barra05"_s},
        .columns = {extraColumn},
        .tick = SectionRule::present(extraColumn),
        .ready = SectionRule::filled(extraColumn),
    });
    return SectionCatalogue(parts);
}

// The extra section's editor: one text field and an accept button.
class MainActivity : public SectionEditor {
  public:
    MainActivity(const EditorServices &services, const QString &agentNumber)
        : SectionEditor(services, agentNumber) {
        setObjectName(extraScreen);
        auto *text = new QLineEdit(this);
        text->setObjectName(u"Text1_0"_s);
        auto *accept = new QPushButton(u"Aceptar"_s, this);
        accept->setObjectName(u"Command1_0"_s);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(accept);
        text->setText(AgentRepository(db()).loadColumns(agentNumber, {extraColumn})->text(0));
        connect(accept, &QPushButton::clicked, this, [this, text] {
            db().execute(u"UPDATE contri SET [actividad_principal] = ?1 WHERE [nro_agente] = ?2"_s,
                         {text->text(), this->agentNumber()});
            emit agentSaved(this->agentNumber());
            closeEditor();
        });
    }
    static SectionEditor *create(const EditorServices &services, const QString &agentNumber) {
        return new MainActivity(services, agentNumber);
    }
};

} // namespace

// The section catalogue as the one source of the sections: every screen it
// names has an editor, a screen nobody registered is reported, and a section
// added to a catalogue reaches the tree, the tool bar, the ticks, the
// readiness check, deletion and the editors with no other change.
class TstSections : public QObject, public MainWindowHost {
    Q_OBJECT

    SectionEditor *editor() { return window->findChild<SectionEditor *>(); }
    QTreeWidget *tree() { return find<QTreeWidget>(browser, "T1"); }
    const SectionNode *node(const QString &text) { return ctx->catalogue.nodeByText(text); }
    QTreeWidgetItem *item(const QString &text) { return browser->node(node(text)->position); }
    int picture(const QString &text) { return browser->nodePicture(node(text)->position); }
    void openFromTree(const QString &text) {
        doubleClickItem(tree(), tree()->indexFromItem(item(text)));
        settle();
    }
    QAction *toolButton(int number) {
        return find<QAction>(window.get(), u"Toolbar1_"_s + QString::number(number));
    }
    bool startWith(const SectionCatalogue &catalogue,
                   const std::function<void(EditorRegistry &)> &editors,
                   const std::function<void(Database &)> &fill) {
        if (!start(
                [&](AppContext &c) {
                    c.catalogue = catalogue;
                    registerProductEditors(c.editors);
                    editors(c.editors);
                },
                {1100, 750}, fill))
            return false;
        browser->showAgent(agent);
        return true;
    }

  private slots:
    void cleanup() { stop(); }

    void everyScreenOfTheProductHasItsEditorAndIcons() {
        EditorRegistry editors;
        registerProductEditors(editors);
        QStringList screens = productCatalogue().screens();
        screens.sort();
        QCOMPARE(editors.keys(), screens);
        for (const ToolBarEntry &entry : productCatalogue().toolBar())
            QVERIFY2(!toolBarIcon(entry.button.icon).isNull(), qPrintable(entry.button.icon));
    }

    // A section whose screen is not registered says so when it is opened,
    // from the tree and from the tool bar alike.
    void unregisteredScreenIsReported_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("tree") << u"tree"_s;
        QTest::newRow("toolbar") << u"toolbar"_s;
    }
    void unregisteredScreenIsReported() {
        QFETCH(QString, how);
        QVERIFY(startWith(
            productCatalogue(), [](EditorRegistry &editors) { editors.remove(u"firmante"_s); },
            [](Database &db) { insertCompleteAgent(db, agent); }));
        if (how == u"tree"_s)
            openFromTree(sectionCaption::Firmante);
        else
            toolButton(9)->trigger();
        settle();
        EXPECT_MESSAGE(messages, u"La pantalla firmante no está registrada"_s, u"ATENCION"_s,
                       MessageIcon::Critical);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(!editor());
    }

    // The steps of "Agregar una pantalla de carga" in docs/architecture.md,
    // with nothing of the product changed: a catalogue with one more section
    // and its editor registered.
    void addedSectionReachesEveryPart() {
        const SectionCatalogue catalogue = withExtraSection();
        QVERIFY(startWith(
            catalogue,
            [](EditorRegistry &editors) { editors.insert(extraScreen, &MainActivity::create); },
            [](Database &db) {
                db.execute(u"ALTER TABLE contri ADD COLUMN [actividad_principal] TEXT"_s);
                insertCompleteAgent(db, agent);
            }));

        // The tree: a thirteenth node under the root, showing its own picture.
        QCOMPARE(tree()->topLevelItem(0)->childCount(), 8);
        QCOMPARE(node(extraCaption)->position, 13);
        QCOMPARE(item(extraCaption)->parent(), tree()->topLevelItem(0));
        QCOMPARE(picture(extraCaption), 16);
        QCOMPARE(picture(sectionCaption::Firmante), int(treePicture::Tick));

        // The tool bar: its button before the separator and the exit button.
        const QList<QAction *> actions = window->findChild<QToolBar *>()->actions();
        QCOMPARE(actions.size(), 12);
        QCOMPARE(actions[9], toolButton(10));
        QCOMPARE(toolButton(10)->toolTip(), extraCaption);
        QVERIFY(actions[10]->isSeparator());
        QCOMPARE(toolButton(11)->toolTip(), u"Salir del Sistema"_s);

        // Readiness counts nine sections: the product's complete agent is not
        // ready until the new one is filled.
        Database &db = ctx->db();
        QVERIFY(checkReadiness(db, agent).ready);
        Readiness before = checkReadiness(db, agent, catalogue);
        QCOMPARE(before.completeSections, 8);
        QVERIFY(!before.ready);
        QVERIFY(!agentReady(db, agent, catalogue));
        QVERIFY(!computeTicks(db, agent, catalogue).ticked(13));

        // The editor opens from its node and from its button, and its data
        // tick the node.
        toolButton(10)->trigger();
        settle();
        QVERIFY(editor());
        QCOMPARE(editor()->objectName(), extraScreen);
        editor()->closeEditor();
        settle();
        openFromTree(extraCaption);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(editor());
        QCOMPARE(editor()->agentNumber(), agent);
        type(find<QLineEdit>(editor(), "Text1_0"), u"COMERCIO MAYORISTA"_s);
        click(find<QPushButton>(editor(), "Command1_0"));
        settle();
        QVERIFY(!editor());
        QCOMPARE(picture(extraCaption), int(treePicture::Tick));

        const Readiness after = checkReadiness(db, agent, catalogue);
        QCOMPARE(after.completeSections, 9);
        QVERIFY(after.ready);
        QCOMPARE(after.declaration->otherColumns.value(extraColumn).toString(),
                 u"COMERCIO MAYORISTA"_s);
        QVERIFY(agentReady(db, agent, catalogue));
        bool listedReady = false;
        forEachAgentReadiness(
            db, {}, [&](const Record &, bool ready) { listedReady = ready; }, catalogue);
        QVERIFY(listedReady);

        // Deleting the item empties its column and its node.
        tree()->setCurrentItem(item(extraCaption));
        messages.answerNext(MessageAnswer::Yes);
        click(find<QPushButton>(browser, "Command1_3"));
        settle();
        EXPECT_QUESTION(messages, u"Está seguro de borrar ?"_s, u"Atención"_s,
                        MessageIcon::Exclamation);
        EXPECT_NO_MESSAGE(messages);
        QVERIFY(AgentRepository(db).loadColumns(agent, {extraColumn})->value(0).isNull());
        QCOMPARE(picture(extraCaption), 16);
        QVERIFY(!checkReadiness(db, agent, catalogue).ready);
    }
};

QTEST_MAIN(TstSections)
#include "tst_sections.moc"
