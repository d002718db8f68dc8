/*
 * Tests the small panels for language, rotation, varshaphala year, charting type and default
 * location, from the user's choice to its effects. Choices kept in the application settings are
 * stored first, then applied and followed by a view refresh, while those kept in the chart's view
 * state change the active record and announce it again. The fixture counts refreshes,
 * announcements and dismissals, so each test can tell which of the two paths ran and that a
 * refused choice ran neither. The default location does both: it stores a city and moves the
 * chart's transit moment. The last test compares the panels with reviewed images.
 */
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "common/moment.h"
#include "common/view/notice_area.h"
#include "common/view/screen_registry.h"
#include "common/view_refresh.h"
#include "dialogs/view/city_search_field.h"
#include "drawing/font_service.h"
#include "drawing/text_fit.h"
#include "objects/varshaphala/varshaphala_tables.h"
#include "settings/translation_service.h"
#include "settings_ui/default_location.h"
#include "settings_ui/settings_fixture.h"
#include "settings_ui/view/quick_panels.h"
#include "settings_ui/view/settings_page_widget.h"
#include "settings_ui/view/varshaphala_year_panel.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using kelvora::test::ScriptedPreferences;
using kelvora::test::storedSettings;

namespace {

// The texts come in as UTF-8, and a place without a time zone is built by passing an empty
// optional for `zone`.
Place cityPlace(qint64 id, const char* name, const char* state, const char* country, double lat, double lon,
    std::optional<QString> zone)
{
    Place place;
    place.city = {id, QString::fromUtf8(name), id, lat, lon, std::move(zone)};
    place.state.name = QString::fromUtf8(state);
    place.country.name = QString::fromUtf8(country);
    return place;
}

const Place kChennai
    = cityPlace(1264527, "Chennai", "Tamil Nadu", "India", 13.08, 80.27, QStringLiteral("Asia/Kolkata"));
const Place kLondon
    = cityPlace(2643743, "London", "England", "United Kingdom", 51.51, -0.13, QStringLiteral("Europe/London"));

class QuickPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        globalSettings() = newSettings();
        // Must follow the line above, which replaces the whole settings object and would undo it.
        globalSettings().cityId = int(kChennai.city.id);
        services.preferences = &store;
        services.activeChart = &activeChart;
        services.search = [this](const QString& text) {
            searches << text;
            QList<Place> found;
            for (const Place& p : {kChennai, kLondon}) {
                if (text.size() >= 3 && p.city.name.startsWith(text, Qt::CaseInsensitive)) {
                    found << p;
                }
            }
            return QtFuture::makeReadyFuture(found);
        };
        // Knows Chennai only, the city the settings start with; every other id is answered with an
        // empty optional.
        services.placeById = [](qint64 id) -> std::optional<Place> {
            return id == kChennai.city.id ? std::optional<Place>(kChennai) : std::nullopt;
        };
        services.registry = &registry;
        m_toggle = QObject::connect(&viewRefreshToggle(), &ObservableBase::changed, [this] { ++flips; });
        m_chart = QObject::connect(&activeChart, &ObservableBase::changed, [this] { ++announcements; });
    }
    void TearDown() override
    {
        QObject::disconnect(m_toggle);
        QObject::disconnect(m_chart);
        // The translation service is shared by the process, so a test that chose Tamil must not
        // leave it on for the next one.
        selectLanguage(translationService(), QStringLiteral("en"));
        globalSettings() = newSettings();
    }
    std::shared_ptr<ChartRecord> chartWithTransit()
    {
        auto chart = std::make_shared<ChartRecord>();
        // 10:00 at Chennai (+05:30) is 04:30 UTC.
        chart->view.transitDate = momentOfUtc(2024, 7, 1, 4, 30);
        // 19800 seconds are 5 h 30 min; with no summer time the transit clock reads 04:30 + 05:30
        // = 10:00.
        chart->view.timeZoneTransitSeconds = 19800;
        chart->view.dstOffsetTransitSeconds = 0;
        activeChart.setValue(chart);
        // Forgets the announcement of the chart just set, so tests count from zero.
        announcements = 0;
        return chart;
    }

    ScriptedPreferences store;
    Observable<std::shared_ptr<ChartRecord>> activeChart;
    ScreenRegistry registry;
    QuickPanelServices services;
    QStringList searches;
    int flips = 0;
    int announcements = 0;
    int dismissed = 0;
    std::function<void()> dismiss = [this] { ++dismissed; };

