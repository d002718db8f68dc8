#pragma once

#include "printing/print_bundle_store.h"
#include "startup/startup_services.h"

namespace kelvora {

// The start-up's print-bundle step: merges the shipped bundles into the user's bundle file.
class StorePrintBundlePreparation : public PrintBundlePreparation {
public:
    explicit StorePrintBundlePreparation(PrintBundleStoreParts parts = {});
    void preparePrintBundles() override;

private:
    PrintBundleStoreParts m_parts;
};

} // namespace kelvora
