#pragma once

#include "model/result.h"
#include "reports/print_target.h"

#include <functional>
#include <optional>

namespace qv {

// What the print dialog was left with.
struct PrintChoice {
    int copies = 1;
    // The user asked to see the pages before they are printed.
    bool preview = false;
};

// Draws a printout on a target; progress gets the share done (0 .. 100) and
// returns false when the user asked to stop.
using PrintLayout = std::function<void(PrintTarget&, const std::function<bool(int)>& progress)>;

// The printer the printouts go to: the print dialog, the pages of the chosen
// printer, a preview of them and the printer setup. The UI prints through Qt
// Print Support; tests record.
class Printer {
public:
    virtual ~Printer() = default;
    // The print dialog without page ranges or a selection; nothing when
    // cancelled.
    virtual std::optional<PrintChoice> printDialog() = 0;
    // Shows the pages that layout draws; true when the user then asks to
    // print them.
    virtual bool preview(const PrintLayout& layout) = 0;
    // The pages of the printer the dialog chose; every endDoc is one job.
    virtual PrintTarget& target() = 0;
    // Ends the job being drawn where the user stopped it: a file is dropped
    // whole; a printer drops the job where its driver can, else it prints
    // the pages drawn so far.
    virtual void abortDoc() = 0;
    // After the last job: a file printed to is complete only now.
    virtual Status finish() = 0;
    // Progress of a long job; false when the user asked to stop.
    virtual bool progress(int percent) = 0;
    // The printer setup dialog.
    virtual void printSetup() = 0;
};

}  // namespace qv
