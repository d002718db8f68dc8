/*
 * Shows a birth chart page in shipped languages and checks it on two levels: the text runs of the
 * laid-out page with the font families they ask for, and the drawn page against reviewed images.
 * The fixture pins what would make the page vary, namely the present instant, the document font
 * and the folder of the languages, and then switches language by clicking the language panel. The
 * last test stands apart from the page and compares the family names inside font files with those
 * the languages ask for.
 */
#include <QFontDatabase>
#include <QRawFont>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "common/moment.h"
#include "documents/view/document_page_view.h"
#include "documents/view/main_screen_fixture.h"
#include "drawing/font_service.h"
#include "drawing/layout_engine.h"
#include "drawing/text_style.h"
#include "objects/object_kinds.h"
#include "objects/view/object_views.h"
#include "objects/view/page_viewport_widget.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "settings_ui/view/quick_panels.h"
#include "support/delhi_analysis.h"
#include "support/view/golden_image.h"

using namespace kelvora;
using namespace kelvora::test;

namespace {

// The text of every paragraph of the page with the font families it is drawn in.
void collectRuns(const LaidOutNode& node, std::vector<StyledRun>& runs)
{
    // The node's own runs come before those of its children, depth first.
    for (StyledRun& run : flattenSpan(node.text)) {
        runs.push_back(std::move(run));
    }
    for (const LaidOutNode& child : node.children) {
        collectRuns(child, runs);
    }
}

// Looks at the main family and the fallbacks of the style, each in three spellings: as given, as
// localFamilyName() makes it, and with both sides sanitized. It tells which families the run asks
// for, not which one supplied the glyphs.
bool drawnInFamilyOf(const StyledRun& run, const QString& script)
{
    const QString sanitized = sanitizeFamilyName(script);
    QStringList families = run.style.fontFamilyFallback.value_or(QStringList());
    families.prepend(run.style.fontFamily.value_or(QString()));
    return std::any_of(families.begin(), families.end(), [&](const QString& family) {
        return family == script || family == localFamilyName(script) || sanitizeFamilyName(family) == sanitized;
    });
}

// The Delhi chart's page in the process's languages, seeded from the shipped catalogs, switched
// through the language panel as a user would.
class ShippedLanguagePages : public MainScreenFixture {
protected:
    QTemporaryDir support;
    QString previousLanguage;

    void SetUp() override
    {
        MainScreenFixture::SetUp();
        installProgramObjectViews(objectKindRegistry());
        // Read before the test changes the language, for TearDown to put back.
        previousLanguage = globalSettings().language;
        // The script faces from Debian's files by path, as the program installs them from its archive.
        for (const char* file : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSansTamil-Regular.ttf",
                 "NotoSansTamil-Bold.ttf", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/") + file);
        }
        globalSettings().documentFontFamily = QStringLiteral("Noto Sans");
        // Set before the load, so that the languages are loaded with the temporary folder in place
        // and not with one left by an earlier test.
        translationService().setApplicationSupportFolder(support.path());
        translationService().loadLanguages();
        // A fixed present keeps the page the same on every run. 06:30 UTC is 12:00 in India, which
        // is 5:30 ahead.
        fixPresentInstant(momentOfUtc(2025, 1, 1, 6, 30, 0));
    }
    void TearDown() override
    {
        fixPresentInstant(std::nullopt);
        selectLanguage(translationService(), QStringLiteral("en"));
        // Written after the switch to English, so the earlier code stands whatever that switch
        // stored in the settings.
        globalSettings().language = previousLanguage;
        MainScreenFixture::TearDown();
    }

    // Clicks the button of a panel that is built but not shown. The events are processed before
    // returning, so that work queued by the change is done when the caller reads the page. An
    // unknown code ends this helper with a failure, not the calling test.
    void choose(const QString& code)
    {
        QuickPanelServices services;
        services.preferences = &preferences;
        LanguagePanel panel(services, {});
        QAbstractButton* choice = panel.choice(code);
        ASSERT_NE(choice, nullptr) << code.toStdString();
        choice->click();
        QCoreApplication::processEvents();
    }

