/*
 * Joins the agent browser to the main window in both directions, through two callbacks and a set
 * of signal connections.
 */
#include "AgentFlow.h"

#include "Contribuy.h"
#include "MDIForm1.h"

#include <QTreeWidgetItem>

namespace reten {

void connectBrowser(MDIForm1 &window, Contribuy *browser) {
    // Both callbacks keep the bare `browser` pointer, so the browser must exist whenever the
    // window calls them. Qt drops the signal connections below by itself when either end is
    // destroyed.
    window.readinessCheck = [browser](const QString &mode) { browser->VERIFICOCARGA(mode); };
    window.selectedAgent = [browser] { return browser->selectedAgent(); };
    QObject::connect(browser, &Contribuy::screenRequested, &window,
                     [&window](const QString &screen, const QString &agent) {
                         window.openScreen(screen, agent);
                     });
    QObject::connect(&window, &MDIForm1::agentSaved, browser, &Contribuy::showAgent);
    // An editor that closed over an empty section takes the selection off the
    // tree's first node.
    QObject::connect(&window, &MDIForm1::sectionClosedEmpty, browser, [browser] {
        // The node is missing if the tree has not been built.
        if (QTreeWidgetItem *root = browser->node(1))
            root->setSelected(false);
    });
    QObject::connect(&window, &MDIForm1::editorsClosed, browser, &Contribuy::editorsClosed);
    window.setBrowser(browser);
}

} // namespace reten
