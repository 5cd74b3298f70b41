#pragma once

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "screens/common/SectionEditor.h"
#include "store/Database.h"
#include "store/Declaration.h"

#include <functional>
#include <memory>

namespace reten {

// What the application's windows share for the whole run, passed explicitly.
struct AppContext {
    Messages &messages;
    const Clock &clock;

    // The one connection on RETEN.MDB, opened by the main window's load.
    std::unique_ptr<Database> baseDatos{};
    // The section editors, by screen name.
    EditorRegistry editors{};

    // Products of a ready declaration, wired by the application: print it on
    // the default printer (throws Error on failure) and run the export screen
    // modally.
    std::function<void(const Declaration &)> imprimirDeclaracion{};
    std::function<void(const Declaration &)> generarDiskette{};

    Database &db() const { return *baseDatos; }
    EditorServices editorServices() const { return {*baseDatos, messages, clock}; }
};

} // namespace reten
