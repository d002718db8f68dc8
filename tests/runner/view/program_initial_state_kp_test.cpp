#include <algorithm>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "analysis/application_default_place.h"
#include "calculators/matchmaking_pair.h"
#include "calculators/numerology_calculators.h"
#include "calculators/view/matchmaking_pair_dialog.h"
#include "calculators/view/numerology_calculator_dialog.h"
#include "calculators/view/panch_pakshi_dialog.h"
#include "charts/date_time_fields.h"
#include "objects/view/matchmaking_screen.h"
#include "objects/view/matchmaking_window.h"
#include "printing/view/matchmaking_pdf.h"
#include "printing/view/movement_print_dialog.h"
#include "printing/view/pdf_preview_dialog.h"
#include "program_initial_state_screens.h"

using namespace kelvora;
using namespace kelvora::test;
using namespace std::chrono;

namespace {

// The Delhi fixture chart under another name, id and sex.
QString chartOfSexInHome(const FreshHome& home, const QString& sex)
{
    const QString path = chartInHome(home);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray json = file.readAll();
    file.close();
    json.replace("\"sex\":\"Male\"", "\"sex\":\"" + sex.toUtf8() + '"');
    json.replace("\"name\":\"delhi\"", "\"name\":\"someone\"");
    json.replace("00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-0000000000a1");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    return path;
}

} // namespace

// The matchmaking window of the menu bar anchors on the active chart; a female anchor is the girl
// of the published pair and the chosen partner the boy.
TEST(ProgramInitialKpState, AFemaleActiveChartIsTheGirlOfTheMatchmakingPair)
{
    const FreshHome home;
    const QString boy = chartInHome(home, QStringLiteral("dump/delhi.kvra"));
    const QString girl = chartInHome(home, QStringLiteral("dump/new_york.kvra"));
    runProgram([&](MainWindow&, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, boy));
        MethodChannel::named(QLatin1String(kFileChannelName)).invokeMethod(QLatin1String(kOpenFileMethod), girl);
        ASSERT_TRUE(waitFor([&] {
            const auto active = main.documents().activeChart().value();
            return main.documents().openDocuments().size() == 2 && active && active->sex == QLatin1String("Female");
        }));
        QToolButton* button = main.menuBar()->matchmakingButton();
        ASSERT_TRUE(waitFor([&] { return button->isVisible(); }, 5000));
        button->click();
        MatchmakingWindow* window = nullptr;
        ASSERT_TRUE(waitFor([&] { return (window = main.window()->findChild<MatchmakingWindow*>()) != nullptr; }));
        EXPECT_FALSE(window->collapsed());
        MatchmakingScreen* screen = window->screen();
        ASSERT_TRUE(screen->anchorRecord());
        EXPECT_EQ(screen->anchorRecord()->name, QStringLiteral("new_york"));
        EXPECT_FALSE(screen->anchorIsMale());
        EXPECT_FALSE(screen->partnerRecord());
        EXPECT_FALSE(screen->partnerAnalysis());
        EXPECT_FALSE(screen->selectedPartnerId());
        EXPECT_EQ(screen->selectedTab(), 0);
        EXPECT_FALSE(screen->loadingPartner());
        EXPECT_FALSE(screen->producingOutput());
        EXPECT_FALSE(matchmakingPair().value()) << "no pair before the partner's analysis";

        ASSERT_TRUE(waitFor([&] { return screen->anchorAnalysis() != nullptr; }));
        const auto candidates = screen->partnerCandidates();
        ASSERT_EQ(candidates.size(), 1u);
        screen->selectMatchPartner(candidates[0].id);
        ASSERT_TRUE(waitFor([&] { return matchmakingPair().value().has_value(); }));
        EXPECT_EQ(matchmakingPair().value()->boyId, QStringLiteral("00000000-0000-4000-8000-000000000001"));
        EXPECT_EQ(matchmakingPair().value()->girlId, QStringLiteral("00000000-0000-4000-8000-000000000002"));

        // The export's PDF window opens maximised over the whole window and idle.
        bool previewed = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* options = visibleTopLevel<MatchmakingOutputOptionsDialog>()) {
                options->mainAction()->click();
            } else if (auto* preview = visibleTopLevel<PdfPreviewDialog>()) {
                driver.stop();
                previewed = true;
                EXPECT_TRUE(preview->isMaximised());
                EXPECT_FALSE(preview->isSaving());
                EXPECT_EQ(preview->box()->geometry(), preview->rect());
                preview->findChild<QToolButton*>(QStringLiteral("pdf-preview-close"))->click();
            }
        });
        ASSERT_TRUE(waitFor([&] { return screen->pair().has_value(); }));
        driver.start(20);
        screen->exportButton()->click();
        ASSERT_TRUE(waitFor([&] { return previewed && !screen->producingOutput(); }));
        screen->closeButton()->click();
        ASSERT_TRUE(waitFor([&] { return !main.menuBar()->matchmakingWindow(); }));
    });
}

