/*
 * Exercises how open tabs survive from one run to the next: sealing and opening the session
 * container, getting its key from the keyring or a key file, and writing, offering and restoring
 * the tabs. The store tests replace time, keyring, prompts and renames with fakes, so that a test
 * can bring about a failure and count what follows. A run begins with start(), which builds a new
 * store and new documents over the same folder and keyring. offer() then settles the restore
 * question and lets the timed steps finish, so it comes before a test opens its own tabs.
 */
#include <QFile>
#include <QFileInfo>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "common/view_refresh.h"
#include "documents/chart_files.h"
#include "documents/session_container.h"
#include "documents/session_store.h"
#include "documents_fixture.h"
#include "settings/translation_service.h"
#include "support/test_support.h"

namespace kelvora::test {
namespace {

// Timers that run only when the test moves the clock.
class ManualClock {
public:
    // Owned by whoever asked the factory for it, while the clock keeps only a raw pointer. The
    // clock therefore has to outlive its timers.
    struct Timer : SessionTimer {
        ManualClock* clock = nullptr;
        bool repeating = false;
        bool active = false;
        std::chrono::milliseconds interval {0};
        std::chrono::milliseconds deadline {0};
        std::function<void()> fire;
        void start(std::chrono::milliseconds i) override
        {
            // Starting a running timer again only moves its deadline, which is what a debounce
            // relies on: started for 400 ms at 0 and again at 100, it is due at 500 and not at
            // 400.
            interval = i;
            deadline = clock->now + i;
            active = true;
        }
        // The timer stays in the clock's list, where advance() passes over it until the next
        // start().
        void stop() override { active = false; }
        // Takes the timer out of the list, or advance() would go on reading freed memory.
        ~Timer() override { std::erase(clock->timers, this); }
    };

    std::chrono::milliseconds now {0};
    std::vector<Timer*> timers;

    // The returned function holds a pointer to this clock, so it must not be called after the
    // clock is gone.
    SessionTimerFactory factory()
    {
        return [this](bool repeating, std::function<void()> fire) {
            auto timer = std::make_unique<Timer>();
            timer->clock = this;
            timer->repeating = repeating;
            timer->fire = std::move(fire);
            // The raw pointer is noted before the move below, which leaves `timer` empty.
            timers.push_back(timer.get());
            return std::unique_ptr<SessionTimer>(std::move(timer));
        };
    }

    // Runs what falls due up to the new time in order of deadline, and searches again after each
    // callback because callbacks may start, stop or add timers. A repeating timer of 30 s fires
    // twice in a step of 61 s, at 30 and at 60. Its interval must be above zero, or the loop would
    // not end.
    void advance(std::chrono::milliseconds by)
    {
        const auto end = now + by;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* t : timers) {
                // A deadline exactly at the end counts as due, so 399 ms and then 1 ms fire a
                // timer of 400 ms. Where two deadlines are equal, the strict comparison keeps the
                // timer created first.
                if (t->active && t->deadline <= end && (!next || t->deadline < next->deadline)) {
                    next = t;
                }
            }
            if (!next) {
                break;
            }
            // The callback sees the moment its timer was due, not the end of the step. A timer it
            // starts counts from there, so a chain of 16 ms steps can run within one call.
            now = next->deadline;
            // Settled before the callback runs, so that a start() or stop() made inside it is not
            // overwritten afterwards.
            if (next->repeating) {
                next->deadline += next->interval;
            } else {
                next->active = false;
            }
            next->fire();
        }
        now = end;
    }
};

// Counts the renames of the session, and can make them fail.
class CountingSteps : public FileWriteSteps {
public:
    int replaced = 0;
    bool failRename = false;
    QString replace(const QString& from, const QString& to) override
    {
        // Returns an error text without touching either path, so the file already at the target
        // keeps its content.
        if (failRename) {
            return QStringLiteral("Input/output error");
        }
        // Counted before the real rename, so this is the number of renames passed on, whatever
        // their outcome. Those refused above are not counted.
        ++replaced;
        return FileWriteSteps::replace(from, to);
    }
};

