#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "calculators/panch_pakshi.h"
#include "charts/birth_star.h"
#include "charts/chart_record.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvora {

class OpenDocuments;
class TitledHelpRow;
class TranslationService;

// How the birth bird is found.
enum class PakshiInput { bird, nakshatra, chart };

// What an output of the dialog prints: the choices, and whose birth bird it is.
struct PanchPakshiSelection {
    QString methodTerm;
    QString birdTerm; // the birth bird
    QString weekdayTerm;
    QString schedulePaksha; // "Shukla" or "Krishna"
    PakshiInput source = PakshiInput::bird;
    std::shared_ptr<const ChartRecord> chart; // the chosen opened chart, when the source is a chart
    std::optional<BirthStarAndPaksha> birth; // the chart's birth star, or the nakshatra chosen
};

// What the print and export buttons do; the printing layer supplies them. Each throws when the
// document cannot be made or handed on.
struct PanchPakshiOutputActions {
    using Action = std::function<void(QWidget* dialog, const PanchPakshiSelection&)>;
    Action print;
    Action exportPdf; // the PDF preview, which saves
};

// What the dialog reads of the program.
struct PanchPakshiDialogEnvironment {
    OpenDocuments* documents = nullptr; // none: no chart can be chosen
    // A chart's birth nakshatra and paksha; none: at its universal moment with the settings.
    std::function<BirthStarAndPaksha(const ChartRecord&)> birthNakshatraAndPaksha;
    // The weekday and paksha of the present; none: at the default city's clock.
    std::function<WeekdayAndPaksha()> weekdayAndTithiHalf;
    // Today's weekday (Sunday 0); none: by the default city's clock.
    std::function<int()> todayWeekday;
    TranslationService* translations = nullptr; // none: the process-wide service
    PanchPakshiOutputActions actions;
};

// One period's table: nine columns over 25 rows, laid out at least 1100 wide and scaled down as
// a whole to fit the width it is given.
class PakshiTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLayoutWidth = 1100;

    PakshiTableView(QStringList header, QList<QStringList> rows, QWidget* parent = nullptr);

    const QStringList& header() const { return m_header; }
    const QList<QStringList>& rows() const { return m_rows; }
    // The scale the table is drawn at in `width`: 1 from 1100 up.
    static double scaleFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowHeight() const;

    QStringList m_header;
    QList<QStringList> m_rows;
};

// The Panch Pakshi calculator: the method, how the birth bird is found, the weekday and paksha to
// schedule, and the day and night schedules as tables, printed or exported as a PDF.
class PanchPakshiDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1240;
    static constexpr int kMaxHeight = 900;

    explicit PanchPakshiDialog(PanchPakshiDialogEnvironment environment, QWidget* parent = nullptr);
    ~PanchPakshiDialog() override;

    // The state.
    const QString& methodTerm() const { return m_methodTerm; }
    PakshiInput chooseBy() const { return m_chooseBy; }
    const QString& birdTerm() const { return m_birdTerm; }
    const QString& schedulePaksha() const { return m_schedulePaksha; }
    int nakshatraIndex() const { return m_nakshatraIndex; }
    const QString& weekdayTerm() const { return m_weekdayTerm; }
    const std::optional<QString>& selectedChartId() const { return m_selectedChartId; }
    int birthPaksha() const { return m_birthPaksha; }
    const std::optional<BirthStarAndPaksha>& chartBirthInfo() const { return m_chartBirthInfo; }
    const std::optional<QString>& birthError() const { return m_birthError; }
    const std::optional<QString>& currentPakshaError() const { return m_currentPakshaError; }
    const std::optional<QString>& outputError() const { return m_outputError; }
    bool busy() const { return m_busy; }
    // The birth bird term; none while it is not known.
    std::optional<QString> selectedBirthBird() const;

    // The choices, by the title term's key: "ppMethod", "ppChooseBy", "ppBird", "nakshatra",
    // "ppOpenedChart", "ppBirthPaksha", "ppSchedulePaksha", "ppWeekday".
    QComboBox* choice(const QString& key) const;
    QLabel* birthBirdLabel() const { return m_birthBird; }
    QWidget* resultsArea() const { return m_results; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* exportButton() const { return m_export; }
    TitledHelpRow* titleRow() const { return m_titleRow; }

    // Hands the selection to the print (true) or the export action.
    void output(bool print);

private:
    struct Choice {
        QString title; // the English term of its label
        QComboBox* box = nullptr;
        QLabel* label = nullptr;
        QWidget* field = nullptr;
    };

    QString text(const QString& key) const;
    QString term(const QString& english) const;
    Choice& addChoice(const QString& key, const QString& title, QWidget* parent);
    void setItems(Choice& choice, const std::vector<std::pair<QString, QString>>& items, const QString& selected);
    void syncSelectedChart(bool select);
    std::shared_ptr<const ChartRecord> findOpenedChart() const;
    void refreshChartBirthInfo();
    void startFromThePresent();
    void rebuild();
    void rebuildResults();
    QWidget* periodSection(int method, int period, QWidget* parent);
    PanchPakshiSelection selection() const;

    PanchPakshiDialogEnvironment m_environment;
    QString m_methodTerm;
    PakshiInput m_chooseBy = PakshiInput::bird;
    QString m_birdTerm;
    QString m_schedulePaksha;
    int m_nakshatraIndex = 0;
    QString m_weekdayTerm;
    std::optional<QString> m_selectedChartId;
    int m_birthPaksha = 0;
    std::optional<BirthStarAndPaksha> m_chartBirthInfo;
    std::optional<QString> m_birthError;
    std::optional<QString> m_currentPakshaError;
    bool m_busy = false;
    std::optional<QString> m_outputError;

    std::vector<std::pair<QString, Choice>> m_choices;
    TitledHelpRow* m_titleRow = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_chartLine = nullptr;
    QLabel* m_birthLine = nullptr;
    QLabel* m_birthBird = nullptr;
    QLabel* m_pakshaError = nullptr;
    QWidget* m_results = nullptr;
    QVBoxLayout* m_resultsLayout = nullptr;
    QLabel* m_outputErrorLabel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace kelvora
