/*
 * Checks the small shared services against in-memory fakes and a temporary folder: change notices,
 * named method channels, the start-up order of the platform services, the secret store and the
 * saved preferences. The tests share no state, except that a channel looked up by name outlives
 * the call that asked for it. Several of them turn on telling apart two answers that look alike,
 * such as a missing value and one that could not be read.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/method_channel.h"
#include "common/observable.h"
#include "common/platform/fake_platform.h"
#include "common/platform/platform_services.h"
#include "common/platform/preferences.h"

using namespace kelvora;

TEST(Observable, NotifiesOnlyOnARealChange)
{
    Observable<int> value(3);
    int notified = 0;
    QObject::connect(&value, &ObservableBase::changed, [&] { ++notified; });
    // Setting the value already held must stay silent, or listeners that write back would wake
    // each other needlessly.
    value.setValue(3);
    EXPECT_EQ(notified, 0);
    value.setValue(4);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(value.value(), 4);
}

TEST(MethodChannel, OneHandlerPerChannelAndErrorsReachTheCaller)
{
    MethodChannel channel(QStringLiteral("kelvora/test"));
    // With no handler the call neither throws nor waits; the caller gets an invalid QVariant.
    EXPECT_FALSE(channel.invokeMethod(QStringLiteral("x")).isValid()); // no handler: dropped
    channel.setMethodCallHandler([](const QString& method, const QVariant& argument) -> QVariant {
        if (method == QLatin1String("fail")) {
            throw TypeError(QStringLiteral("bad"));
        }
        return argument.toInt() + 1;
    });
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("add"), 41).toInt(), 42);
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("fail")), TypeError);
    // The addresses are compared, not the contents: both lookups of one name must give the same
    // object, or a handler set through one would be unknown to the other.
    EXPECT_EQ(&MethodChannel::named(QStringLiteral("a")), &MethodChannel::named(QStringLiteral("a")));
}

TEST(PlatformServices, CreatedOnceInTheirFixedOrder)
{
    // Each factory notes its name when it is called, so this list holds the real order of
    // creation. The lambdas hold it by reference, so it must outlive the registration.
    QStringList created;
    PlatformServiceFactory f;
    f.windowFrame = [&] {
        created << QStringLiteral("windowFrame");
        return std::make_unique<FakeWindowFrame>();
    };
    f.updater = [&] {
        created << QStringLiteral("updater");
        return std::make_unique<FakeUpdaterService>();
    };
    f.fileChooser = [&] {
        created << QStringLiteral("fileChooser");
        return std::make_unique<FakeFileChooser>();
    };
    f.secureStore = [&] {
        created << QStringLiteral("secureStore");
        return std::make_unique<MemorySecureStore>();
    };
    f.printing = [&] {
        created << QStringLiteral("printing");
        return std::make_unique<FakePrintingService>();
    };
    f.share = [&] {
        created << QStringLiteral("share");
        return std::make_unique<FakeShareService>();
    };
    f.urlLauncher = [&] {
        created << QStringLiteral("urlLauncher");
        return std::make_unique<FakeUrlLauncher>();
    };
    const PlatformServices services = registerPlatformServices(f);
    const QStringList order {QStringLiteral("windowFrame"), QStringLiteral("updater"), QStringLiteral("fileChooser"),
        QStringLiteral("secureStore"), QStringLiteral("printing"), QStringLiteral("share"),
        QStringLiteral("urlLauncher")};
    EXPECT_EQ(created, order);
    // The order the result reports about itself must agree with the calls seen above.
    EXPECT_EQ(services.registrationOrder, order);
    EXPECT_TRUE(services.windowFrame && services.urlLauncher);
}

TEST(SecureStore, NoKeyAndUnavailableAreDifferentAnswers)
{
    MemorySecureStore store;
    EXPECT_EQ(store.read(QStringLiteral("driveOAuth.a")).status, SecureStoreStatus::noKey);
    ASSERT_TRUE(store.write(QStringLiteral("driveOAuth.a"), QStringLiteral("token")));
    EXPECT_EQ(store.read(QStringLiteral("driveOAuth.a")).value, QStringLiteral("token"));
    // The token is still stored, but the store can't be asked. Answering noKey here would make a
    // caller believe that nothing had been saved.
    store.available = false;
    EXPECT_EQ(store.read(QStringLiteral("driveOAuth.a")).status, SecureStoreStatus::unavailable);
    EXPECT_FALSE(store.write(QStringLiteral("b"), QStringLiteral("c")));
}

TEST(Preferences, FileBackedValuesSurviveReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        // This store is destroyed at the end of the block, so nothing held in the object itself
        // can answer the reads made through the second one.
        SettingsFilePreferences prefs(path);
        prefs.setValue(QStringLiteral("settings"), QStringLiteral("{\"a\":1}"));
        prefs.setValue(QStringLiteral("flag"), true);
        prefs.setValue(QStringLiteral("count"), 12);
    }
    SettingsFilePreferences prefs(path);
    EXPECT_EQ(prefs.string(QStringLiteral("settings")), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(prefs.boolean(QStringLiteral("flag")), true);
    EXPECT_EQ(prefs.integer(QStringLiteral("count")), 12);
    EXPECT_FALSE(prefs.contains(QStringLiteral("missing")));
    prefs.remove(QStringLiteral("flag"));
    // A removed flag reads as an empty optional, not as false, so a caller can still apply its own
    // default.
    EXPECT_FALSE(prefs.boolean(QStringLiteral("flag")).has_value());
}