// Both have the 32 bytes of a real session key, so a refusal of the second one is due to its value
// and not its length.
const QByteArray kKeyA(32, 'a');
const QByteArray kKeyB(32, 'b');

TEST(SessionContainerTest, LaysOutHeaderNonceCiphertextAndTagWithAFreshNonceEachTime)
{
    const QByteArray text = R"({"version":1,"activeId":null,"documents":[]})";
    const QByteArray first = sealSessionContainer(text, kKeyA);
    const QByteArray second = sealSessionContainer(text, kKeyA);
    // fromHex skips the space in the text, which leaves ten bytes: a mark of eight and two more,
    // the first of them the version byte changed in the next test.
    EXPECT_EQ(first.left(10), QByteArray::fromHex("4B5653455353 4E31 01 01"));
    // The text has 44 bytes, so the container has 10 + 12 + 44 + 16 = 82.
    EXPECT_EQ(first.size(), 10 + 12 + text.size() + 16);
    // Text and key are the same in both, so only a new nonce can make these bytes differ.
    EXPECT_NE(first.mid(10, 12), second.mid(10, 12));
    EXPECT_EQ(first.indexOf(text), -1);
    EXPECT_EQ(openSessionContainer(first, kKeyA), parseJson(text));
    EXPECT_EQ(openSessionContainer(second, kKeyA), parseJson(text));
}

// All six cases must end in the same error with the same message, so a caller learns that the
// container is refused but not why.
TEST(SessionContainerTest, RefusesShortChangedOrForeignContainers)
{
    const QByteArray good = sealSessionContainer(QByteArrayLiteral("{}"), kKeyA);
    QByteArray header = good;
    header[3] = 'X';
    QByteArray version = good;
    version[8] = 0x02;
    QByteArray tag = good;
    // Flipping one bit changes the byte whatever its value is, which writing a fixed value would
    // not ensure, since nonce and tag differ from run to run.
    tag[tag.size() - 1] = static_cast<char>(tag.back() ^ 0x01);
    QByteArray cipher = good;
    // Index 22 is the first ciphertext byte, after the header of 10 and the nonce of 12.
    cipher[22] = static_cast<char>(cipher[22] ^ 0x01);
    // A container of 38 bytes is header, nonce and tag with no ciphertext between them; `good` has
    // 40, as its text is two bytes long. The short case keeps the valid header, so it is not
    // refused for its first ten bytes.
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray key;
    } cases[] = {
        {"38 bytes", QByteArray(38, '\0').replace(0, 10, good.left(10)), kKeyA},
        {"header byte", header, kKeyA},
        {"version byte", version, kKeyA},
        {"tag byte", tag, kKeyA},
        {"ciphertext byte", cipher, kKeyA},
        {"another key", good, kKeyB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            openSessionContainer(c.bytes, c.key);
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid session container."));
        }
    }
}

TEST(SessionContainerTest, TheWriterRefusesWhatTheReaderWouldRefuse)
{
    // Header, nonce and tag add 10 + 12 + 16 = 38 bytes, so this text gives a container of exactly
    // the limit, which is still allowed. One more space is refused.
    const QByteArray largest(kSessionContainerMaxSize - 38, ' ');
    EXPECT_EQ(sealSessionContainer(largest, kKeyA).size(), kSessionContainerMaxSize);
    try {
        sealSessionContainer(largest + ' ', kKeyA);
        ADD_FAILURE() << "sealed";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Session container exceeds size limit."));
    }
}

// The key is kept as base64 text under a fixed name, and a second call must return the same bytes.
// A new key would make a session sealed with the old one unreadable.
TEST(SessionKeyTest, CreatesAKeyOnlyWhenTheStoreHasNone)
{
    MemorySecureStore store;
    const SessionKey created = sessionKey(store);
    ASSERT_EQ(created.status, SessionKeyStatus::ready);
    EXPECT_EQ(created.bytes.size(), 32);
    EXPECT_EQ(
        QByteArray::fromBase64(store.values.value(QStringLiteral("chart_session_key_v1")).toLatin1()), created.bytes);
    EXPECT_EQ(sessionKey(store).bytes, created.bytes);

    // An unavailable store is not an empty one: no key may be created now, as it could replace the
    // existing key once the store is back.
    store.available = false;
    EXPECT_EQ(sessionKey(store).status, SessionKeyStatus::unavailable);
    store.available = true;
    EXPECT_EQ(sessionKey(store).bytes, created.bytes); // untouched while the store was away
}

