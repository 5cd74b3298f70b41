#pragma once

#include "print/PainterPrinter.h"

#include <QPrinter>
#include <memory>

namespace reten {

// The system's default printer; every document is one print job.
// Throws Error when no printer is installed.
class SystemPrinter : public PainterPrinter {
  public:
    SystemPrinter();
    ~SystemPrinter() override;

  protected:
    void beginDevice(QPainter &painter) override;
    void newDevicePage() override;
    void endDevice(QPainter &painter) override;
    void abortDevice(QPainter &painter) override;

  private:
    std::unique_ptr<QPrinter> printer_;
};

// The pages of every document, in order, on a printer someone else owns and
// has set up (a print preview's); the painting ends with finish().
class DevicePrinter : public PainterPrinter {
  public:
    explicit DevicePrinter(QPrinter &printer);
    ~DevicePrinter() override;

    // Ends the painting; throws Error when the device refuses it.
    void finish();

  protected:
    void beginDevice(QPainter &painter) override;
    void newDevicePage() override;
    void endDevice(QPainter &painter) override;
    void abortDevice(QPainter &painter) override;

  private:
    QPrinter &printer_;
    bool started_ = false;
};

} // namespace reten
