#pragma once

#include "Printer.h"
#include "store/Declaration.h"
#include "store/Variables_Def.h"

namespace reten {

class Messages;

// The print run of one agent's sworn declaration: three printer documents,
// always in the order page 1 (Rubros I to III), page 2 (Rubro IV and the
// signer), and the Rubro V pages.
class ImpresionDDJJ {
  public:
    ImpresionDDJJ(Printer &printer, const Declaration &declaracion, Variables &vars);

    // Prints the three documents. The first failure stops the run and is
    // thrown as Error; documents already ended stay printed and the one being
    // composed is discarded.
    void ImprimirDDJJ();

    void ConfigurarImpresora();
    void EncabezadoHoja(int documento);
    void ArmarHoja(int documento);
    void LlenarHoja(int documento);

    void ArmarHoja1();
    void LlenarHoja1();
    void ArmarHoja2();
    void LlenarHoja2();
    void ArmarRubroV();
    void FranjaRubroV();
    void LlenarRubroV();

  private:
    void terminarDocumento();

    Printer &printer_;
    const Declaration &declaracion_;
    Variables &vars_;
};

// Runs the print and throws Error on failure.
void ImprimirDDJJ(Printer &printer, const Declaration &declaracion, Variables &vars);

// Runs the print and reports a failure through the common error reporter;
// false when it failed.
bool ImprimirDDJJ(Printer &printer, const Declaration &declaracion, Variables &vars,
                  Messages &messages);

} // namespace reten