class SessionStoreTest : public DocumentsTest {
protected:
    // Lives through start(), so the key made in one run opens the session in the next.
    MemorySecureStore keyring;
    ManualClock clock;
    CountingSteps steps;
    QStringList asked; // titles of the restore question
    // Given to whatever the store asks during a test, the runs that only prepare a session
    // included.
    bool answer = true;
    // Grows across runs until a test clears it, so comparing the whole list also shows that
    // nothing was repeated.
    QStringList told;
    QString keyFile; // none: no key file where the keyring is unavailable
    // Kept across start() like the keyring, so a later run finds what an earlier one recorded.
    MemoryPreferences preferences;
    std::shared_ptr<TabSessionStore> store;

    // The documents hold the store, whose timers live on the clock: both go first.
    void TearDown() override
    {
        documents.reset();
        // `session` shares ownership of the store through makeStore(). Left set, it would keep the
        // timers alive after the clock, a member of this class, is destroyed, and their destructor
        // would then use it.
        session.reset();
        store.reset();
    }

    std::shared_ptr<TabSessionStore> makeStore()
    {
        SessionStoreServices s;
        s.supportFolder = supportFolder();
        s.secureStore = &keyring;
        s.keyFile = keyFile;
        s.preferences = &preferences;
        // Reads the policy when it is asked for, so a test can change `restore` between runs or
        // just before a close.
        s.restoreTabs = [this] { return restore; };
        s.askRestore = [this](const QString& title, const QString&) {
            asked << title;
            return answer;
        };
        s.tell = [this](const QString& text) { told << text; };
        s.writeSteps = &steps;
        s.timers = clock.factory();
        auto made = std::make_shared<TabSessionStore>(std::move(s));
        session = made;
        return made;
    }

    // A new run: the store and documents of a fresh start over the same folder and keyring.
    void start()
    {
        // Nothing here closes the window or removes the run marker, so calling start() in the
        // middle of a run stands for a program that was killed. The documents go first because
        // they hold the store.
        documents.reset();
        store.reset();
        store = makeStore();
        make();
        // The store and the documents need each other: the store exists before make(), and gets
        // the documents before it reads the saved session.
        store->setDocuments(documents.get());
        store->readTabSession();
    }

    void offer()
    {
        // The empty braces leave out the progress, busy and finished callbacks. One second is room
        // for 62 restore steps of 16 ms, and also lets a pending write of 400 ms happen.
        store->offerRestore({});
        clock.advance(std::chrono::seconds(1));
    }

    QStringList tabNames() const
    {
        QStringList result;
        for (const auto& d : documents->openDocuments()) {
            result << d->chart->name;
        }
        return result;
    }

    QString sessionPath() const { return store->sessionPath(); }
    // Needs the key in the keyring, so it does not serve a test whose key is in the key file. It
    // throws when the container does not open.
    Json readSession()
    {
        const SecureRead key = keyring.read(QStringLiteral("chart_session_key_v1"));
        return openSessionContainer(
            readWholeFile(sessionPath(), kSessionContainerMaxSize), QByteArray::fromBase64(key.value.toLatin1()));
    }
    // Seals with the real key, so the container itself opens and a test reaches the checks on the
    // JSON inside it.
    void writeSessionText(const Json& text)
    {
        const SecureRead key = keyring.read(QStringLiteral("chart_session_key_v1"));
        writeBytes(sessionPath(),
            sealSessionContainer(
                QByteArray::fromStdString(jsonCompact(text)), QByteArray::fromBase64(key.value.toLatin1())));
    }
    // The session of the last run held these two tabs, the second active.
    void previousRunWithTwoTabs(bool orderly)
    {
        // The tabs are written at once, without waiting for the debounce. An orderly end differs
        // only in that the run marker is removed; the documents stay open until the next start().
        start();
        offer();
        openNew(QStringLiteral("First"));
        openNew(QStringLiteral("Second"));
        store->writeSessionNow();
        if (orderly) {
            store->removeRunMarker();
        }
    }
};