private:
    QMetaObject::Connection m_toggle;
    QMetaObject::Connection m_chart;
};

} // namespace

TEST_F(QuickPanelsTest, TamilMakesTheTamilFontTheFirstFallbackAndTheSmallerBaseSize)
{
    LanguagePanel panel(services, dismiss);
    panel.chooseLanguage(QStringLiteral("ta"));
    EXPECT_EQ(globalSettings().language, QStringLiteral("ta"));
    EXPECT_EQ(storedSettings(store)->language, QStringLiteral("ta"));
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(baseTextSize(), 15);
    EXPECT_EQ(tableConstantValue(), 15); // the page tables, rebuilt by the refresh
    // Starts from an empty style, so the fallback list found in the result comes from the settings
    // and the language in force.
    const TextStyle fitted = restyleForFit({}, textFitSettingsFrom(globalSettings()), 12);
    ASSERT_TRUE(fitted.fontFamilyFallback);
    // Under the service's name for it: the family itself, or its local alias once local files serve.
    EXPECT_EQ(fitted.fontFamilyFallback->value(0),
        fontService().styleForFamily(QStringLiteral("Noto Sans Tamil"), 400, FontStyle::normal).fontFamily);

    // Going back to English shows that the sizes are worked out anew on each change and return
    // from 15 to 16.
    LanguagePanel again(services, dismiss);
    again.chooseLanguage(QStringLiteral("en"));
    EXPECT_EQ(baseTextSize(), 16);
    EXPECT_EQ(tableConstantValue(), 16);
    EXPECT_EQ(flips, 2);
    EXPECT_EQ(storedSettings(store)->language, QStringLiteral("en"));
}

