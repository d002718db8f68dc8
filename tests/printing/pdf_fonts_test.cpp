#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "drawing/font_service.h"
#include "printing/pdf_fonts.h"
#include "support/blocking_fifo.h"
#include "support/test_support.h"

using namespace kelvora;

namespace {

using test::writeFile;

// A fonts folder whose files hold their own names, and the faces chosen, by those names.
struct FontFolder {
    QTemporaryDir support;
    explicit FontFolder(std::initializer_list<const char*> files)
    {
        for (const char* name : files) {
            writeFile(support.path() + QStringLiteral("/google_fonts/") + QLatin1String(name), QByteArray(name));
        }
    }
    QString faces(const QString& family) const
    {
        QStringList names;
        for (const QByteArray& bytes : loadLocalFonts(support.path(), family)) {
            names << QString::fromLatin1(bytes);
        }
        return names.join(QLatin1Char(' '));
    }
};

} // namespace

TEST(LoadLocalFonts, ChoosesTheDocumentFacesThenTheScriptFaces)
{
    const FontFolder folder {"NotoSerif-Bold.ttf", "NotoSerif-Regular.ttf", "NotoSerif-Italic.ttf", "Roboto-Bold.ttf",
        "Roboto-Regular.ttf", "NotoSansTamil-Regular.ttf", "NotoSansDevanagari-Regular.ttf",
        "NotoSansDevanagari-Bold.ttf", "Lato-Bold.ttf", "Inter-Medium.ttf", "Caps-Regular.TTF",
        "NotoSansTelugu-Regular.TTF", "Lato.txt", "sub/Zilla-Regular.ttf"};
    struct Case {
        const char* family;
        const char* faces;
    };
    const Case cases[] = {
        {"Noto Serif", "NotoSerif-Regular.ttf NotoSerif-Bold.ttf"},
        {"Noto Sans Devanagari", "NotoSansDevanagari-Regular.ttf NotoSansDevanagari-Bold.ttf"},
        // Bold only, or another style only: that file serves as both faces.
        {"Lato", "Lato-Bold.ttf Lato-Bold.ttf"},
        {"Inter", "Inter-Medium.ttf Inter-Medium.ttf"},
        // No family file: Roboto's regular face for both; ".TTF" is no family file, keys keep their case,
        // and sub-folders are not searched.
        {"Unknown", "Roboto-Regular.ttf Roboto-Regular.ttf"},
        {"Caps", "Roboto-Regular.ttf Roboto-Regular.ttf"},
        {"lato", "Roboto-Regular.ttf Roboto-Regular.ttf"},
        {"Zilla", "Roboto-Regular.ttf Roboto-Regular.ttf"},
        // Roboto is entry 0 and the first fallback.
        {"Roboto", "Roboto-Regular.ttf Roboto-Bold.ttf"},
    };
    // The script faces follow in their fixed order; Telugu only under its lower-case name, so not here.
    const QString fallbacks
        = QStringLiteral(" Roboto-Regular.ttf NotoSansDevanagari-Regular.ttf NotoSansTamil-Regular.ttf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(folder.faces(QLatin1String(c.family)), QLatin1String(c.faces) + fallbacks);
    }
}

TEST(LoadLocalFonts, OnlyRobotoAndFailures)
{
    QTemporaryDir support;
    EXPECT_THROW(loadLocalFonts(support.path(), QStringLiteral("Roboto")), IoError);

    const QString fonts = support.path() + QStringLiteral("/google_fonts/");
    writeFile(fonts + QStringLiteral("Lato-Regular.ttf"), "lato");
    // No match and no Roboto file to fall back to.
    EXPECT_THROW(loadLocalFonts(support.path(), QStringLiteral("Roboto")), IoError);

    writeFile(fonts + QStringLiteral("Roboto-Regular.ttf"), "reg");
    writeFile(fonts + QStringLiteral("Roboto-Bold.ttf"), "bold");
    const QList<QByteArray> expected = {"reg", "bold", "reg"};
    EXPECT_EQ(loadLocalFonts(support.path(), QStringLiteral("Roboto")), expected);
}

TEST(LoadLocalFonts, APipeNamedLikeTheFallbackFaceFailsWithoutWaiting)
{
    // The listing leaves the pipe out, but the fallback names Roboto-Regular.ttf directly.
    QTemporaryDir support;
    const QString fonts = support.path() + QStringLiteral("/google_fonts/");
    writeFile(fonts + QStringLiteral("Lato.txt"), "not a font");
    const QString pipe = fonts + QStringLiteral("Roboto-Regular.ttf");
    ASSERT_TRUE(test::makeFifo(pipe));
    bool failed = false;
    EXPECT_TRUE(test::returnsWithoutAWriter(pipe, [&] {
        try {
            loadLocalFonts(support.path(), QStringLiteral("Lato"));
        } catch (const IoError&) {
            failed = true;
        }
    }));
    EXPECT_TRUE(failed);
}

TEST(LoadPdfFont, UnknownFamiliesArePreparedAsRobotoOnce)
{
    FontService service;
    EXPECT_EQ(loadPdfFont(service, QStringLiteral("No Such Family")), QStringLiteral("Roboto"));
    EXPECT_EQ(loadPdfFont(service, QStringLiteral("Another Unknown")), QStringLiteral("Roboto"));
    EXPECT_EQ(service.styleCacheSize(), 1);
}

TEST(LoadPdfFont, AFailedLocalLoadIsReported)
{
    QTemporaryDir support;
    writeFile(support.path() + QStringLiteral("/Roboto-Regular.ttf"), "not a font");
    FontService service;
    service.setRegistrar([](const QList<QByteArray>&) { return QStringList(); });
    service.useLocalFontFolder(support.path());
    EXPECT_THROW(loadPdfFont(service, QStringLiteral("Roboto")), IoError);
}