TEST_F(SessionStoreTest, TheWrittenSessionHoldsEveryEntryAndViewKey)
{
    start();
    offer();
    const auto first = openNew(QStringLiteral("First"));
    first->chart->view.transitDate = momentOfUtc(2024, 3, 21, 6, 5, 4);
    first->chart->view.timeZoneTransitSeconds = 19800;
    openNew(QStringLiteral("Second"));
    ASSERT_TRUE(store->writeSessionNow());
    const QByteArray bytes = readWholeFile(sessionPath(), StoredFileKind::chart);
    EXPECT_EQ(bytes.left(8), QByteArrayLiteral("KVSESSN1"));
    const Json text = readSession();
    EXPECT_EQ(text["version"], 1);
    EXPECT_EQ(text["activeId"], documents->openDocuments().back()->id.toStdString());
    ASSERT_EQ(text["documents"].size(), 2u);
    for (const auto& entry : text["documents"]) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : entry.items()) {
            keys.push_back(k);
        }
        // The comparison includes the order, and "path" before "chart" is not alphabetical, so the
        // JSON must keep its keys as they were written.
        EXPECT_EQ(keys, (std::vector<std::string> {"id", "path", "chart", "originalJson", "view"}));
        std::vector<std::string> viewKeys;
        for (const auto& [k, v] : entry["view"].items()) {
            viewKeys.push_back(k);
        }
        EXPECT_EQ(viewKeys,
            (std::vector<std::string> {
                "layout", "page", "varshphalYear", "rotateOn", "transitDate", "timeZoneTransit", "dstOffsetTransit"}));
    }
    // The moment is written in UTC with a closing Z, and the zone as seconds: 19800 is five and a
    // half hours.
    EXPECT_EQ(text["documents"][0]["view"]["transitDate"], "2024-03-21T06:05:04Z");
    EXPECT_EQ(text["documents"][0]["view"]["timeZoneTransit"], 19800);
    // The second tab was given no transit date. Its key is still written, with null, so the key
    // list above holds for both tabs.
    EXPECT_TRUE(text["documents"][1]["view"]["transitDate"].is_null());
}

