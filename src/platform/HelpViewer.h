#pragma once

#include <QString>
#include <QStringList>

namespace reten {

// Opens the help document at the help key.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Opens the document at `ruta`; false when it could not be opened.
    virtual bool abrir(const QString &ruta) = 0;
};

// Test double: records the documents asked for.
class RecordingHelpViewer : public HelpViewer {
  public:
    QStringList abiertos;
    bool abrir(const QString &ruta) override {
        abiertos.append(ruta);
        return true;
    }
};

} // namespace reten
