#pragma once

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "store/Declaration.h"
#include "store/Variables_Def.h"

#include <QMap>
#include <functional>

class QWidget;

namespace reten {

struct AppContext;

// The main window shows section editors as child windows. While one is open
// the browser is hidden and the tool bar disabled; when it closes the browser
// returns and the section ticks are recomputed.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual void openEditor(QWidget* editor) = 0;
};

// Screen name ("FrmContri", "domiciliofiscal", "PERJURID", ...) -> factory.
// Each editor is one entry; a screen that is not registered is not opened.
using EditorFactory = std::function<QWidget*(AppContext&)>;
using EditorRegistry = QMap<QString, EditorFactory>;

// What the screens share for the whole run, passed explicitly.
struct AppContext {
    Variables& vars;
    Messages& messages;
    const Clock& clock;

    EditorHost* host = nullptr;
    EditorRegistry editors{};

    // Set by the agent browser: the selected agent's number (empty when the
    // grid has no agent) and the recomputation of the section ticks.
    std::function<QString()> agenteSeleccionado{};
    std::function<void()> refrescoTildes{};
    // Set by the agent browser: after the main-data editor saved an agent
    // (new or changed, possibly renumbered), re-read the grid and make that
    // agent's row current.
    std::function<void(const QString& agentNumber)> agenteGrabado{};

    // Products of a ready declaration, wired by the application: print it on
    // the default printer (throws Error on failure) and run the export screen
    // modally.
    std::function<void(const Declaration&)> imprimirDeclaracion{};
    std::function<void(const Declaration&)> generarDiskette{};

    Database& db() const { return *vars.BaseDatos; }
};

} // namespace reten