// Damage shows in two ways. A container that does not open is named to the user once, while one
// that opens but holds JSON of the wrong version or form is passed over in silence. In both, the
// run starts empty and goes on keeping tabs.
TEST_F(SessionStoreTest, AnUnreadableSessionStartsWithoutAPromptAndIsNamedOnce)
{
    previousRunWithTwoTabs(false);
    const QByteArray good = readWholeFile(sessionPath(), StoredFileKind::chart);
    QByteArray header = good;
    header[0] = 'k';
    QByteArray tag = good;
    tag[tag.size() - 2] = static_cast<char>(tag[tag.size() - 2] ^ 0x10);
    Json version2 = readSession();
    // This is the version inside the JSON, not the version byte of the container, which stays
    // valid.
    version2["version"] = 2;
    Json documentsMap = readSession();
    documentsMap["documents"] = Json::object();
    const struct {
        const char* what;
        std::function<void()> damage;
        bool named;
    } cases[] = {
        {"38 bytes", [&] { writeBytes(sessionPath(), good.left(38)); }, true},
        {"header byte", [&] { writeBytes(sessionPath(), header); }, true},
        {"tag byte", [&] { writeBytes(sessionPath(), tag); }, true},
        {"another key",
            [&] {
                // The intact container is put back first, so that the key is the only thing wrong.
                // The keyring then keeps this other key, and the two cases after it seal and read
                // with it.
                writeBytes(sessionPath(), good);
                keyring.values.insert(QStringLiteral("chart_session_key_v1"), QString::fromLatin1(kKeyB.toBase64()));
            },
            true},
        {"version 2", [&] { writeSessionText(version2); }, false},
        {"documents as a map", [&] { writeSessionText(documentsMap); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        asked.clear();
        told.clear();
        start();
        // Nothing in this test removes the marker, so each start follows an unexpected end. Even
        // so nothing is asked below, as there are no saved documents to offer.
        EXPECT_TRUE(store->unexpectedEnd());
        EXPECT_EQ(store->savedDocumentCount(), 0);
        offer();
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(documents->openDocuments().isEmpty());
        EXPECT_EQ(told.size(), c.named ? 1 : 0);
        EXPECT_TRUE(store->autosaveAttached());
    }
}

TEST_F(SessionStoreTest, TheRestorePolicyDecidesWhetherToAsk)
{
    const QString recover = QStringLiteral("Recover previous session?");
    const QString restorePrevious = QStringLiteral("Restore previous session?");
    // After an unexpected end the policy `never` still asks, with the recover title, while
    // `always` restores without asking however the run ended.
    const struct {
        RestoreTabsChoice policy;
        bool orderly;
        QString asks; // empty: nothing asked
        bool restores; // with the answer yes
    } cases[] = {
        {RestoreTabsChoice::never, true, {}, false},
        {RestoreTabsChoice::never, false, recover, true},
        {RestoreTabsChoice::ask, true, restorePrevious, true},
        {RestoreTabsChoice::ask, false, recover, true},
        {RestoreTabsChoice::always, true, {}, true},
        {RestoreTabsChoice::always, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("policy %1 orderly %2").arg(int(c.policy)).arg(c.orderly).toStdString());
        // The run that prepares the tabs has the same policy in all cases, so the case's own
        // policy acts only on the start that is checked.
        restore = RestoreTabsChoice::ask;
        previousRunWithTwoTabs(c.orderly);
        restore = c.policy;
        // The preparing run calls offer() as well, so anything it asked must not count here.
        asked.clear();
        start();
        offer();
        // A list built from an empty string would hold one empty title and not match a run that
        // asked nothing.
        const QStringList expectedAsked = c.asks.isEmpty() ? QStringList() : QStringList(c.asks);
        const QStringList expectedTabs
            = c.restores ? QStringList({QStringLiteral("First"), QStringLiteral("Second")}) : QStringList();
        EXPECT_EQ(asked, expectedAsked);
        EXPECT_EQ(tabNames(), expectedTabs);
        // Otherwise the next case's preparing run would restore these two tabs and add two more to
        // them.
        QFile::remove(sessionPath());
    }

    // Dismissing the question counts as starting fresh.
    restore = RestoreTabsChoice::ask;
    previousRunWithTwoTabs(false);
    answer = false;
    start();
    offer();
    EXPECT_TRUE(documents->openDocuments().isEmpty());
}

TEST_F(SessionStoreTest, RestoresTabsAsTheyWereAndSkipsWhatDoesNotRead)
{
    start();
    offer();
    const auto saved = newOpenDocument(namedChart(QStringLiteral("Saved")), {}, QStringLiteral("/c/saved.kvra"));
    saved->id = saved->chart->id;
    documents->addDocument(saved);
    const auto edited = openNew(QStringLiteral("Edited"));
    edited->chart->name = QStringLiteral("Edited twice"); // unsaved before the end
    edited->chart->view.layout = 2;
    edited->chart->view.page = 1;
    edited->chart->view.varshphalYear = 2001;
    edited->chart->view.rotateOn = QStringLiteral("xii");
    edited->chart->view.transitDate = momentOfUtc(2020, 1, 2, 3, 4, 5);
    edited->chart->view.dstOffsetTransitSeconds = 3600;
    documents->activateDocument(saved);
    store->writeSessionNow();

    Json text = readSession();
    Json entries = text["documents"];
    // A readable entry with its own ids, so it is not taken for a repeat of the first. Its two bad
    // view values must cost only themselves: the tab opens with rotateOn at "moon" and no transit
    // date.
    Json odd = entries[0];
    odd["id"] = "odd";
    odd["chart"]["id"] = "third-id";
    odd["chart"]["name"] = "Odd";
    odd["view"]["transitDate"] = "not a date";
    odd["view"]["rotateOn"] = "xiii";
    Json broken = entries[0];
    broken["chart"] = "no chart";
    // Five entries give three tabs: the repeated first one and the one without a chart are
    // skipped. Progress still counts to five, since skipped entries are steps too.
    text["documents"] = Json::array({entries[0], entries[1], entries[0], broken, odd});
    text["activeId"] = "nobody";
    writeSessionText(text);

    restore = RestoreTabsChoice::always;
    start();
    int lastDone = -1;
    int lastTotal = -1;
    QList<bool> busy;
    bool finished = false;
    store->offerRestore({[&](int done, int total) {
                             lastDone = done;
                             lastTotal = total;
                         },
        [&](bool b) { busy << b; }, [&] { finished = true; }});
    // Progress is reported as 0 of 5 straight away, before the clock moves.
    EXPECT_EQ(lastDone, 0);
    EXPECT_TRUE(documents->openDocuments().isEmpty()); // the tabs follow one step of 16 ms each
    // Six steps make 96 ms, one more than the five entries need.
    clock.advance(std::chrono::milliseconds(16 * 6));
    EXPECT_TRUE(finished);
    EXPECT_EQ(busy, (QList<bool> {true, false}));
    EXPECT_EQ(lastDone, 5);
    EXPECT_EQ(lastTotal, 5);
    const QStringList restoredNames {QStringLiteral("Saved"), QStringLiteral("Edited twice"), QStringLiteral("Odd")};
    EXPECT_EQ(tabNames(), restoredNames);
    EXPECT_EQ(documents->activeChart().value(), documents->openDocuments().back()->chart); // "nobody" is not open

    const auto& tabs = documents->openDocuments();
    EXPECT_EQ(tabs[0]->path, QStringLiteral("/c/saved.kvra"));
    // An entry has no key for unsaved changes, so whether a tab is dirty must follow from the rest
    // of what was restored.
    EXPECT_FALSE(isDocumentDirty(*tabs[0]));
    EXPECT_TRUE(isDocumentDirty(*tabs[1]));
    EXPECT_EQ(tabs[1]->originalJson, edited->originalJson);
    EXPECT_EQ(tabs[1]->chart->view.layout, 2);
    EXPECT_EQ(tabs[1]->chart->view.page, 1);
    EXPECT_EQ(tabs[1]->chart->view.varshphalYear, 2001);
    EXPECT_EQ(tabs[1]->chart->view.rotateOn, QStringLiteral("xii"));
    EXPECT_EQ(tabs[1]->chart->view.transitDate, momentOfUtc(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(tabs[1]->chart->view.dstOffsetTransitSeconds, 3600);
    // A zone that was not set comes back as no value. Zero would be wrong, as it is a real offset.
    EXPECT_EQ(tabs[1]->chart->view.timeZoneTransitSeconds, std::nullopt);
    EXPECT_EQ(tabs[2]->chart->view.rotateOn, QStringLiteral("moon"));
    EXPECT_EQ(tabs[2]->chart->view.transitDate, std::nullopt);
}

// A session is bounded by its container, not by the chart-file limit: what was written reads back.
TEST_F(SessionStoreTest, ASessionLargerThanAChartFileIsReadBack)
{
    start();
    offer();
    const auto large = openNew(QStringLiteral("Large"));
    // The address alone is 1024 characters over the chart-file limit, and each takes one byte in
    // the JSON, so the session is sure to exceed it.
    const qsizetype addressSize = qsizetype(kChartReadLimit) + 1024;
    large->chart->address = QString(addressSize, QLatin1Char('x'));
    ASSERT_TRUE(store->writeSessionNow());
    EXPECT_GT(QFileInfo(sessionPath()).size(), kChartReadLimit);
    store->removeRunMarker();

    restore = RestoreTabsChoice::always;
    start();
    EXPECT_EQ(store->savedDocumentCount(), 1);
    offer();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString(); // not named unreadable
    ASSERT_EQ(tabNames(), QStringList {QStringLiteral("Large")});
    // A lost address gives size 0 here and fails the comparison, where value() would throw.
    EXPECT_EQ(documents->openDocuments().front()->chart->address.value_or(QString()).size(), addressSize);
}

TEST_F(SessionStoreTest, TheActiveIdOfTheSessionBecomesActive)
{
    previousRunWithTwoTabs(false);
    Json text = readSession();
    // The last tab, which was also the active one, is what an unknown id falls back to. Naming the
    // first shows that the id itself is followed.
    text["activeId"] = text["documents"][0]["id"];
    writeSessionText(text);
    start();
    offer();
    ASSERT_EQ(tabNames(), (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(documents->activeChart().value(), documents->openDocuments().front()->chart);
}

TEST_F(SessionStoreTest, ChangesAreWrittenOnce400MsAfterTheLastAndEvery30Seconds)
{
    start();
    offer();
    openNew(QStringLiteral("First"));
    // Lets the write caused by opening the tab happen before the count is set to zero.
    clock.advance(std::chrono::seconds(1));
    steps.replaced = 0;

    // Three kinds of change, at 0, 50 and 100 ms, each push the write back. It is due 400 ms after
    // the last, at 500: nothing is written at 499, and one write covers all three.
    documents->markDocumentChanged(*documents->openDocuments().front());
    clock.advance(std::chrono::milliseconds(50));
    flipViewRefreshToggle();
    clock.advance(std::chrono::milliseconds(50));
    openNew(QStringLiteral("Second"));
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_EQ(steps.replaced, 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(steps.replaced, 1);
    EXPECT_EQ(readSession()["documents"].size(), 2u);

    // The periodic write, and none while suspended.
    clock.advance(std::chrono::seconds(30));
    EXPECT_GE(steps.replaced, 2);
    store->suspendAutomaticWrites();
    // The periodic write may have come more than once by now, so the checks below compare with
    // this count and not with a fixed number.
    const int before = steps.replaced;
    openNew(QStringLiteral("Third"));
    // Long enough for the debounce and for two periods of 30 s, neither of which may write.
    clock.advance(std::chrono::seconds(61));
    EXPECT_EQ(steps.replaced, before);
    // The tab opened during the suspension is not forgotten: it is written once, a debounce after
    // the resume.
    store->resumeAutomaticWrites();
    clock.advance(kSessionDebounce);
    EXPECT_EQ(steps.replaced, before + 1);
}

TEST_F(SessionStoreTest, AFailedRenameLeavesThePreviousSessionReadable)
{
    previousRunWithTwoTabs(false);
    // Set only now, since the preparing run needs its rename to succeed.
    steps.failRename = true;
    openNew(QStringLiteral("Third"));
    EXPECT_FALSE(store->writeSessionNow());
    EXPECT_FALSE(store->writeFinalSession(documents->openDocuments(), std::nullopt));
    // Three tabs are open, but the file still holds the two of the last successful write. With the
    // marker kept, the next start can offer them as after an unexpected end.
    EXPECT_EQ(readSession()["documents"].size(), 2u);
    EXPECT_TRUE(QFile::exists(store->runMarkerPath()));
}

// No key file is set here, so without the keyring there is no key at all. The old session must
// stay byte for byte, since the key that opens it may come back.
TEST_F(SessionStoreTest, WithTheKeyringUnavailableNothingIsWrittenAndTheKeyStays)
{
    previousRunWithTwoTabs(true);
    const QString key = keyring.values.value(QStringLiteral("chart_session_key_v1"));
    const QByteArray before = readWholeFile(sessionPath(), StoredFileKind::chart);
    keyring.available = false;
    told.clear();
    start();
    offer();
    EXPECT_EQ(told.size(), 1);
    openNew(QStringLiteral("Third"));
    EXPECT_FALSE(store->writeSessionNow());
    // Takes in at least one periodic write, which must neither touch the file nor tell the user a
    // second time.
    clock.advance(std::chrono::seconds(31));
    EXPECT_EQ(readWholeFile(sessionPath(), StoredFileKind::chart), before);
    keyring.available = true;
    EXPECT_EQ(keyring.values.value(QStringLiteral("chart_session_key_v1")), key);
    EXPECT_EQ(told.size(), 1);
}

// Desktops without a keyring daemon keep the key in the private key file and recover as any other.
TEST_F(SessionStoreTest, WithoutAKeyringTheKeyFileKeepsTheTabsAndTheUserIsToldOnce)
{
    keyFile = supportFolder() + QStringLiteral("/config/chart_session.key");
    const QString keptThere = translate(QStringLiteral("uiTheSessionKeyIsKeptInYourSettingsFolder"));
    keyring.available = false;
    previousRunWithTwoTabs(false);
    EXPECT_TRUE(store->keyInFile());
    EXPECT_EQ(told, QStringList {keptThere});
    // The file is readable and writable by its owner alone, and its folder can be entered by the
    // owner alone.
    EXPECT_EQ(modeBits(keyFile), 0600);
    EXPECT_EQ(modeBits(QFileInfo(keyFile).absolutePath()), 0700);
    // Still sealed: neither a chart name nor the key is readable in the session file.
    const QByteArray sealed = readWholeFile(sessionPath(), StoredFileKind::chart);
    EXPECT_EQ(sealed.left(8), QByteArrayLiteral("KVSESSN1"));
    EXPECT_FALSE(sealed.contains("Second"));
    // The key file holds the key as base64 text. trimmed() drops any white space around it, which
    // would otherwise keep the search from finding the key.
    EXPECT_FALSE(sealed.contains(readWholeFile(keyFile, StoredFileKind::settings).trimmed()));

    // The run was killed: the next start without a keyring recovers both tabs, and says nothing more.
    start();
    offer();
    EXPECT_EQ(asked, QStringList {translate(QStringLiteral("uiRecoverPreviousSession"))});
    EXPECT_EQ(tabNames(), (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(told, QStringList {keptThere});
    EXPECT_TRUE(keyring.values.isEmpty());

    // Once a keyring answers, the key moves there and the session still opens.
    keyring.available = true;
    store->writeSessionNow();
    start();
    offer();
    EXPECT_FALSE(store->keyInFile());
    EXPECT_FALSE(QFile::exists(keyFile));
    // The tabs can open only with the key that sealed them, so the keyring must have received the
    // key from the file and not a new one.
    EXPECT_EQ(tabNames(), (QStringList {QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(told, QStringList {keptThere});

    // A key file that holds no key sealed nothing: it gets a new key. One that cannot be read keeps
    // the tabs from being kept this run.
    keyring.available = false;
    writeBytes(keyFile, "not a key");
    start();
    offer();
    EXPECT_TRUE(store->keyInFile());
    EXPECT_EQ(QByteArray::fromBase64(readWholeFile(keyFile, StoredFileKind::settings)).size(), 32);
    QFile::remove(keyFile);
    // A folder at the path cannot be read as a file whatever rights the user has, whereas mode
    // bits would not stop root.
    QDir().mkpath(keyFile);
    start();
    offer();
    EXPECT_FALSE(store->keyInFile());
    EXPECT_EQ(told.last(), translate(QStringLiteral("uiOpenTabsCannotBeKeptTheKeyringIsUnavailable")));
}

TEST_F(SessionStoreTest, AnOrderlyCloseWritesTheLastSessionAndRemovesTheMarker)
{
    start();
    offer();
    EXPECT_TRUE(QFile::exists(store->runMarkerPath()));
    EXPECT_EQ(readWholeFile(store->runMarkerPath(), StoredFileKind::settings), QByteArrayLiteral("running"));
    openNew(QStringLiteral("Kept"));
    // Set before the close, and also lets the next start bring the tab back without a question.
    restore = RestoreTabsChoice::always;
    EXPECT_TRUE(documents->closeWindow([] {}));
    EXPECT_FALSE(QFile::exists(store->runMarkerPath()));
    EXPECT_EQ(readSession()["documents"].size(), 1u);

    // A close whose last write fails keeps the marker for the next start.
    start();
    offer();
    EXPECT_EQ(tabNames(), QStringList {QStringLiteral("Kept")});
    steps.failRename = true;
    // The close goes through although the session could not be written: a failed write does not
    // hold the window open, it only leaves the marker behind.
    EXPECT_TRUE(documents->closeWindow([] {}));
    EXPECT_TRUE(QFile::exists(store->runMarkerPath()));
}

} // namespace
} // namespace kelvora::test
