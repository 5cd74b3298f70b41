/*
 * Ties each screen name to the static factory function that builds its editor. Only function
 * addresses are stored, so no editor exists until its factory is called with the services and an
 * agent number.
 */
#include "ProductEditors.h"

#include "screens/Actividad_Secundaria/Actividad_Secundaria.h"
#include "screens/Actividad_agente/Actividad_agente.h"
#include "screens/AnexoI/AnexoI.h"
#include "screens/Domicilio/Domicilio.h"
#include "screens/FrmContri/FrmContri.h"
#include "screens/FrmIntegrantes/FrmIntegrantes.h"
#include "screens/PERFISICA/PERFISICA.h"
#include "screens/PERJURID/PERJURID.h"
#include "screens/firmante/firmante.h"

using namespace Qt::StringLiterals;

namespace reten {

void registerProductEditors(EditorRegistry &editors) {
    editors.insert(u"FrmContri"_s, &FrmContri::create);
    // One class serves this name and the next through separate factories; exchanging them would
    // still compile but open the wrong variant.
    editors.insert(u"domiciliofiscal"_s, &Domicilio::createFiscal);
    editors.insert(u"domicilioEspecial"_s, &Domicilio::createSpecial);
    editors.insert(u"PERFISICA"_s, &PERFISICA::create);
    editors.insert(u"PERJURID"_s, &PERJURID::create);
    editors.insert(u"Actividad_Secundaria"_s, &Actividad_Secundaria::create);
    editors.insert(u"Actividad_agente"_s, &Actividad_agente::create);
    editors.insert(u"FrmIntegrantes"_s, &FrmIntegrantes::create);
    editors.insert(u"AnexoI"_s, &AnexoI::create);
    editors.insert(u"firmante"_s, &firmante::create);
}

} // namespace reten
