#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "common/key_translator.h"
#include "dasa/dasa_range.h"
#include "tools_ui/view/date_time_text_field.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvora {

// Asks, for each requested Vimshottari range level, the date to print from and the number of
// pages. Object names: "dasa-range-<level>-date", "-pages", "-picker", the errors
// "-date-error" and "-pages-error", and "dasa-range-confirm". Dates are always "dd/MM/yyyy".
class DasaRangeDialog : public QDialog {
    Q_OBJECT
public:
    struct Environment {
        KeyTranslator translate; // none: the process-wide translation
        std::function<std::chrono::year_month_day()> today; // none: the system clock
        DateTimePickers pickers = DateTimePickers::dialogs();
    };

    // StateError "Vimshottari periods are unavailable." without periods. The periods must outlive
    // the dialog.
    DasaRangeDialog(std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods,
        Environment environment, QWidget* parent = nullptr);

    // Shown in the order anthra, shooksma, pran.
    const std::vector<DasaRangeLevel>& levels() const { return m_levels; }
    std::span<const VimshottariPeriod> periods() const;
    QLineEdit* dateField(DasaRangeLevel level) const;
    QLineEdit* pagesField(DasaRangeLevel level) const;
    QToolButton* pickerButton(DasaRangeLevel level) const;
    QLabel* errorLabel(DasaRangeLevel level, bool dateField) const;
    QString tr(const QString& key) const;
    std::chrono::year_month_day today() const;
    const DateTimePickers& pickers() const { return m_environment.pickers; }

    // Checks every field, shows their errors and, when all are valid, accepts with the ranges.
    void confirm();
    // The ranges chosen, once confirmed.
    const std::optional<std::map<DasaRangeLevel, DasaRange>>& result() const { return m_result; }

private:
    struct Fields {
        QLineEdit* date = nullptr;
        QLineEdit* pages = nullptr;
        QToolButton* picker = nullptr;
        QLabel* dateError = nullptr;
        QLabel* pagesError = nullptr;
    };
    const Fields& fieldsOf(DasaRangeLevel level) const;

    std::vector<DasaRangeLevel> m_levels;
    std::shared_ptr<const VimshottariTree> m_periods;
    Environment m_environment;
    std::map<DasaRangeLevel, Fields> m_fields;
    std::optional<std::map<DasaRangeLevel, DasaRange>> m_result;
};

// The error text of a level's date field (`dateField`) or pages field: "dasaRangeDateError" or
// "dasaRangePagesError" translated; none when the field is acceptable.
std::optional<QString> validateDasaRangeInput(const DasaRangeDialog& dialog, DasaRangeLevel level, bool dateField);

// Opens the calendar over the periods' range on the field's date and writes the choice. StateError
// "Vimshottari periods are unavailable." without periods.
void pickDasaRangeDate(DasaRangeDialog& dialog, DasaRangeLevel level);

// The level's two fields read: the date "dd/MM/yyyy" and the page count; none when one does not read.
std::optional<DasaRange> readDasaRange(const DasaRangeDialog& dialog, DasaRangeLevel level);

// Runs the dialog; none when the user cancels.
std::optional<std::map<DasaRangeLevel, DasaRange>> showDasaRangeDialog(QWidget* parent,
    std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods,
    DasaRangeDialog::Environment environment = {});

} // namespace kelvora