    std::vector<StyledRun> pageRuns()
    {
        std::vector<StyledRun> runs;
        const LaidOutNode* laid = screen->pageArea()->page()->viewport()->surface()->laidOut();
        // A page that is not laid out is reported here and gives an empty list, so the callers'
        // searches fail instead of reading through a null pointer.
        EXPECT_TRUE(laid);
        if (laid) {
            collectRuns(*laid, runs);
        }
        return runs;
    }

    // The Sun's sign (Gemini) and the Sun itself show in the language, in its script face.
    void expectNamesInScript(const QString& gemini, const QString& sun, const QString& script)
    {
        const std::vector<StyledRun> runs = pageRuns();
        for (const QString& text : {gemini, sun}) {
            SCOPED_TRACE(text.toStdString());
            // The whole run must be the name, apart from spaces around it; a name inside a longer
            // text does not count.
            const auto it = std::find_if(
                runs.begin(), runs.end(), [&](const StyledRun& run) { return run.text.trimmed() == text; });
            ASSERT_NE(it, runs.end());
            EXPECT_TRUE(drawnInFamilyOf(*it, script));
        }
        // The English name must be gone as well: finding the translated one alone would not show
        // that it took its place.
        EXPECT_TRUE(std::none_of(runs.begin(), runs.end(),
            [](const StyledRun& run) { return run.text.trimmed() == QStringLiteral("Gemini"); }));
    }

    // One fixed pixel format keeps the comparison independent of the format the platform uses for
    // pixmaps.
    QImage grab() { return screen->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

} // namespace

TEST_F(ShippedLanguagePages, TheBirthChartPageShowsTamilThenHindiInTheirScriptFaces)
{
    controller->load();
    MainScreenParts parts;
    // Hands over the prepared analysis within the call itself, so the page does not wait for a
    // calculation.
    parts.compute = [](const std::shared_ptr<ChartRecord>&, const ChartAnalysisRefresh::Completion& done) {
        done(delhiAnalysis(), nullptr);
    };
    MainScreen& s = showScreen(std::move(parts), 1400);
    openNew(QStringLiteral("delhi"));
    ASSERT_EQ(s.bodyState(), BodyState::page);

    choose(QStringLiteral("ta"));
    EXPECT_EQ(translationService().currentRecord().name, QStringLiteral("தமிழ்"));
    expectNamesInScript(QStringLiteral("மிதுனம்"), QStringLiteral("சூரியன்"), QStringLiteral("Noto Sans Tamil"));
    expectMatchesReviewedImage(grab(), QStringLiteral("golden/birth_chart_page_tamil.png"), 300);

    // Chosen while the page is in Tamil, so this switch goes from one script to another without
    // passing through English.
    choose(QStringLiteral("hi"));
    EXPECT_EQ(translationService().currentRecord().name, QStringLiteral("हिन्दी"));
    expectNamesInScript(QStringLiteral("मिथुन"), QStringLiteral("सूर्य"), QStringLiteral("Noto Sans Devanagari"));
    expectMatchesReviewedImage(grab(), QStringLiteral("golden/birth_chart_page_hindi.png"), 300);
}

// The faces the program unpacks carry the family names that the languages ask for.
TEST(ShippedLanguageFonts, EachScriptFileHoldsTheFamilyItsLanguageAsksFor)
{
    for (const char* code : {"hi", "gu", "kn", "ml", "ta", "te"}) {
        SCOPED_TRACE(code);
        const std::optional<QString> family = fontFamilyForLanguage(QString::fromLatin1(code));
        ASSERT_TRUE(family);
        // The file name is the family without its spaces: Noto Sans Tamil gives
        // NotoSansTamil-Regular.ttf.
        const QString file = QStringLiteral("/usr/share/fonts/truetype/noto/") + QString(*family).remove(u' ')
            + QStringLiteral("-Regular.ttf");
        // QRawFont loads this very file without the font database, so no substituted font can hide
        // a wrong family name.
        const QRawFont raw(file, 12);
        ASSERT_TRUE(raw.isValid()) << file.toStdString();
        EXPECT_EQ(raw.familyName(), *family);
    }
}
