#pragma once

#include "DdjjCli.h"

namespace reten::cli {

// `ddjj imprimir --agente NNNNNN --pdf ARCHIVO [--base RUTA]`: writes the
// agent's declaration, the three documents in order, as the pages of one
// PDF on legal paper, after the readiness check. `args` are the arguments
// after "imprimir". Needs a QGuiApplication.
int runPrint(const QStringList &args, Context &ctx);
void registerPrintCommand(Program &program);

} // namespace reten::cli
