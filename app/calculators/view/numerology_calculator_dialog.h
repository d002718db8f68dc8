#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "calculators/numerology_calculators.h"
#include "charts/chart_record.h"
#include "charts/date_time_fields.h"
#include "common/moment.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvora {

class TitledHelpRow;
class TranslationService;

// What the dialog's print and export buttons do with a copy of the sections; the printing layer
// supplies them. Each throws when the document cannot be made or handed on.
struct NumerologyOutputActions {
    using Action = std::function<void(QWidget* dialog, const QString& kind, const std::vector<NumerologySection>&)>;
    Action print;
    Action exportPdf; // the PDF preview, which saves
};

// What the dialog reads of the program.
struct NumerologyDialogEnvironment {
    std::shared_ptr<const ChartRecord> chart; // the current chart; none without one
    std::optional<bool> monthFirst; // none: the settings' "monthFirstDate"
    std::function<LocalDateTime()> now; // none: the clock at the program's default place
    TranslationService* translations = nullptr; // none: the process-wide service
    // The calendar; none: a calendar dialog. Answers none when closed without a choice.
    std::function<std::optional<std::chrono::year_month_day>(
        QWidget* parent, DatePickerRange range, std::chrono::year_month_day initial)>
        pickDate;
    NumerologyOutputActions actions;
};

// The help topic of a calculator kind ("numerology-date" …; "numerology" for another kind).
QString numerologyHelpTopic(const QString& kind);

// The modal dialog of one numerology calculator: the inputs of its kind, the results recalculated
// after every change (no Calculate button), and print and export of the results.
class NumerologyCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1150;
    static constexpr int kMaxHeight = 900;

    NumerologyCalculatorDialog(QString kind, NumerologyDialogEnvironment environment, QWidget* parent = nullptr);
    ~NumerologyCalculatorDialog() override;

    const QString& kind() const { return m_kind; }
    NumerologyInputs inputs() const;
    const std::vector<NumerologySection>& results() const { return m_results; }
    const std::optional<QString>& error() const { return m_error; }
    bool busy() const { return m_busy; }

    // The fields and controls, none when the kind has no such input.
    QLineEdit* birthDateField() const { return m_birthDate; }
    QLineEdit* secondBirthDateField() const { return m_secondBirthDate; }
    QLineEdit* referenceDateField() const { return m_referenceDate; }
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* candidatesField() const { return m_candidates; }
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* targetCompoundField() const { return m_targetCompound; }
    QComboBox* elementChoice() const { return m_element; }
    QComboBox* systemChoice() const { return m_system; }
    QComboBox* methodChoice() const { return m_method; }
    QComboBox* targetRootChoice() const { return m_targetRoot; }
    QCheckBox* yVowelBox() const { return m_yVowel; }
    QLabel* warningLabel() const { return m_warning; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QWidget* resultsArea() const { return m_resultsArea; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* exportButton() const { return m_export; }
    TitledHelpRow* titleRow() const { return m_titleRow; }

    // Opens the calendar of a date field and writes the picked date into it.
    void pickDate(QLineEdit* field);
    // Hands a copy of the results to the print (true) or the export action.
    void output(bool print);

private:
    QString text(const QString& key) const;
    KeyTranslator translator() const;
    bool monthFirst() const;
    QWidget* buildDateField(const QString& labelKey, QLineEdit*& field);
    QWidget* buildChoice(const QString& labelKey, const QStringList& optionKeys, int width, QComboBox*& choice);
    QWidget* labelled(const QString& labelKey, QWidget* control, const QString& suffix = {});
    // The steps of building the dialog, top to bottom.
    QLayout* buildTitleRow();
    void buildInputs(const QString& shown, QWidget* body, QVBoxLayout* column);
    QWidget* buildChoicesAndDates(const QString& shown, bool byName, QWidget* body);
    void buildNameInputs(const QString& shown, QWidget* body, QVBoxLayout* column);
    QWidget* buildTargets(QWidget* body);
    void buildMessagesAndResults(QWidget* body, QVBoxLayout* column);
    QLayout* buildOutputBar();
    void fillStartDates();
    // Applies a choice's new index through `apply` as an input change.
    void onChoice(QComboBox* choice, std::function<void(int)> apply);
    void applyInputChange(const std::function<void()>& change);
    void recalculateWhenComplete();
    void retranslate();
    void refresh();
    void rebuildResults();

    QString m_kind;
    NumerologyDialogEnvironment m_environment;
    NumerologyElement m_elementValue = NumerologyElement::numCoreNumbers;
    NumerologySystem m_systemValue = NumerologySystem::numChaldean;
    PyramidMethod m_methodValue = PyramidMethod::numAddition;
    bool m_yIsVowel = false;
    std::optional<int> m_targetRootValue;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::vector<NumerologySection> m_results;
    std::vector<std::function<void()>> m_retranslations;

    TitledHelpRow* m_titleRow = nullptr;
    QToolButton* m_close = nullptr;
    QLineEdit* m_birthDate = nullptr;
    QLineEdit* m_secondBirthDate = nullptr;
    QLineEdit* m_referenceDate = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_candidates = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_targetCompound = nullptr;
    QComboBox* m_element = nullptr;
    QComboBox* m_system = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_targetRoot = nullptr;
    QCheckBox* m_yVowel = nullptr;
    QWidget* m_warningRow = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_resultsArea = nullptr;
    QVBoxLayout* m_resultsLayout = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace kelvora
