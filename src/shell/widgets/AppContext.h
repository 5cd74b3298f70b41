#pragma once

#include "declaration/Declaration.h"
#include "declaration/SectionCatalogue.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "screens/common/SectionEditor.h"
#include "store/Database.h"

#include <functional>
#include <memory>

namespace reten {

// What the application's windows share for the whole run, passed explicitly.
struct AppContext {
    Messages &messages;
    const Clock &clock;
    // The system's regional settings, for the numbers the screens show.
    const RegionalSettings *regional = nullptr;

    // The one connection on RETEN.MDB, opened by the main window's load.
    std::unique_ptr<Database> database{};
    // The section editors, by screen name: one for every screen the
    // catalogue names.
    EditorRegistry editors{};
    // The declaration's sections: the tree, the tool bar, the ticks, the
    // readiness check and deletion follow it.
    SectionCatalogue catalogue = productCatalogue();

    // Products of a ready declaration, wired by the application: print it on
    // the default printer (throws Error on failure) and run the export screen
    // modally.
    std::function<void(const Declaration &)> printDeclaration{};
    std::function<void(const Declaration &)> writeDiskette{};
    // The same declaration shown in a print preview, and kept as a PDF file
    // the user chooses; both behind the same readiness check as printing.
    std::function<void(const Declaration &)> previewDeclaration{};
    std::function<void(const Declaration &)> saveDeclarationPdf{};
    // Whether printing shows the "Imprimiendo Declaración Jurada" banner:
    // off while the print entry stands for the preview or the PDF.
    bool printingBanner = true;
    // The file dialogs (backup folder, copy to restore); none: the entries
    // that need them do nothing.
    FileDialogs *dialogs = nullptr;

    Database &db() const { return *database; }
    EditorServices editorServices() const { return {*database, messages, clock, regional}; }
};

} // namespace reten
