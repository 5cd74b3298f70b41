// The application: the main window with the agent browser and the section editors.
#include "export/widgets/GenerarTXT.h"
#include "platform/Clock.h"
#include "platform/DatabaseLock.h"
#include "platform/DesktopHelpViewer.h"
#include "platform/ErrorReport.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxMessages.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtTranslations.h"
#include "platform/RegionalSettings.h"
#include "platform/Settings.h"
#include "print/widgets/SalidasDDJJ.h"
#include "screens/Actividad_Secundaria/Actividad_Secundaria.h"
#include "screens/Actividad_agente/Actividad_agente.h"
#include "screens/AnexoI/AnexoI.h"
#include "screens/Domicilio/Domicilio.h"
#include "screens/FrmContri/FrmContri.h"
#include "screens/FrmIntegrantes/FrmIntegrantes.h"
#include "screens/PERFISICA/PERFISICA.h"
#include "screens/PERJURID/PERJURID.h"
#include "screens/firmante/firmante.h"
#include "shell/widgets/AgentFlow.h"
#include "shell/widgets/AppContext.h"
#include "shell/widgets/Contribuy.h"
#include "shell/widgets/MDIForm1.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"AgentesRetencion"_s);
    QApplication::setApplicationName(u"reten"_s);
    // Qt's own texts (context menus, window menus, dialogs) in Spanish.
    reten::cargarTraduccionesDeQt(app);

    // Real seams over the operating system.
    reten::SystemRegionalSettings regional; // takes the process locale
    reten::LockFileInstanceLock instancia;
    reten::FileDatabaseLock candadoBase;
    reten::DesktopHelpViewer ayuda;
    reten::MessageBoxMessages messages;
    reten::SystemClock clock;
    reten::QtFileDialogs dialogos;

    reten::AppContext ctx{messages, clock, &regional};
    ctx.dialogos = &dialogos;

    // ---- Section editors: one entry per screen name -------------------------
    ctx.editors.insert(u"FrmContri"_s, &reten::FrmContri::crear);
    ctx.editors.insert(u"Actividad_Secundaria"_s, &reten::Actividad_Secundaria::crear);
    ctx.editors.insert(u"Actividad_agente"_s, &reten::Actividad_agente::crear);
    ctx.editors.insert(u"PERFISICA"_s, &reten::PERFISICA::crear);
    ctx.editors.insert(u"PERJURID"_s, &reten::PERJURID::crear);
    ctx.editors.insert(u"firmante"_s, &reten::firmante::crear);
    ctx.editors.insert(u"domiciliofiscal"_s, &reten::Domicilio::crearFiscal);
    ctx.editors.insert(u"domicilioEspecial"_s, &reten::Domicilio::crearEspecial);
    ctx.editors.insert(u"FrmIntegrantes"_s, &reten::FrmIntegrantes::crear);
    ctx.editors.insert(u"AnexoI"_s, &reten::AnexoI::crear);

    // ---- Products of a ready declaration --------------------------------------
    // The default printer; with none installed, the PDF is offered instead.
    const reten::SalidasDDJJ salidas{
        messages, dialogos, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
    ctx.imprimirDeclaracion = [&salidas](const reten::Declaration &d) {
        reten::imprimirDDJJ(d, salidas);
    };
    ctx.vistaPreviaDeclaracion = [&ctx](const reten::Declaration &d) {
        reten::vistaPreviaDDJJ(d, ctx.messages, QApplication::activeWindow());
    };
    ctx.guardarDeclaracionPdf = [&salidas](const reten::Declaration &d) {
        reten::guardarDDJJComoPdf(d, salidas);
    };
    ctx.generarDiskette = [&ctx](const reten::Declaration &d) {
        reten::abrirGenerarTXT(d, ctx.messages, QApplication::activeWindow());
    };

    reten::MDIForm1 ventana(ctx, reten::Arranque{regional, instancia, ayuda,
                                                 QCoreApplication::applicationDirPath(),
                                                 [] { return reten::claveBase(); },
                                                 reten::lineaConsultas(), &candadoBase});
    if (!ventana.cargar())
        return 1;
    messages.setParent(&ventana);

    // ---- Agent browser (Contribuy) ----------------------------------------------
    reten::Contribuy *browser = nullptr; // owned by the main window
    try {
        browser = new reten::Contribuy(ctx);
    } catch (const reten::Error &error) {
        // The agents cannot be read: reported, and the application ends.
        reten::ControlarError(messages, error);
        return 1;
    }
    // The agent travels from the browser to the editors and back by signals.
    reten::conectarExplorador(ventana, browser);

    QObject::connect(
        &ventana, &reten::MDIForm1::aplicacionTerminada, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Maximised; the whole screen also where no window manager maximises it.
    if (const QScreen *pantalla = ventana.screen())
        ventana.setGeometry(pantalla->availableGeometry());
    ventana.showMaximized();
    // The first activation runs the start-up checks even where the windowing
    // system does not report the window as activated.
    QTimer::singleShot(0, &ventana, [&ventana] { ventana.activar(); });
    return app.exec();
}