TEST_F(QuickPanelsTest, RotateOnTravelsWithTheDocumentAndReannouncesTheChart)
{
    const auto chart = chartWithTransit();
    RotateOnPanel panel(services, dismiss);
    EXPECT_TRUE(panel.choice(QStringLiteral("moon"))->isChecked());
    // A value that is not offered gives a null pointer, so this checks that there is no choice
    // "i".
    EXPECT_FALSE(panel.choice(QStringLiteral("i")));
    ASSERT_TRUE(panel.choice(QStringLiteral("ii")));
    panel.choice(QStringLiteral("ii"))->click();
    EXPECT_EQ(chart->view.rotateOn, QStringLiteral("ii"));
    // The record stays the same object; its view state was changed in place.
    EXPECT_EQ(activeChart.value(), chart);
    EXPECT_EQ(announcements, 2); // none, then the chart again
    // The rotation belongs to the chart's view state, so the preferences are not written, unlike
    // with the charting type below.
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(QuickPanelsTest, TheVarshaphalaYearTakesAnyWholeNumberAndNothingElse)
{
    const auto chart = chartWithTransit();
    VarshaphalaYearPanel panel(services, dismiss);
    EXPECT_EQ(panel.yearField()->text(), QStringLiteral("-1")); // never chosen
    // Letters, a decimal point and an empty field are each refused, and the stored year stays at
    // -1.
    for (const QString& wrong : {QStringLiteral("12a"), QStringLiteral("3.5"), QString()}) {
        SCOPED_TRACE(wrong.toStdString());
        panel.yearField()->setText(wrong);
        EXPECT_FALSE(panel.apply());
        EXPECT_EQ(chart->view.varshphalYear, -1);
        EXPECT_TRUE(panel.yearMarkedInvalid());
        QTest::keyClick(panel.yearField(), Qt::Key_1); // the next edit clears the mark
        EXPECT_FALSE(panel.yearMarkedInvalid());
    }
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(dismissed, 0);

    // OK at once on a chart never given a year stores -1 again, refreshes and closes.
    VarshaphalaYearPanel fresh(services, dismiss);
    QTest::mouseClick(fresh.findChild<QPushButton*>(QStringLiteral("varshaphalaYearOk")), Qt::LeftButton);
    EXPECT_EQ(chart->view.varshphalYear, -1);
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(dismissed, 1);
    // Reset so that the counts below belong to the two valid years alone.
    announcements = 0;
    dismissed = 0;

    struct Case {
        const char* text;
        int year;
    };
    // The negative year shows that a sign is accepted, not just digits.
    for (const Case& c : {Case {"35", 35}, Case {"-2", -2}}) {
        SCOPED_TRACE(c.text);
        panel.yearField()->setText(QLatin1String(c.text));
        // The same panel can be applied twice here because the dismiss callback only counts and
        // does not close it.
        QTest::keyClick(panel.yearField(), Qt::Key_Return);
        EXPECT_EQ(chart->view.varshphalYear, c.year);
        EXPECT_EQ(activeChart.value(), chart);
    }
    EXPECT_EQ(announcements, 4); // none, then the chart again, each time
    EXPECT_EQ(dismissed, 2);
}

TEST_F(QuickPanelsTest, ChartingTypeIsStoredAndRefreshesTheViews)
{
    ChartingTypePanel panel(services, dismiss);
    EXPECT_TRUE(panel.choice(QStringLiteral("southIndian"))->isChecked());
    panel.choice(QStringLiteral("northIndian"))->click();
    // Checked in memory and in the store: the first is what the views draw with, the second what
    // the next start reads.
    EXPECT_EQ(globalSettings().chartType, ChartStyle::northIndian);
    EXPECT_EQ(storedSettings(store)->chartType, ChartStyle::northIndian);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(dismissed, 1);
}

// A change the store does not take is not made: the panel stays, and the window says why.
TEST_F(QuickPanelsTest, AFailedStoreChangesNothingAndShowsTheFailure)
{
    store.failWith = QStringLiteral("disk full");
    // A copy of the whole settings object, so a change to any compared field would show, not only
    // to the two that were chosen.
    const AppSettings before = globalSettings();
    QWidget window;
    // The notice area and both panels are children of the window, which deletes them when it goes
    // out of scope.
    auto* notices = new NoticeArea(&window);
    auto* language = new LanguagePanel(services, dismiss, &window);
    language->chooseLanguage(QStringLiteral("ta"));
    auto* charting = new ChartingTypePanel(services, dismiss, &window);
    charting->chooseChartStyle(QStringLiteral("northIndian"));
    EXPECT_EQ(globalSettings(), before);
    // The language in use must not move ahead of the store: with the write refused, the
    // translations stay English.
    EXPECT_EQ(translationService().currentRecord().code, QStringLiteral("en"));
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(notices->text(), QStringLiteral("Could not save settings: disk full"));
}

TEST_F(QuickPanelsTest, DefaultLocationChangesOnlyOnSaveAndKeepsTheTransitClock)
{
    const auto chart = chartWithTransit();
    DefaultLocationPanel panel(services, dismiss);
    // The panel starts from the stored city id, which placeById turns into Chennai.
    EXPECT_EQ(panel.cityField()->text(), QStringLiteral("Chennai"));
    EXPECT_EQ(panel.placeLine()->text(), QStringLiteral("Tamil Nadu, India"));

    panel.cityField()->clear();
    QTest::keyClicks(panel.cityField(), QStringLiteral("Lo"));
    // The search result may be delivered through the event loop, so events run before the
    // suggestions are read.
    QCoreApplication::processEvents();
    // Two letters are below the search's minimum of three.
    EXPECT_TRUE(panel.cityField()->suggestions().isEmpty());
    QTest::keyClicks(panel.cityField(), QStringLiteral("n"));
    QCoreApplication::processEvents();
    ASSERT_EQ(panel.cityField()->suggestions().size(), 1);
    panel.cityField()->choose(kLondon);
    EXPECT_EQ(panel.selectedCity(), kLondon);
    EXPECT_EQ(panel.placeLine()->text(), QStringLiteral("England, United Kingdom"));
    EXPECT_EQ(globalSettings().cityId, kChennai.city.id); // nothing changes before Save
    EXPECT_EQ(store.writes, 0);

    panel.geocentricBox()->setChecked(true);
    panel.saveButton()->click();
    EXPECT_EQ(globalSettings().cityId, kLondon.city.id);
    EXPECT_TRUE(globalSettings().geocentricLatitude);
    EXPECT_EQ(storedSettings(store)->cityId, kLondon.city.id); // what the next start reads
    // The default place for new work takes its zone from the city just chosen.
    EXPECT_EQ(applicationDefaultPlace().zoneName, QStringLiteral("Europe/London"));
    EXPECT_EQ(announcements, 2);
    EXPECT_EQ(dismissed, 1);
    // Summer time in London: 10:00 BST is 09:00 UTC.
    EXPECT_EQ(chart->view.transitDate, momentOfUtc(2024, 7, 1, 9, 0));
    // The standard offset and the summer hour are kept apart: 0 + 3600 seconds give 10:00 for
    // 09:00 UTC.
    EXPECT_EQ(chart->view.timeZoneTransitSeconds, 0);
    EXPECT_EQ(chart->view.dstOffsetTransitSeconds, 3600);
}

TEST(KeepTransitClockInZone, ACityWithoutZoneOrAChartWithoutOffsetsKeepsTheTransit)
{
    ChartViewState view;
    view.transitDate = momentOfUtc(2024, 1, 1, 4, 30);
    view.timeZoneTransitSeconds = 19800;
    view.dstOffsetTransitSeconds = 0;
    // A copy taken before any call, used for comparison and as a complete starting state for the
    // winter case.
    const ChartViewState before = view;
    // Without a zone there is nothing to convert to, so the view state must come back unchanged.
    keepTransitClockInZone(view, QString());
    EXPECT_EQ(view, before);
    // With one offset missing the clock time shown cannot be worked out, so the moment stays even
    // though a zone is given.
    view.dstOffsetTransitSeconds.reset();
    keepTransitClockInZone(view, QStringLiteral("Europe/London"));
    EXPECT_EQ(view.transitDate, before.transitDate);
    // Winter in London: 10:00 GMT is 10:00 UTC.
    ChartViewState winter = before;
    // 04:30 UTC + 05:30 gives the clock time 10:00, and London's offset on 1 January is zero.
    keepTransitClockInZone(winter, QStringLiteral("Europe/London"));
    EXPECT_EQ(winter.transitDate, momentOfUtc(2024, 1, 1, 10, 0));
    EXPECT_EQ(winter.dstOffsetTransitSeconds, 0);
    // Sydney's summer time began at 16:00 UTC on 5 October 2024, 02:00 of its clock on the 6th. A
    // clock showing 20:00 on the 5th still reads standard time there: offsets taken at 20:00 UTC
    // would be the summer ones and show 19:00.
    ChartViewState evening;
    evening.transitDate = momentOfUtc(2024, 10, 5, 14, 30); // 20:00 at Chennai
    evening.timeZoneTransitSeconds = 19800;
    evening.dstOffsetTransitSeconds = 0;
    keepTransitClockInZone(evening, QStringLiteral("Australia/Sydney"));
    // 20:00 minus Sydney's standard 10 hours is 10:00 UTC, six hours before the change, so
    // standard time is right for this moment.
    EXPECT_EQ(evening.transitDate, momentOfUtc(2024, 10, 5, 10, 0));
    EXPECT_EQ(evening.timeZoneTransitSeconds, 36000);
    EXPECT_EQ(evening.dstOffsetTransitSeconds, 0);
}

TEST_F(QuickPanelsTest, SaveWithoutACityKeepsThePanelOpen)
{
    // Replaced before the panel is built, so the id in the settings leads to no place and the
    // panel starts without a city.
    services.placeById = [](qint64) { return std::optional<Place>(); };
    DefaultLocationPanel panel(services, dismiss);
    panel.saveDefaultLocation();
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(store.writes, 0);
}

namespace {

// A panel as the menu bar's frame shows it, 360 wide and as tall as it asks.
QImage panelImage(QWidget& panel)
{
    // The size is set before showing, so the picture does not depend on what a window manager
    // would choose.
    panel.resize(360, panel.sizeHint().height());
    panel.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    // Converted to one fixed pixel format, so the comparison does not depend on the format the
    // grab returns.
    return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void writeCatalog(const QString& folder, const char* code, const char* name)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QString::fromLatin1(code) + QStringLiteral(".json")));
    // A failed assertion leaves only this helper, not the test; the count of languages asserted
    // later catches a missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Wrapping the first piece in a QByteArray makes the plus signs join text, as two plain
    // literals cannot be added. Code and name go in unescaped, so neither may hold a quote or a
    // backslash.
    file.write(QByteArray(R"({"code": ")") + code + R"(", "name": ")" + name + R"(", "translations": {}})");
}

} // namespace

