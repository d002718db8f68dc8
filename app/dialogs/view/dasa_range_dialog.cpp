/*
 * Builds and runs a modal form that turns a date and a page count per Vimshottari level into a map
 * of ranges. The constructor creates a block of widgets for each level and keeps their pointers in
 * m_fields; the free functions reach them through the dialog's accessors to validate, fill and
 * read the texts. confirm() validates all levels before it reads any, so m_result is set only when
 * no field was rejected. showDasaRangeDialog() wraps the whole cycle and reports a cancel as no
 * value.
 */
#include "dialogs/view/dasa_range_dialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "common/errors.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

QString keyOf(DasaRangeLevel level, const char* suffix)
{
    // The level's name is part of both the object names and the "dasaRangeDate_" caption keys, so
    // changing what dasaRangeLevelName() returns changes both.
    return QStringLiteral("dasa-range-") + dasaRangeLevelName(level) + QLatin1String(suffix);
}

} // namespace

DasaRangeDialog::DasaRangeDialog(std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods,
    Environment environment, QWidget* parent)
    : QDialog(parent)
    , m_periods(std::move(periods))
    , m_environment(std::move(environment))
{
    // unique() removes only neighbouring duplicates, so the sort has to come first; it also fixes
    // the order of the blocks. A request of pran, anthra, pran becomes anthra, pran, pran and then
    // anthra, pran.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    m_levels = std::move(levels);
    // The constructor's own parameter named periods hides the method and has already been moved
    // from, hence the explicit this. The method reads m_periods, which the initializer list has
    // filled by now.
    const std::span<const VimshottariPeriod> list = this->periods();
    // One start date is worked out for the whole dialog, so the date fields all open with the same
    // text.
    const QString initialDate = rangeDateText(defaultRangeDate(list, today()));

    setWindowTitle(tr(QStringLiteral("dasaRangeTitle")));
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    auto* title = new QLabel(tr(QStringLiteral("dasaRangeTitle")));
    title->setObjectName(QStringLiteral("dasa-range-title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 3);
    // front() and back() need at least one main period, as neither is defined on an empty span.
    auto* range = new QLabel(formatDasaDateRange(list.front().start, list.back().end));
    range->setObjectName(QStringLiteral("dasa-range-span"));
    grid->addWidget(range, 1, 0, 1, 3);
    // The title and the span take rows 0 and 1. Each level then uses three rows: captions, inputs,
    // errors. The first level fills rows 2 to 4 and the second 5 to 7. The date part spans columns
    // 0 and 1, the pages part sits in column 2.
    int row = 2;
    for (const DasaRangeLevel level : m_levels) {
        Fields fields;
        grid->addWidget(new QLabel(tr(QStringLiteral("dasaRangeDate_") + dasaRangeLevelName(level))), row, 0);
        grid->addWidget(new QLabel(tr(QStringLiteral("printBundlePages"))), row, 2);
        fields.date = new QLineEdit(initialDate);
        fields.date->setObjectName(keyOf(level, "-date"));
        fields.picker = new QToolButton;
        fields.picker->setObjectName(keyOf(level, "-picker"));
        fields.picker->setText(QStringLiteral("\U0001F4C5"));
        fields.picker->setToolTip(tr(QStringLiteral("date")));
        fields.pages = new QLineEdit(QStringLiteral("1"));
        fields.pages->setObjectName(keyOf(level, "-pages"));
        fields.pages->setInputMethodHints(Qt::ImhDigitsOnly);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(fields.date, 1);
        dateRow->addWidget(fields.picker);
        grid->addLayout(dateRow, row + 1, 0, 1, 2);
        grid->addWidget(fields.pages, row + 1, 2);
        fields.dateError = new QLabel;
        fields.dateError->setObjectName(keyOf(level, "-date-error"));
        fields.pagesError = new QLabel;
        fields.pagesError->setObjectName(keyOf(level, "-pages-error"));
        // Both error labels start hidden and without text; confirm() fills and shows them.
        for (QLabel* error : {fields.dateError, fields.pagesError}) {
            error->setStyleSheet(QStringLiteral("color: #B00020"));
            error->hide();
        }
        grid->addWidget(fields.dateError, row + 2, 0, 1, 2);
        grid->addWidget(fields.pagesError, row + 2, 2);
        // The level is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(fields.picker, &QToolButton::clicked, this, [this, level] { pickDasaRangeDate(*this, level); });
        // Stored once all five pointers are set, since this is a copy. The widgets themselves
        // belong to their Qt parents, so the map must not delete them.
        m_fields[level] = fields;
        row += 3;
    }
    // Set after the grid is filled, as QScrollArea expects the widget to have its layout by then.
    // The scroll area takes ownership of the widget.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(tr(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("dasa-range-cancel"));
    QPushButton* ok = buttons->addButton(tr(QStringLiteral("uiOK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("dasa-range-confirm"));
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Goes to confirm() and not straight to accept(), so that invalid input keeps the dialog open
    // with its errors showing.
    connect(ok, &QPushButton::clicked, this, &DasaRangeDialog::confirm);
    outer->addWidget(buttons);
}

std::span<const VimshottariPeriod> DasaRangeDialog::periods() const
{
    // A null tree and an empty one look the same to callers: both give an empty span. The span
    // does not own the periods; m_periods holds the tree for as long as the dialog lives.
    if (!m_periods || m_periods->empty()) {
        return {};
    }
    return m_periods->mainPeriods();
}

const DasaRangeDialog::Fields& DasaRangeDialog::fieldsOf(DasaRangeLevel level) const
{
    // A level that was not requested gets this shared record of null pointers, so the accessors
    // built on it return null and their callers have to test for that. It is static because the
    // method returns a reference.
    static const Fields none;
    const auto it = m_fields.find(level);
    return it == m_fields.end() ? none : it->second;
}

QLineEdit* DasaRangeDialog::dateField(DasaRangeLevel level) const
{
    return fieldsOf(level).date;
}

QLineEdit* DasaRangeDialog::pagesField(DasaRangeLevel level) const
{
    return fieldsOf(level).pages;
}

QToolButton* DasaRangeDialog::pickerButton(DasaRangeLevel level) const
{
    return fieldsOf(level).picker;
}

QLabel* DasaRangeDialog::errorLabel(DasaRangeLevel level, bool dateField) const
{
    return dateField ? fieldsOf(level).dateError : fieldsOf(level).pagesError;
}

QString DasaRangeDialog::tr(const QString& key) const
{
    // This member hides QObject::tr inside the class, so texts here are looked up by key through
    // the environment's translator or the process-wide one, not through Qt's translation files.
    return m_environment.translate ? m_environment.translate(key) : kelvora::translate(key);
}

std::chrono::year_month_day DasaRangeDialog::today() const
{
    // Without an injected clock the date is the one at the application's default place. Tests or
    // callers that need a fixed day supply the function in the environment.
    return m_environment.today ? m_environment.today() : nowAtApplicationDefaultPlace().date;
}

void DasaRangeDialog::confirm()
{
    // The loops do not stop at the first error, so one press of OK brings all labels up to date:
    // new errors appear and those of corrected fields are hidden again.
    bool allValid = true;
    for (const DasaRangeLevel level : m_levels) {
        for (const bool dateField : {true, false}) {
            const std::optional<QString> error = validateDasaRangeInput(*this, level, dateField);
            QLabel* label = errorLabel(level, dateField);
            label->setText(error.value_or(QString()));
            label->setVisible(error.has_value());
            allValid = allValid && !error;
        }
    }
    if (!allValid) {
        return;
    }
    std::map<DasaRangeLevel, DasaRange> ranges;
    for (const DasaRangeLevel level : m_levels) {
        // The dereference relies on the validation above: whatever dasaRangeFieldValid() accepts
        // must also be readable by readDasaRange(). Keep the two in step when either changes.
        ranges[level] = *readDasaRange(*this, level);
    }
    // Stored before accept() ends the dialog's loop, so the result is there when exec() returns.
    m_result = std::move(ranges);
    accept();
}

std::optional<QString> validateDasaRangeInput(const DasaRangeDialog& dialog, DasaRangeLevel level, bool dateField)
{
    const QLineEdit* date = dialog.dateField(level);
    const QLineEdit* pages = dialog.pagesField(level);
    // Both texts are handed over for either check, and dateField selects which one is judged. A
    // level without fields counts as invalid.
    if (date && pages && dasaRangeFieldValid(dialog.periods(), level, date->text(), pages->text(), dateField)) {
        return std::nullopt;
    }
    return dialog.tr(dateField ? QStringLiteral("dasaRangeDateError") : QStringLiteral("dasaRangePagesError"));
}

void pickDasaRangeDate(DasaRangeDialog& dialog, DasaRangeLevel level)
{
    QLineEdit* field = dialog.dateField(level);
    if (!field) {
        return;
    }
    // Checks for periods before reading the first and the last.
    const RangePickerDates dates = rangePickerDates(dialog.periods(), field->text(), dialog.today());
    if (!dialog.pickers().pickDate) {
        return;
    }
    // The picker may run an event loop of its own, during which the dialog can be destroyed. The
    // guard turns null in that case, and field, which belongs to the dialog, is then not touched.
    const QPointer<DasaRangeDialog> alive(&dialog);
    const std::optional<std::chrono::year_month_day> picked
        = dialog.pickers().pickDate(&dialog, DatePickerRange {dates.first, dates.last}, dates.initial);
    if (picked && alive) {
        field->setText(rangeDateText(*picked));
    }
}

std::optional<DasaRange> readDasaRange(const DasaRangeDialog& dialog, DasaRangeLevel level)
{
    const QLineEdit* date = dialog.dateField(level);
    const QLineEdit* pages = dialog.pagesField(level);
    if (!date || !pages) {
        return std::nullopt;
    }
    const std::optional<std::chrono::year_month_day> day = parseRangeDate(date->text());
    bool ok = false;
    // Surrounding blanks are allowed, so " 3 " reads as 3, while an empty text, "2.5" or a number
    // too large for int clears ok. Only the form is checked here: 0 and -2 read without complaint,
    // and limits are left to dasaRangeFieldValid().
    const int count = pages->text().trimmed().toInt(&ok);
    if (!day || !ok) {
        return std::nullopt;
    }
    return DasaRange {*day, count};
}

std::optional<std::map<DasaRangeLevel, DasaRange>> showDasaRangeDialog(QWidget* parent,
    std::vector<DasaRangeLevel> levels, std::shared_ptr<const VimshottariTree> periods,
    DasaRangeDialog::Environment environment)
{
    DasaRangeDialog dialog(std::move(levels), std::move(periods), std::move(environment), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // result() refers to a member of the local dialog; the return type makes a copy before the
    // dialog is destroyed.
    return dialog.result();
}

} // namespace kelvora
