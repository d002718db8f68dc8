#include <gtest/gtest.h>

#include "program_fixture.h"
#include "startup/view/root_app_state.h"
#include "sync/cloud_store_clients.h"
#include "sync/revision_record.h"

using namespace kelvora;
using namespace kelvora::test;

// The program hands its own secure store, browser and preferences to the cloud store clients; on a
// fresh install no Google sign-in is set up, so connecting asks for it and opens no browser.
TEST(ProgramCloudStore, DriveClientUsesTheProgramsServicesAndAsksForSetUpOnAFreshInstall)
{
    FreshHome home;
    runProgram([](MainWindow& window, MainScreen&) {
        auto* root = window.findChild<RootAppState*>();
        ASSERT_TRUE(root);
        const CloudStoreServices services = root->cloudStores();
        ASSERT_TRUE(services.secureStore && services.preferences);
        auto* browser = dynamic_cast<FakeUrlLauncher*>(services.urlLauncher);
        ASSERT_TRUE(browser);
        const auto client = makeCloudStoreClient(services, QStringLiteral("google"), QStringLiteral("hash"));
        try {
            client->account(true);
            ADD_FAILURE() << "signed in without a client identity";
        } catch (const SyncError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("syncGoogleSetup"));
        }
        EXPECT_TRUE(browser->launched.isEmpty());
    });
}