TEST_F(QuickPanelsTest, ThePanelsLookAsReviewed)
{
    // Three languages on disk and a language editor registered: the panel offers both.
    QTemporaryDir support;
    // Stays empty, so all three languages come from the files written below the support folder.
    QTemporaryDir assets;
    const QString languages = support.filePath(QStringLiteral("languages"));
    writeCatalog(languages, "en", "English");
    writeCatalog(languages, "hi", "हिन्दी");
    writeCatalog(languages, "ta", "தமிழ்");
    // A service of its own, so loading these catalogues does not touch the one shared by the
    // process.
    TranslationService translations;
    translations.setApplicationSupportFolder(support.path());
    translations.setAssetFolder(assets.path());
    translations.loadLanguages();
    ASSERT_EQ(translations.languages().size(), 3u);
    selectLanguage(translations, QStringLiteral("en"));
    services.translations = &translations;
    // Registered before the language panel is built, which then has its edit button.
    registry.add(QString::fromLatin1(kLanguageEditorKey), [](QWidget*) {});

    LanguagePanel language(services, dismiss);
    ASSERT_TRUE(language.findChild<QPushButton*>(QStringLiteral("editLanguage")));
    EXPECT_TRUE(language.choice(QStringLiteral("en"))->isChecked());
    test::expectMatchesReviewedImage(panelImage(language), QStringLiteral("golden/quick_panel_language.png"), 300);

    // The rotation is set explicitly, so the checked entry in the reviewed image does not hang on
    // a default.
    chartWithTransit()->view.rotateOn = QStringLiteral("moon");
    RotateOnPanel rotate(services, dismiss);
    test::expectMatchesReviewedImage(panelImage(rotate), QStringLiteral("golden/quick_panel_rotate_on.png"), 300);

    ChartingTypePanel chartingType(services, dismiss);
    test::expectMatchesReviewedImage(
        panelImage(chartingType), QStringLiteral("golden/quick_panel_charting_type.png"), 300);

    DefaultLocationPanel location(services, dismiss);
    test::expectMatchesReviewedImage(
        panelImage(location), QStringLiteral("golden/quick_panel_default_location.png"), 300);
}