// The pair dialog of the home card, opened over a chart whose sex is "Other", starts with both
// slots empty and the dialog idle.
TEST(ProgramInitialKpState, ThePairDialogOverAnOtherChartStartsEmpty)
{
    const FreshHome home;
    const QString chart = chartOfSexInHome(home, QStringLiteral("Other"));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        ASSERT_EQ(main.documents().activeChart().value()->sex, QStringLiteral("Other"));
        openRegistered<MatchmakingPairDialog>(
            window, QLatin1String(kOpenMatchmakingKey), [&](MatchmakingPairDialog& dialog) {
                EXPECT_FALSE(dialog.sheet().boyChart);
                EXPECT_FALSE(dialog.sheet().girlChart);
                EXPECT_FALSE(dialog.sheet().busy);
                EXPECT_FALSE(dialog.pair());
            });
    });
}

// Without an open document the calculator chooses by bird with no chart, and schedules the
// present day: Wednesday 27 January 2027, after the full moon of the 22nd, a Krishna paksha, which
// is also where its birth paksha starts.
TEST(ProgramInitialKpState, PanchPakshiWithoutADocumentStartsFromTheBirdAndToday)
{
    const FreshHome home;
    const FixedPresent present(momentOfUtc(2027, 1, 27, 9, 0));
    runProgram([&](MainWindow& window, MainScreen&) {
        openRegistered<PanchPakshiDialog>(window, QStringLiteral("panchPakshi"), [&](PanchPakshiDialog& dialog) {
            EXPECT_EQ(dialog.methodTerm(), QStringLiteral("Kakath Pujandar Method"));
            EXPECT_EQ(dialog.chooseBy(), PakshiInput::bird);
            EXPECT_FALSE(dialog.selectedChartId());
            EXPECT_EQ(dialog.birdTerm(), QStringLiteral("Vulture"));
            EXPECT_EQ(dialog.nakshatraIndex(), 0);
            EXPECT_EQ(dialog.birthPaksha(), 1) << "the birth paksha starts as the present one";
            EXPECT_EQ(dialog.weekdayTerm(), QStringLiteral("Wed"));
            EXPECT_EQ(dialog.schedulePaksha(), QStringLiteral("Krishna"));
            EXPECT_FALSE(dialog.busy());
            EXPECT_FALSE(dialog.chartBirthInfo());
            EXPECT_FALSE(dialog.birthError());
        });
    });
}

// With documents open the calculator opens on the active chart and chooses by it; the chart stays
// chosen while its document is open, and once the last document closes the calculator shows no
// chart and falls back from the chart to the bird.
TEST(ProgramInitialKpState, PanchPakshiFollowsTheOpenDocumentsAndFallsBackToTheBird)
{
    const FreshHome home;
    const FixedPresent present(momentOfUtc(2027, 1, 27, 9, 0));
    const QString delhi = chartInHome(home, QStringLiteral("dump/delhi.kvra"));
    const QString newYork = chartInHome(home, QStringLiteral("dump/new_york.kvra"));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, delhi));
        MethodChannel::named(QLatin1String(kFileChannelName)).invokeMethod(QLatin1String(kOpenFileMethod), newYork);
        ASSERT_TRUE(waitFor([&] { return main.documents().openDocuments().size() == 2; }));
        const QString activeId = main.documents().activeChart().value()->id;
        openRegistered<PanchPakshiDialog>(window, QStringLiteral("panchPakshi"), [&](PanchPakshiDialog& dialog) {
            EXPECT_EQ(dialog.selectedChartId(), activeId);
            EXPECT_EQ(dialog.chooseBy(), PakshiInput::chart);
            EXPECT_TRUE(waitFor([&] { return dialog.chartBirthInfo().has_value(); }, 5000));
            EXPECT_FALSE(dialog.birthError());

            // Another active document leaves the chosen chart as it is while it stays open.
            const auto documents = main.documents().openDocuments();
            const auto chosen = std::find_if(documents.begin(), documents.end(),
                [&](const auto& document) { return document->chart->id == activeId; });
            ASSERT_NE(chosen, documents.end());
            const auto other = documents.front() == *chosen ? documents.back() : documents.front();
            main.documents().activateDocument(other);
            ASSERT_TRUE(waitFor([&] { return main.documents().activeChart().value()->id == other->chart->id; }));
            EXPECT_EQ(dialog.selectedChartId(), activeId);

            // Its document closed, the other open one is chosen; with none left, no chart and the bird.
            ASSERT_TRUE(main.documents().closeDocument(*chosen));
            ASSERT_TRUE(waitFor([&] { return dialog.selectedChartId() == other->chart->id; }, 5000));
            EXPECT_EQ(dialog.chooseBy(), PakshiInput::chart);
            ASSERT_TRUE(main.documents().closeDocument(other));
            ASSERT_TRUE(waitFor([&] { return !dialog.selectedChartId(); }, 5000));
            EXPECT_EQ(dialog.chooseBy(), PakshiInput::bird);
            EXPECT_EQ(dialog.birdTerm(), QStringLiteral("Vulture"));
        });
    });
}

