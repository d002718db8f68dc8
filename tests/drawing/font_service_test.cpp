/*
 * Covers the way from a requested family name to the font files that serve it. Unknown names
 * become Roboto, some languages add a script face as fallback, and after a local folder has been
 * scanned the names switch to local ones. Loading is done in two steps: ensureLocalFamily queues a
 * family and finishPendingLoads completes it, so results are checked after the second call. Pipes,
 * folders and oversized files with font names must neither block nor be loaded.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/json.h"
#include "drawing/font_file.h"
#include "drawing/font_service.h"
#include "settings/app_settings.h"
#include "support/blocking_fifo.h"

namespace kelvora {
namespace {

TEST(FontNames, SanitisedAndLocalNames)
{
    EXPECT_EQ(sanitizeFamilyName(QStringLiteral("Noto Sans Devanagari")), QStringLiteral("notosansdevanagari"));
    EXPECT_EQ(
        localFamilyName(QStringLiteral("Noto Sans Devanagari")), QStringLiteral("KelvoraLocal_notosansdevanagari"));
    // Letters are lowered and anything other than ASCII letters and digits is dropped, so the
    // space, the dash, the accented letter and the exclamation mark vanish.
    EXPECT_EQ(sanitizeFamilyName(QStringLiteral("Slabo 27px-É!")), QStringLiteral("slabo27px"));
    EXPECT_EQ(knownFamilyOrDefault(QStringLiteral("Lobster")), QStringLiteral("Lobster"));
    EXPECT_EQ(knownFamilyOrDefault(QStringLiteral("No Such Family")), QStringLiteral("Roboto"));
    EXPECT_EQ(knownFamilyOrDefault(QString()), QStringLiteral("Roboto"));
}

TEST(FontNames, ScriptFontOnlyForTheSixExactCodes)
{
    EXPECT_EQ(fontFamilyForLanguage(QStringLiteral("ta")), QStringLiteral("Noto Sans Tamil"));
    EXPECT_EQ(fontFamilyForLanguage(QStringLiteral("hi")), QStringLiteral("Noto Sans Devanagari"));
    // The match is on the whole code: "hi" has a script face, but "hi-IN" is not shortened to it.
    for (const char* code : {"en", "bn", "hi-IN", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(fontFamilyForLanguage(QString::fromLatin1(code)));
    }
}

// Each shipped interface language other than English draws in its Noto Sans script face, whose
// regular and bold files the "googlefonts" archive holds.
TEST(FontNames, EveryShippedLanguageHasItsScriptFaceInTheFontArchive)
{
    QFile list(QStringLiteral(":/assets/fonts/google_font_files.json"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringList files;
    for (const Json& name : parseJson(list.readAll().toStdString())) {
        files << toQString(name);
    }
    const QStringList catalogs
        = QDir(QStringLiteral(":/assets/languages")).entryList({QStringLiteral("*.json")}, QDir::Files);
    // English and the six languages with a script face. A new language file has to be counted
    // here.
    ASSERT_EQ(catalogs.size(), 7);
    for (const QString& catalog : catalogs) {
        const QString code = QFileInfo(catalog).completeBaseName();
        SCOPED_TRACE(code.toStdString());
        const std::optional<QString> family = fontFamilyForLanguage(code);
        if (code == QStringLiteral("en")) {
            EXPECT_FALSE(family);
            continue;
        }
        ASSERT_TRUE(family);
        EXPECT_TRUE(family->startsWith(QStringLiteral("Noto Sans ")));
        // Works on a copy because remove() edits the string in place. "Noto Sans Tamil" becomes
        // "NotoSansTamil", the stem of its file names.
        const QString stem = QString(*family).remove(u' ');
        EXPECT_TRUE(files.contains(stem + QStringLiteral("-Regular.ttf")));
        EXPECT_TRUE(files.contains(stem + QStringLiteral("-Bold.ttf")));
    }
}

// Gives each test a temporary folder of named files and a service whose registrar is replaced by a
// counter. The files hold no real font data, which does not matter because the bytes never reach a
// font engine.
class LocalFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name :
            {"NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf", "Roboto-Regular.ttf", "Lobster.ttf", "notes.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("font");
        }
        // A folder whose name ends like a font file, to show that the scan looks at more than the
        // name.
        QDir(dir.path()).mkdir(QStringLiteral("Sub-Folder.ttf"));
        service.setRegistrar([this](const QList<QByteArray>& files) {
            ++registrations;
            // The returned family name states how many files were passed in, so a test can read
            // the number back through resolvedFamilies.
            return QStringList {QStringLiteral("Registered %1").arg(files.size())};
        });
    }
    // Declared before the service, so the folder is removed after the service is destroyed.
    QTemporaryDir dir;
    FontService service;
    int registrations = 0;
};

TEST_F(LocalFonts, ScanFilesFamiliesAndSwitchesToLocalNames)
{
    // Puts a style with the plain family name into the cache. Switching to local fonts must empty
    // the cache, or that name would still be handed out.
    EXPECT_EQ(service.styleForFamily(QStringLiteral("Lobster"), 400, FontStyle::normal).fontFamily,
        QStringLiteral("Lobster"));
    EXPECT_EQ(service.styleCacheSize(), 1);
    service.useLocalFontFolder(dir.path());
    EXPECT_TRUE(service.useLocalFonts());
    EXPECT_EQ(service.styleCacheSize(), 0);
    // The part before the dash names the family, so the regular and bold files share one entry.
    EXPECT_EQ(service.localFiles().value(QStringLiteral("notosanstamil")).size(), 2);
    // Without a dash the name before ".ttf" counts, so "Lobster.ttf" serves the family Lobster.
    EXPECT_EQ(service.localFiles().value(QStringLiteral("lobster")).size(), 1);
    EXPECT_EQ(service.localFiles().size(), 3); // not the text file nor the folder

    EXPECT_EQ(
        withFontFamily(service, QStringLiteral("Lobster"), {}).fontFamily, QStringLiteral("KelvoraLocal_lobster"));
    // An unknown family is first replaced by Roboto and then given its local name.
    EXPECT_EQ(withFontFamily(service, QStringLiteral("Unknown"), {}).fontFamily, QStringLiteral("KelvoraLocal_roboto"));
}

TEST_F(LocalFonts, OneRegistrationPerFamilyAndMissingFilesFail)
{
    service.useLocalFontFolder(dir.path());
    int notified = 0;
    QObject::connect(&service, &FontService::changed, [&] { ++notified; });
    service.ensureLocalFamily(QStringLiteral("Noto Sans Tamil"));
    // Asked again while the first request is still pending; it must not queue a second load.
    service.ensureLocalFamily(QStringLiteral("Noto Sans Tamil"));
    service.ensureLocalFamily(QStringLiteral("Open Sans")); // known, but no files
    service.finishPendingLoads();
    // Both requests for Tamil share one registration, and Open Sans has no files to hand to the
    // registrar.
    EXPECT_EQ(registrations, 1);
    // One signal for the family that loaded and one for the family that failed.
    EXPECT_EQ(notified, 2);
    const auto& loads = service.pendingLocalLoads();
    EXPECT_EQ(loads.at(QStringLiteral("Noto Sans Tamil")).state, FontService::LocalLoad::State::loaded);
    EXPECT_EQ(loads.at(QStringLiteral("Open Sans")).state, FontService::LocalLoad::State::failed);
    EXPECT_EQ(loads.at(QStringLiteral("Open Sans")).error, QStringLiteral("Local font is missing: Open Sans"));
    // Qt knows the font by its own name: the alias map answers for the local name.
    EXPECT_EQ(service.resolvedFamilies(QStringLiteral("KelvoraLocal_notosanstamil")),
        QStringList {QStringLiteral("Registered 2")});
    // A failed family is not tried again until the next scan.
    service.ensureLocalFamily(QStringLiteral("Open Sans"));
    service.finishPendingLoads();
    // Still two, so the repeated request for the failed family caused no new attempt.
    EXPECT_EQ(notified, 2);
}

TEST(ReadFontFile, OnlyRegularFilesUpToTheLimit)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    // ASSERT macros need a function returning void, and a failure leaves just this lambda, not the
    // test around it.
    const auto sized = [&](const char* name, qint64 size) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse: no time spent writing
    };
    // The limit itself is accepted and one byte more is refused.
    sized("Full-Regular.ttf", kFontFileLimit);
    sized("Huge-Regular.ttf", kFontFileLimit + 1);
    // Opening a pipe for reading normally waits until something opens it for writing, so the
    // reader has to find out the file type without such a wait.
    ASSERT_TRUE(test::makeFifo(path("Pipe-Regular.ttf")));
    ASSERT_TRUE(QFile::link(path("Full-Regular.ttf"), path("Link-Regular.ttf")));
    // Links are judged by their target: the one to a regular file is read, the one to a pipe is
    // refused.
    ASSERT_TRUE(QFile::link(path("Pipe-Regular.ttf"), path("PipeLink-Regular.ttf")));
    QDir(dir.path()).mkdir(QStringLiteral("Folder-Regular.ttf"));

    struct Case {
        const char* name;
        qint64 size; // -1: not read
    };
    const Case cases[] = {
        {"Full-Regular.ttf", kFontFileLimit},
        {"Link-Regular.ttf", kFontFileLimit},
        {"Huge-Regular.ttf", -1},
        {"Pipe-Regular.ttf", -1},
        {"PipeLink-Regular.ttf", -1},
        {"Folder-Regular.ttf", -1},
        {"Missing-Regular.ttf", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QByteArray> bytes;
        EXPECT_TRUE(test::returnsWithoutAWriter(path("Pipe-Regular.ttf"), [&] { bytes = readFontFile(path(c.name)); }));
        // -1 stands for no result and differs from an empty file, which would give 0.
        EXPECT_EQ(bytes ? bytes->size() : -1, c.size);
    }
}

TEST_F(LocalFonts, APipeNamedLikeAFontIsSkippedWithoutWaiting)
{
    // Shares the family of Roboto-Regular.ttf from the fixture and must exist before the folder is
    // scanned.
    const QString pipe = dir.filePath(QStringLiteral("Roboto-Bold.ttf"));
    ASSERT_TRUE(test::makeFifo(pipe));
    service.useLocalFontFolder(dir.path());
    service.ensureLocalFamily(QStringLiteral("Roboto"));
    service.ensureLocalFamily(QStringLiteral("Noto Sans Tamil"));
    EXPECT_TRUE(test::returnsWithoutAWriter(pipe, [this] { service.finishPendingLoads(); }));
    // Roboto's regular file still registers; the pipe adds nothing.
    EXPECT_EQ(service.pendingLocalLoads().at(QStringLiteral("Roboto")).state, FontService::LocalLoad::State::loaded);
    // One file reached the registrar for Roboto, its regular face.
    EXPECT_EQ(
        service.resolvedFamilies(QStringLiteral("KelvoraLocal_roboto")), QStringList {QStringLiteral("Registered 1")});
    // One for Roboto and one for Tamil, so the pipe did not keep the next family from loading.
    EXPECT_EQ(registrations, 2);
}

TEST_F(LocalFonts, TamilFallbackComesFirst)
{
    service.useLocalFontFolder(dir.path());
    TextStyle style;
    style.fontFamilyFallback = QStringList {QStringLiteral("A"), QStringLiteral("B")};
    // The script face goes in front under its local name, because a local folder is in use, and
    // the existing fallbacks keep their order behind it.
    const TextStyle out = withLanguageFallback(service, style, QStringLiteral("ta"));
    EXPECT_EQ(*out.fontFamilyFallback,
        (QStringList {QStringLiteral("KelvoraLocal_notosanstamil"), QStringLiteral("A"), QStringLiteral("B")}));
    // English has no script face, so the style comes back equal to the one passed in.
    EXPECT_EQ(withLanguageFallback(service, style, QStringLiteral("en")), style);
}

TEST(FontService, MissingFolderKeepsWebMode)
{
    FontService service;
    EXPECT_THROW(service.useLocalFontFolder(QStringLiteral("/nonexistent/fonts")), IoError);
    // The failed call must leave the mode as it was, with no half-made switch to local names.
    EXPECT_FALSE(service.useLocalFonts());
}

TEST(AppTextStyle, OnlyFamilyAndFallbackSetWithoutArguments)
{
    // The unknown family turns into Roboto, and the language code adds its script face as the one
    // fallback.
    const TextStyle style = appTextStyle({}, {QStringLiteral("Not A Catalogue Family"), QStringLiteral("hi")});

    EXPECT_EQ(style.fontFamily, QStringLiteral("Roboto"));
    EXPECT_EQ(*style.fontFamilyFallback, QStringList {QStringLiteral("Noto Sans Devanagari")});
    EXPECT_FALSE(style.fontWeight); // the lookup used 400, the style keeps none
    EXPECT_FALSE(style.fontSize);
    EXPECT_FALSE(style.color);
    EXPECT_TRUE(style.inherit);
}

TEST(FontService, SortedCatalogueIgnoresCase)
{
    FontService service;
    const QStringList& names = service.sortedFamilies();
    // Stops the test on a short or empty list, where front() and back() would not be valid.
    ASSERT_GT(names.size(), 100);
    EXPECT_EQ(names.front(), QStringLiteral("ABeeZee"));
    EXPECT_EQ(names.back(), QStringLiteral("Zilla Slab Highlight"));
    // Compared without case, "dm sans" precedes "dosis" because m comes before o.
    EXPECT_LT(names.indexOf(QStringLiteral("DM Sans")), names.indexOf(QStringLiteral("Dosis")));
}

} // namespace
} // namespace kelvora
