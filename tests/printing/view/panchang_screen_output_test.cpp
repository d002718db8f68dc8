/*
 * Runs the PDF output through the real panchang screen and its buttons, with the build and preview
 * steps replaced by counting lambdas. A click goes from the screen to the output action, which
 * builds or reuses the bytes and then shows them. The second test inspects the preview dialog
 * without showing it.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/view/help_button.h"
#include "panchang_ui/panchang_inputs.h"
#include "printing/view/panchang_screen_output.h"
#include "printing/view/pdf_preview_dialog.h"
#include "settings/app_settings.h"
#include "support/test_support.h"
#include "support/view/panchang_screen_fixture.h"

namespace kelvora {
namespace {

// The panchang screen at Ujjain whose output builds a stand-in PDF, counting the builds and
// recording whether the buttons were disabled while the PDF was made and shown.
TEST(PanchangScreenOutput, APreviewIsBuiltOncePerDayAndHeaderAndButtonsWaitForIt)
{
    const QString header = globalSettings().printHeader;
    int builds = 0;
    int previews = 0;
    // The services are made before the screen that uses them, so the build lambda reaches the
    // screen through this pointer, which is set before the first click.
    PanchangScreen* current = nullptr;
    bool disabledWhileGenerating = true;
    PanchangOutputServices services;
    services.loadFonts = [] { return QList<QByteArray>(); };
    services.loadIcon = [](const QString&) { return QByteArray(); };
    services.build = [&](PanchangReport) {
        ++builds;
        for (const char* action : {"preview", "print", "pdf"}) {
            // The value can only fall from true to false, so one enabled button in any build fails
            // the check at the end.
            disabledWhileGenerating
                = disabledWhileGenerating && !current->outputButton(QLatin1String(action))->isEnabled();
        }
        return QtFuture::makeReadyFuture(QByteArray("%PDF-1.4 stand-in"));
    };
    services.preview = [&](QWidget*, const QByteArray& bytes, const QString& fileName) {
        ++previews;
        EXPECT_EQ(bytes, QByteArray("%PDF-1.4 stand-in"));
        EXPECT_EQ(fileName, QStringLiteral("Panchang_2024-03-25.pdf"));
    };
    DailyPanchangRunner runner;
    PanchangScreenEnvironment environment = test::ujjainScreenEnvironment(runner);
    environment.output = panchangOutputAction(services);
    PanchangScreen screen(std::move(environment));
    current = &screen;
    screen.show();
    // The day is calculated after the screen opens. Clicking before it is there and the inputs are
    // idle would leave nothing to print.
    ASSERT_TRUE(test::processEventsUntil([&] { return screen.day() && !screen.inputs().busy; }));

    QTest::mouseClick(screen.outputButton(QStringLiteral("preview")), Qt::LeftButton);
    QTest::mouseClick(screen.outputButton(QStringLiteral("preview")), Qt::LeftButton);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(builds, 1);
    // The header is part of the printed texts, so the same day now needs a second build. The old
    // header is restored straight after the output.
    globalSettings().printHeader = header + QStringLiteral(" · Ujjain");
    screen.output(QStringLiteral("preview"));
    globalSettings().printHeader = header;
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(disabledWhileGenerating);
    EXPECT_FALSE(screen.generatingPdf());
    EXPECT_TRUE(screen.outputButton(QStringLiteral("pdf"))->isEnabled());
    EXPECT_TRUE(screen.errorLine()->isHidden());
}

TEST(PanchangScreenOutput, ThePreviewIsMaximisedWithThePanchangHelpAndBothPageFormats)
{
    // The bytes are just a PDF signature; the checks look at the dialog's controls and not at a
    // page.
    const std::unique_ptr<PdfPreviewDialog> dialog
        = buildPanchangPreviewDialog(nullptr, QByteArray("%PDF-1.4"), QStringLiteral("Panchang_2024-03-25.pdf"));
    EXPECT_TRUE(dialog->isMaximised());
    const auto* help = dialog->findChild<HelpButton*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->topic(), QStringLiteral("panchang"));
    const auto* formats = dialog->findChild<QComboBox*>();
    ASSERT_NE(formats, nullptr);
    ASSERT_EQ(formats->count(), 2);
    EXPECT_EQ(formats->itemText(0), QStringLiteral("A4"));
    EXPECT_EQ(formats->itemText(1), QStringLiteral("Letter"));
}

} // namespace
} // namespace kelvora
