/*
 * Seeds the print bundle file at start-up, through a store built from the kept parts for each
 * call.
 */
#include "startup/startup_print_bundles.h"

namespace kelvora {

StorePrintBundlePreparation::StorePrintBundlePreparation(PrintBundleStoreParts parts)
    : m_parts(std::move(parts))
{
}

void StorePrintBundlePreparation::preparePrintBundles()
{
    const PrintBundleStore store(m_parts);
    store.seedPrintBundles(store.printBundleFile());
}

} // namespace kelvora