// The movement print starts today for thirty days, idle and without a message. Midday: near midnight
// the dialog's today is the default place's, whose runs are computed on that place's clock.
TEST(ProgramInitialKpState, TheMovementPrintStartsTodayForThirtyDays)
{
    const FreshHome home;
    const QString chart = chartInHome(home);
    const FixedPresent present(momentOfComputerClock({year(2027) / January / day(31), 12, 0, 0}));
    runProgram([&](MainWindow& window, MainScreen& main) {
        ASSERT_TRUE(openChartPage(main, chart));
        openRegistered<MovementPrintDialog>(window, QStringLiteral("movementPrint"), [&](MovementPrintDialog& dialog) {
            EXPECT_EQ(dialog.selectedDate(), year(2027) / January / day(31));
            EXPECT_EQ(dialog.days(), 30);
            EXPECT_EQ(dialog.status(), QString());
            EXPECT_FALSE(dialog.isBusy());
        });
    });
}

// Without an active chart every numerology calculator starts on the core numbers, the Chaldean
// letters and the addition pyramid with its texts empty and no results; a reference date, where the
// calculator has one, is today at the default place, already the next day there near midnight.
TEST(ProgramInitialKpState, TheNumerologyCalculatorsStartEmptyOnTheirDefaults)
{
    const FreshHome home;
    const FixedPresent present(momentOfComputerClock({year(2027) / January / day(31), 23, 30, 0}));
    runProgram([&](MainWindow& window, MainScreen&) {
        const QString today = dateFieldText(nowAtApplicationDefaultPlace().date, false);
        ASSERT_EQ(today, QStringLiteral("01/02/2027")) << "a default place ahead of the computer's zone";
        int referenceFields = 0;
        for (const QString& kind : numerologyCalculatorKinds()) {
            SCOPED_TRACE(kind.toStdString());
            openRegistered<NumerologyCalculatorDialog>(window, kind, [&](NumerologyCalculatorDialog& dialog) {
                const NumerologyInputs inputs = dialog.inputs();
                EXPECT_EQ(dialog.kind(), kind);
                EXPECT_EQ(inputs.element, NumerologyElement::numCoreNumbers);
                EXPECT_EQ(inputs.system, NumerologySystem::numChaldean);
                EXPECT_EQ(inputs.pyramidMethod, PyramidMethod::numAddition);
                EXPECT_FALSE(inputs.yIsVowel);
                EXPECT_EQ(inputs.birthDate, QString()) << "no chart gives a birth date";
                EXPECT_EQ(inputs.secondBirthDate, QString());
                EXPECT_EQ(inputs.name, QString());
                EXPECT_EQ(inputs.candidates, QString());
                EXPECT_EQ(inputs.number, QString());
                EXPECT_EQ(inputs.targetCompound, QString());
                if (dialog.referenceDateField()) {
                    ++referenceFields;
                    EXPECT_EQ(dialog.referenceDateField()->text(), today);
                }
                EXPECT_TRUE(dialog.results().empty());
                EXPECT_FALSE(dialog.error());
                EXPECT_FALSE(dialog.busy());
            });
        }
        EXPECT_GT(referenceFields, 0);
    });
}
