#include "documents/main_body_state.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "design/page_layout.h"
#include "documents/open_documents.h"

namespace kelvora {

BodyState chooseBodyState(const BodyInputs& inputs)
{
    if (!inputs.layoutsLoaded) {
        return BodyState::loadingLayouts;
    }
    if (inputs.restore.restoring) {
        return BodyState::restoring;
    }
    if (!inputs.chartActive) {
        return BodyState::home;
    }
    if (inputs.resultsCached) {
        return BodyState::page;
    }
    if (inputs.failureText) {
        return BodyState::failure;
    }
    return inputs.restore.total >= 1 ? BodyState::calculating : BodyState::emptyCanvas;
}

void clampChartViews(const QList<PageLayout>& layouts, const QList<std::shared_ptr<OpenDocument>>& documents)
{
    if (layouts.isEmpty()) {
        return;
    }
    for (const auto& document : documents) {
        ChartViewState& view = document->chart->view;
        view.layout = std::clamp(view.layout, 0, static_cast<int>(layouts.size()) - 1);
        const auto& pages = layouts.at(view.layout).pages;
        if (!pages.isEmpty()) {
            view.page = std::clamp(view.page, 0, static_cast<int>(pages.size()) - 1);
        }
    }
}

int ActiveChartRecordView::layoutIndex() const
{
    const auto& chart = m_documents.activeChart().value();
    return chart ? chart->view.layout : -1;
}

int ActiveChartRecordView::pageIndex() const
{
    const auto& chart = m_documents.activeChart().value();
    return chart ? chart->view.page : -1;
}

void ActiveChartRecordView::setView(int layoutIndex, int pageIndex)
{
    if (const auto& chart = m_documents.activeChart().value()) {
        chart->view.layout = layoutIndex;
        chart->view.page = pageIndex;
    }
}

QString selectedLayoutName(const DesignDocumentController& controller)
{
    const bool display = controller.mode() == DesignMode::display;
    const auto& layouts = display ? controller.mainLayouts() : controller.printLayouts();
    if (layouts.isEmpty()) {
        return {};
    }
    const ActiveChartView* chart = controller.activeChart();
    const int index = display ? (chart ? chart->layoutIndex() : 0) : controller.currentPrintLayout();
    return shownDesignName(layouts.at(std::clamp(index, 0, static_cast<int>(layouts.size()) - 1)).name);
}

std::optional<QString> shownVersion(const QString& version)
{
    const QString shown = version.section(u'+', 0, 0).trimmed();
    if (shown.isEmpty()) {
        return std::nullopt;
    }
    return shown;
}

std::function<QString()> versionReadOnce(std::function<QString()> read)
{
    if (!read) {
        return {};
    }
    struct Once {
        std::function<QString()> read;
        std::optional<QString> text;
        std::exception_ptr failure;
    };
    auto once = std::make_shared<Once>(Once {std::move(read), std::nullopt, nullptr});
    return [once]() -> QString {
        if (once->read) {
            try {
                once->text = once->read();
            } catch (...) {
                once->failure = std::current_exception();
            }
            once->read = nullptr;
        }
        if (once->failure) {
            std::rethrow_exception(once->failure);
        }
        return *once->text;
    };
}

} // namespace kelvora
