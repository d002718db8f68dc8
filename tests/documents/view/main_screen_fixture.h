#pragma once

#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/current_chart_analysis.h"
#include "design/design_document_controller.h"
#include "design/layout_files.h"
#include "documents/documents_fixture.h"
#include "documents/view/main_screen.h"

namespace kelvora::test {

// A main screen over the shipped layouts and the fixture's documents, with no analysis kept
// between tests.
class MainScreenFixture : public DocumentsTest {
protected:
    QTemporaryDir layouts;
    std::shared_ptr<DesignDocumentController> controller;
    std::shared_ptr<OpenDocuments> shared;
    std::unique_ptr<MainScreen> screen;

    void SetUp() override
    {
        CurrentChartAnalysis::instance().setAnalysis(nullptr);
        controller = std::make_shared<DesignDocumentController>(
            std::make_shared<LayoutFiles>(layouts.path()), &preferences, DesignTranslator {});
        make();
        // The fixture owns the documents; the screen shares them without owning them.
        shared = std::shared_ptr<OpenDocuments>(documents.get(), [](OpenDocuments*) {});
    }
    void TearDown() override
    {
        screen.reset();
        CurrentChartAnalysis::instance().setAnalysis(nullptr);
    }

    // Shows a screen `width` × 800 over `parts`, whose documents and controller are filled in here.
    MainScreen& showScreen(MainScreenParts parts, int width)
    {
        parts.documents = shared;
        parts.controller = controller;
        screen = std::make_unique<MainScreen>(std::move(parts));
        screen->resize(width, 800);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        QCoreApplication::processEvents();
        return *screen;
    }
};

} // namespace kelvora::test
