/*
 * Builds what a print test needs without a window or dialog, and lets the test wait for results
 * that arrive through callbacks. Layouts go through JSON into a print controller; the fixture
 * hands out sources that point at it and at a counting painter, and pageImage and documentPdf
 * drive the finished document through waitFor. The fixture owns the controller and its sources
 * call back into it, so it has to outlive the documents prepared from them.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "design/design_document_controller.h"
#include "objects/view/object_views.h"
#include "printing/print_document.h"
#include "printing/view/print_page_painter.h"
#include "support/delhi_analysis.h"

// Print layouts of text pages, a print copy holding them, and a print source over the Delhi chart
// with a painter that counts its page images.
namespace kelvora::printtest {

// The family is left out of the properties when empty, so such an object names no font of its own.
// `y` lets several objects share a page; each is 80 high.
inline DesignObject textObject(const QString& text, const QString& family = QString(), double y = 100)
{
    Json properties {{"text", text.toStdString()}, {"fontSize", 28}};
    if (!family.isEmpty()) {
        properties["fontFamily"] = family.toStdString();
    }
    return DesignObject(newDesignId(), QStringLiteral("TextWidget"), 100, y, 900, 80, 0, properties);
}

// Pages and texts count from 1: layoutOf("First", 2) gives "First page 1" and "First page 2". With
// 0 pages the layout stays empty.
inline PageLayout layoutOf(const QString& name, int pages, std::optional<QString> fixedReport = std::nullopt)
{
    PageLayout layout {newDesignId(), name, {}, fixedReport};
    for (int p = 0; p < pages; ++p) {
        layout.pages.append({newDesignId(), QStringLiteral("P%1").arg(p + 1),
            {textObject(QStringLiteral("%1 page %2").arg(name).arg(p + 1))}});
    }
    return layout;
}

// The print copy of a controller holding `layouts` as its print layouts.
inline std::unique_ptr<DesignDocumentController> printCopy(const QList<PageLayout>& layouts)
{
    // Serves only to load the layouts and ends with this function; the caller gets the separate
    // controller made from it.
    DesignDocumentController base(nullptr, nullptr, [](const QString& key) { return key; });
    Json print = Json::array();
    for (const PageLayout& layout : layouts) {
        print.push_back(pageLayoutToJson(layout));
    }
    // The snapshot has a screen and a print part, and the screen part is an empty list here.
    base.restoreLayoutSnapshot(QString::fromStdString(jsonCompact(Json {{"screen", Json::array()}, {"print", print}})));
    return DesignDocumentController::copyForPrinting(base);
}

class CountingPainter : public QtPrintPagePainter {
public:
    // Counts calls of pageImage alone; recordings do not add to it.
    int images = 0;
    // Called after the count and before the real drawing, so a test can act while a render is
    // under way. Left empty, it is skipped.
    std::function<void()> duringImage;
    QByteArray pageImage(const LayoutNode& page) override
    {
        ++images;
        if (duringImage) {
            duringImage();
        }
        return QtPrintPagePainter::pageImage(page);
    }
    std::function<void()> duringRecording;
    QByteArray pageRecording(const LayoutNode& page) override
    {
        if (duringRecording) {
            duringRecording();
        }
        return QtPrintPagePainter::pageRecording(page);
    }
};

struct PrintFixture {
    std::unique_ptr<DesignDocumentController> controller;
    std::shared_ptr<CountingPainter> painter = std::make_shared<CountingPainter>();
    // Each family asked for, in order and with repeats, as the source's loader only notes the
    // name.
    QStringList loadedFamilies;
    decltype(PrintSource::askRanges) askRangesOverride; // none: no range question

    // `registry`: the object kinds the pages draw with; none: the design kinds alone.
    explicit PrintFixture(const QList<PageLayout>& layouts, const ObjectKindRegistry* registry = nullptr)
        : controller(printCopy(layouts))
    {
        // Built once, on first use, and kept until the program ends, so the pointer held by a
        // fixture stays valid.
        static const ObjectKindRegistry designKinds = [] {
            ObjectKindRegistry r;
            registerDesignObjectKinds(r);
            return r;
        }();
        // Only the address is kept: a registry passed in must live as long as the fixture and its
        // documents.
        m_registry = registry ? registry : &designKinds;
    }
    // Each call gives a new source that shares the controller, painter and registry, but holds a
    // newly made chart record.
    PrintSource source()
    {
        PrintSource s;
        s.controller = controller.get();
        s.analysis = test::delhiAnalysis();
        s.record = std::make_shared<ChartRecord>(test::delhiChart());
        s.registry = m_registry;
        s.context.designTheme = defaultDesignTheme({});
        s.translate = [](const QString& key) { return key; };
        s.painter = painter;
        s.loadFont = [this](const QString& family) { loadedFamilies << family; };
        // Looks up the override when the question is asked, so a test may set it after taking the
        // source. Without one the answer is empty, which preparation treats as cancelled.
        s.askRanges = [this](std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods) {
            return askRangesOverride ? askRangesOverride(std::move(levels), std::move(periods)) : std::nullopt;
        };
        return s;
    }

private:
    const ObjectKindRegistry* m_registry = nullptr;
};

// Turns a call that reports through a callback into one that returns its result, running an event
// loop meanwhile. An exception thrown by `start` itself passes on to the caller.
template <typename Result> Result waitFor(const std::function<void(std::function<void(Result)>)>& start)
{
    std::optional<Result> result;
    QEventLoop loop;
    start([&](Result r) {
        result = std::move(r);
        loop.quit();
    });
    // The callback may have run inside `start`. Its quit then came before the loop was running and
    // would have no effect on a later exec, so waiting is skipped.
    if (!result) {
        // Gives up after 60 seconds; the test then fails with a default result instead of hanging.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(result.has_value());
    return result.value_or(Result {});
}

using Outcome = std::pair<std::optional<QByteArray>, QString>;

// An empty first part means failure, with the reason in the second.
inline Outcome pageImage(PrintDocument& document, int page)
{
    return waitFor<Outcome>([&](auto done) {
        document.printPageImage(page, [done](std::optional<QByteArray> png, QString error) { done({png, error}); });
    });
}

// Reports are added to `progress` in the order they come; with null they are dropped.
inline Outcome documentPdf(PrintDocument& document, std::vector<double>* progress = nullptr)
{
    return waitFor<Outcome>([&](auto done) {
        document.printDocumentPdf(
            [progress](double p) {
                if (progress) {
                    progress->push_back(p);
                }
            },
            [done](std::optional<QByteArray> pdf, QString error) {
                done({pdf, error});
            });
    });
}

} // namespace kelvora::printtest
