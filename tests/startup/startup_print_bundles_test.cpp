#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "design/layout_files.h"
#include "startup/startup_print_bundles.h"
#include "support/test_support.h"

using namespace kelvora;

TEST(StartupPrintBundles, TheStepSeedsTheUsersFileAndPassesFailuresOn)
{
    QTemporaryDir dir;
    PrintBundleStoreParts parts;
    parts.supportFolder = [&dir] { return dir.path(); };
    StorePrintBundlePreparation step(parts);
    step.preparePrintBundles();
    const QString file = dir.filePath(PrintBundleStore::fileName);
    EXPECT_EQ(test::readFile(file), readBundledAsset(PrintBundleStore::assetName));
    // An invalid user file stays as it is; the start-up logs the error and goes on.
    test::writeFile(file, "[]");
    EXPECT_THROW(step.preparePrintBundles(), TypeError);
    EXPECT_EQ(test::readFile(file), QByteArray("[]"));
}
