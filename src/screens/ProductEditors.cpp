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
    editors.insert(u"FrmContri"_s, &FrmContri::crear);
    editors.insert(u"domiciliofiscal"_s, &Domicilio::crearFiscal);
    editors.insert(u"domicilioEspecial"_s, &Domicilio::crearEspecial);
    editors.insert(u"PERFISICA"_s, &PERFISICA::crear);
    editors.insert(u"PERJURID"_s, &PERJURID::crear);
    editors.insert(u"Actividad_Secundaria"_s, &Actividad_Secundaria::crear);
    editors.insert(u"Actividad_agente"_s, &Actividad_agente::crear);
    editors.insert(u"FrmIntegrantes"_s, &FrmIntegrantes::crear);
    editors.insert(u"AnexoI"_s, &AnexoI::crear);
    editors.insert(u"firmante"_s, &firmante::crear);
}

} // namespace reten
