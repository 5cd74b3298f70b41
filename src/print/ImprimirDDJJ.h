#pragma once

#include "Printer.h"
#include "declaration/Declaration.h"

namespace reten {

class Messages;

// The print run of one agent's sworn declaration: three printer documents,
// always in the order page 1 (Rubros I to III), page 2 (Rubro IV and the
// signer), and the Rubro V pages.
class DeclarationPrintJob {
  public:
    DeclarationPrintJob(Printer &printer, const Declaration &declaration);

    // Prints the three documents. A declaration the check refuses
    // (checkDeclaration) throws Error before the printer is touched. The
    // first failure stops the run and is thrown as Error; documents already ended stay printed and
    // the one being composed is discarded.
    void ImprimirDDJJ();

    void ConfigurarImpresora();
    void EncabezadoHoja(int document);
    void ArmarHoja(int document);
    void LlenarHoja(int document);

    void ArmarHoja1();
    void LlenarHoja1();
    void ArmarHoja2();
    void LlenarHoja2();
    void ArmarRubroV();
    void FranjaRubroV();
    void LlenarRubroV();

    // Rubro V pages of the declaration, known once they are being filled.
    int TotalHojas() const { return totalPages_; }

  private:
    void finishDocument();

    Printer &printer_;
    const Declaration &declaration_;
    int totalPages_ = 0;
};

// Runs the print and throws Error on failure. Returns the number of Rubro V pages.
int ImprimirDDJJ(Printer &printer, const Declaration &declaration);

// Runs the print and reports a failure: a declaration the check refuses
// with the check's message (declarationMessage), any other failure through
// the common error reporter; false when it failed.
bool ImprimirDDJJ(Printer &printer, const Declaration &declaration, Messages &messages);

} // namespace reten
