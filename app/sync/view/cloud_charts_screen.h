#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QPointer>

#include "sync/cloud_chart_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kelvora {

class ChartSyncService;
class DocumentPrompts;
class OpenDocuments;
struct OpenDocument;

struct CloudChartsParts {
    std::shared_ptr<ChartSyncService> service; // required
    OpenDocuments* documents = nullptr; // required
    DocumentPrompts* prompts = nullptr; // the window's notices; none: nothing shown
    // Asks before a delete (title, text); none: a dialog with "cancel" and "delete".
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> confirmDelete;
};

// The filter dialog of the cloud charts list: starts from `filters`, gives the choices when applied.
class CloudChartFilterDialog : public QDialog {
    Q_OBJECT
public:
    CloudChartFilterDialog(
        const CloudChartFilters& filters, const QList<RevisionRecord>& entries, QWidget* parent = nullptr);
    const CloudChartFilters& choices() const { return m_choices; }

private:
    void rebuildRanges();
    QWidget* rangeRow(const QString& key, std::optional<DayRange>& range);

    CloudChartFilters m_choices;
    QVBoxLayout* m_ranges = nullptr;
};

// The charts of the connected cloud store: search, filters and sort over the service's index
// mirror, a row per chart that opens it in a tab or deletes it from the cloud. Follows the service;
// accepted once a chart was opened. While a chart is opened or deleted it cannot be closed.
class CloudChartsScreen : public QDialog {
    Q_OBJECT
public:
    explicit CloudChartsScreen(CloudChartsParts parts, QWidget* parent = nullptr);

    const QString& query() const { return m_query; }
    CloudChartSort sortMode() const { return m_sort; }
    const CloudChartFilters& filters() const { return m_filters; }
    void setFilters(const CloudChartFilters& filters);
    void setSortMode(CloudChartSort sort);
    QList<RevisionRecord> visibleEntries() const;
    // Opens or deletes the chart of a row.
    void openEntry(const RevisionRecord& entry);
    void deleteEntry(const RevisionRecord& entry);
    void openFilters();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool locked() const;
    QString providerLabel() const;
    void rebuild();
    QWidget* row(const RevisionRecord& entry, bool enabled, QWidget* parent);
    void placeOpened(const std::shared_ptr<OpenDocument>& document);

    CloudChartsParts m_parts;
    QString m_query;
    CloudChartSort m_sort = CloudChartSort::latestModified;
    CloudChartFilters m_filters;
    std::optional<QString> m_working;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_filterButton = nullptr;
    QToolButton* m_sortButton = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_content;
};

// Shows the screen over the window (90 % × 85 % of it, at most 1000 × 760) when the service is
// connected and gives whether a chart was opened; otherwise opens the sync settings and gives false.
bool openCloudCharts(QWidget* parent, const CloudChartsParts& parts);

} // namespace kelvora
