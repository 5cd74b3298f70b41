#include "AgentFlow.h"

#include "Contribuy.h"
#include "MDIForm1.h"

#include <QTreeWidgetItem>

namespace reten {

void conectarExplorador(MDIForm1 &ventana, Contribuy *browser) {
    ventana.verificoCarga = [browser](const QString &modo) { browser->VERIFICOCARGA(modo); };
    ventana.agenteSeleccionado = [browser] { return browser->agenteSeleccionado(); };
    QObject::connect(browser, &Contribuy::pantallaPedida, &ventana,
                     [&ventana](const QString &pantalla, const QString &agente) {
                         ventana.abrirPantalla(pantalla, agente);
                     });
    QObject::connect(&ventana, &MDIForm1::agenteGrabado, browser, &Contribuy::mostrarAgente);
    // An editor that closed over an empty section takes the selection off the
    // tree's first node.
    QObject::connect(&ventana, &MDIForm1::seccionCerradaVacia, browser, [browser] {
        if (QTreeWidgetItem *raiz = browser->nodo(1))
            raiz->setSelected(false);
    });
    QObject::connect(&ventana, &MDIForm1::editoresCerrados, browser, &Contribuy::editoresCerrados);
    ventana.setBrowser(browser);
}

} // namespace reten
