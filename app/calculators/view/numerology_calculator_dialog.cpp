/*
 * Builds the modal window of one numerology calculator and keeps its results in step with its
 * inputs. The constructor creates just the controls the kind needs, and the control pointers of
 * other kinds stay null, so shared code tests them before use. An edit passes through
 * applyInputChange, which drops the old results and error, then recalculateWhenComplete, which
 * calculates once the inputs suffice, and refresh, which redraws messages, buttons and result
 * widgets. Texts are set by steps collected in m_retranslations, run at construction and again on
 * a language change. Print and export receive a copy of the results while m_busy holds off a
 * second run.
 */
#include "calculators/view/numerology_calculator_dialog.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/application_default_place.h"
#include "calculators/numerology_start_dates.h"
#include "calculators/view/calculator_dialog_parts.h"
#include "calculators/view/numerology_section_views.h"
#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

using std::chrono::year_month_day;

namespace {

// Each kind string is an identifier and a translation key at once: the title bar passes the kind
// itself to text().
const QString kDateCalculator = QStringLiteral("numDateCalculator");
const QString kNameCalculator = QStringLiteral("numNameCalculator");
const QString kPyramid = QStringLiteral("numPyramid");
const QString kNameCompare = QStringLiteral("numNameCompare");
const QString kDateCompatibility = QStringLiteral("numDateCompatibility");
const QString kNumberCalculator = QStringLiteral("numNumberCalculator");

// Used between neighbours on a line, between wrapped lines and between the rows of the dialog's
// column.
constexpr int kControlGap = 12;

// Lays its items out left to right, starting a new line where the next one does not fit.
class WrappingRow : public QLayout {
public:
    explicit WrappingRow(QWidget* parent)
        : QLayout(parent)
    {
        // arrange() uses the whole rectangle and does not subtract margins, so they have to be
        // zero.
        setContentsMargins(0, 0, 0, 0);
    }
    // A layout owns its items, so they are deleted here. The widgets inside them belong to their
    // parent widget and are not touched.
    ~WrappingRow() override
    {
        while (QLayoutItem* item = takeAt(0)) {
            delete item;
        }
    }
    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // Gives null for an index out of range, which is how Qt's own loops over a layout find the
    // end.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        // The range check matters because QList::takeAt needs a valid index. The null it gives for
        // an empty list also ends the destructor's loop.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the placing code at the given width, so the height reported and the height used
    // cannot differ.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // The preferred size is only that of the largest item; the real height comes from
    // heightForWidth(), once the width is known.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem* item : m_items) {
            // Takes the larger width and height separately: items of 270x50 and 250x60 give
            // 270x60, the least that holds any one item on a line of its own.
            size = size.expandedTo(item->minimumSize());
        }
        return size;
    }

private:
    // Walks the items once and returns the height they take up. Geometry is changed only when
    // `place` is true, which lets the const measuring call share this code.
    int arrange(const QRect& rect, bool place) const
    {
        int x = rect.x();
        int y = rect.y();
        int line = 0;
        for (QLayoutItem* item : m_items) {
            // Hidden widgets count as empty and take neither room nor a gap.
            if (item->isEmpty()) {
                continue;
            }
            const QSize hint = item->sizeHint();
            // QRect::right() is x + width - 1, hence the + 1. With two items 270 wide the second
            // starts at 282 and ends at 552: it stays on the line at width 560 and wraps at 550.
            // The first test keeps an item wider than the row from leaving an empty line before
            // it.
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += line + kControlGap;
                line = 0;
            }
            if (place) {
                item->setGeometry(QRect(QPoint(x, y), hint));
            }
            x += hint.width() + kControlGap;
            // The tallest item so far sets how far down the next line starts.
            line = std::max(line, hint.height());
        }
        return y + line - rect.y();
    }

    QList<QLayoutItem*> m_items;
};

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

std::optional<year_month_day> calendarDialog(QWidget* parent, DatePickerRange range, year_month_day initial)
{
    const auto qDate
        = [](year_month_day d) { return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))); };
    // exec() runs a nested event loop in which the parent, and this dialog with it, can be
    // destroyed. The QPointer turns null then.
    const QPointer<QDialog> dialog = new QDialog(parent);
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(qDate(range.first), qDate(range.last));
    calendar->setSelectedDate(qDate(initial));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating a date, by double click or Enter, accepts at once without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    const int result = dialog->exec();
    // Has to come before the calendar is read, since the calendar is a child and goes with the
    // dialog.
    if (dialog.isNull()) {
        return std::nullopt;
    }
    std::optional<year_month_day> chosen;
    if (result == QDialog::Accepted) {
        const QDate date = calendar->selectedDate();
        chosen = year_month_day {std::chrono::year {date.year()}, std::chrono::month {unsigned(date.month())},
            std::chrono::day {unsigned(date.day())}};
    }
    // Closing only hides the dialog; without this it would stay as a child of its parent until
    // that is destroyed. The date is already copied out of the calendar.
    delete dialog;
    return chosen;
}

// The program's own services where the environment leaves them out.
NumerologyDialogEnvironment withDefaultServices(NumerologyDialogEnvironment environment)
{
    // After this function `translations`, `now` and `pickDate` are set, and the dialog calls them
    // without a check. The other members may stay empty: monthFirst() has its own fallback and
    // output() tests the action.
    if (!environment.translations) {
        environment.translations = &translationService();
    }
    if (!environment.now) {
        // "Today" is the default place's date, which may not be the computer's.
        environment.now = nowAtApplicationDefaultPlace;
    }
    if (!environment.pickDate) {
        environment.pickDate = calendarDialog;
    }
    return environment;
}

} // namespace

QString numerologyHelpTopic(const QString& kind)
{
    // Built on the first call and shared by later ones.
    static const QHash<QString, QString> topics {
        {kDateCalculator, QStringLiteral("numerology-date")},
        {kNameCalculator, QStringLiteral("numerology-name")},
        {kPyramid, QStringLiteral("numerology-pyramid")},
        {kNameCompare, QStringLiteral("numerology-comparison")},
        {kDateCompatibility, QStringLiteral("numerology-compatibility")},
        {kNumberCalculator, QStringLiteral("numerology-number")},
    };
    return topics.value(kind, QStringLiteral("numerology"));
}

// The order of the steps matters. Controls are built first, retranslate() then gives them their
// texts, and the start dates go in before the first calculation. The calculation comes last
// because refresh() uses the warning, error, result and output widgets without null checks.
NumerologyCalculatorDialog::NumerologyCalculatorDialog(
    QString kind, NumerologyDialogEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , m_kind(std::move(kind))
    , m_environment(withDefaultServices(std::move(environment)))
{
    setObjectName(QStringLiteral("numerologyCalculatorDialog"));
    setModal(true);
    setMaximumSize(kMaxWidth, kMaxHeight);
    resize(900, 760);

    // Which controls show: a kind outside the six is the name analyzer.
    const QString shown = numerologyCalculatorKinds().contains(m_kind) ? m_kind : kNameCalculator;

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(buildTitleRow());
    outer->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(kControlGap);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    buildInputs(shown, body, column);
    buildMessagesAndResults(body, column);
    column->addStretch(1);

    outer->addWidget(divider(this));
    outer->addLayout(buildOutputBar());
    retranslate();

    fillStartDates();
    // Titles, notes and errors are made by the translator during the calculation, so a new
    // language needs a recalculation and not just new labels. With `this` as context the
    // connection ends with the dialog, even though the service may live on.
    connect(m_environment.translations, &TranslationService::changed, this, [this] {
        retranslate();
        m_results.clear();
        m_error.reset();
        recalculateWhenComplete();
    });
    recalculateWhenComplete();
}

NumerologyCalculatorDialog::~NumerologyCalculatorDialog() = default;

QLayout* NumerologyCalculatorDialog::buildTitleRow()
{
    const TitleBar top = makeTitleBar(this, text(m_kind), numerologyHelpTopic(m_kind));
    m_titleRow = top.title;
    m_close = top.close;
    // The step reads m_titleRow and m_close when it runs, so both must be set before the first
    // retranslate().
    m_retranslations.push_back([this] {
        m_titleRow->titleLabel()->setText(text(m_kind));
        m_close->setToolTip(text(QStringLiteral("close")));
    });
    return top.row;
}

void NumerologyCalculatorDialog::buildInputs(const QString& shown, QWidget* body, QVBoxLayout* column)
{
    // The pyramid needs both a name and a birth date: it counts as a name kind here and also gets
    // a date field in buildChoicesAndDates().
    const bool byName = shown == kPyramid || shown == kNameCalculator || shown == kNameCompare;
    column->addWidget(buildChoicesAndDates(shown, byName, body));
    if (byName) {
        buildNameInputs(shown, body, column);
    }
    if (shown == kNameCompare) {
        column->addWidget(buildTargets(body));
    }
    if (shown == kNumberCalculator) {
        m_number = new QLineEdit(body);
        m_number->setObjectName(QStringLiteral("numInput"));
        // Only a hint for on-screen keyboards. It rejects nothing, so inputs() can still pass on
        // text that is not a number.
        m_number->setInputMethodHints(Qt::ImhDigitsOnly);
        // The empty function means there is no value to store: inputs() reads the text from the
        // field itself.
        connect(m_number, &QLineEdit::textChanged, this, [this] { applyInputChange({}); });
        column->addWidget(labelled(QStringLiteral("numInput"), m_number));
    }
}

QWidget* NumerologyCalculatorDialog::buildChoicesAndDates(const QString& shown, bool byName, QWidget* body)
{
    auto* controls = new QWidget(body);
    auto* row = new WrappingRow(controls);
    if (shown == kDateCalculator) {
        // The keys are listed in the order of the enum values, so a position in the box can be
        // cast straight to NumerologyElement.
        const QStringList elements = [] {
            QStringList keys;
            for (int i = 0; i < kNumerologyElementCount; ++i) {
                keys << numerologyElementKey(static_cast<NumerologyElement>(i));
            }
            return keys;
        }();
        row->addWidget(buildChoice(QStringLiteral("numElement"), elements, 270, m_element));
        // Set before onChoice() connects the signal. A change signalled now would reach refresh(),
        // whose labels and buttons do not exist yet.
        m_element->setCurrentIndex(static_cast<int>(m_elementValue));
        onChoice(m_element, [this](int index) { m_elementValue = static_cast<NumerologyElement>(index); });
    }
    if (byName) {
        // The order must match the enum's values, because the index is cast to NumerologySystem in
        // both directions. Swapping two keys would select the wrong system under the right label.
        const QStringList systems {
            numerologySystemKey(NumerologySystem::numChaldean), numerologySystemKey(NumerologySystem::numPythagorean)};
        row->addWidget(buildChoice(QStringLiteral("numSystem"), systems, 270, m_system));
        m_system->setCurrentIndex(static_cast<int>(m_systemValue));
        onChoice(m_system, [this](int index) { m_systemValue = static_cast<NumerologySystem>(index); });
    }
    if (shown == kPyramid || shown == kDateCalculator || shown == kDateCompatibility) {
        row->addWidget(buildDateField(QStringLiteral("numDateOfBirth"), m_birthDate));
    }
    if (shown == kDateCompatibility) {
        row->addWidget(buildDateField(QStringLiteral("numSecondBirth"), m_secondBirthDate));
    }
    if (shown == kPyramid) {
        // As with the systems, the position in this list is the numeric value of the
        // PyramidMethod.
        const QStringList methods {
            pyramidMethodKey(PyramidMethod::numAddition), pyramidMethodKey(PyramidMethod::numMultiplication)};
        row->addWidget(buildChoice(QStringLiteral("numPyramidMethod"), methods, 270, m_method));
        m_method->setCurrentIndex(static_cast<int>(m_methodValue));
        onChoice(m_method, [this](int index) { m_methodValue = static_cast<PyramidMethod>(index); });
    }
    if (shown == kDateCalculator) {
        row->addWidget(buildDateField(QStringLiteral("numReference"), m_referenceDate));
    }
    return controls;
}

void NumerologyCalculatorDialog::buildNameInputs(const QString& shown, QWidget* body, QVBoxLayout* column)
{
    auto* help = new QLabel(body);
    help->setObjectName(QStringLiteral("numEnglishNameHelp"));
    help->setWordWrap(true);
    m_retranslations.push_back([this, help] { help->setText(text(QStringLiteral("numEnglishNameHelp"))); });
    column->addWidget(help);
    // Created for each name kind, whatever the system; refresh() decides whether it is visible.
    m_yVowel = new QCheckBox(body);
    m_yVowel->setObjectName(QStringLiteral("numYVowel"));
    m_retranslations.push_back([this] { m_yVowel->setText(text(QStringLiteral("numYVowel"))); });
    connect(m_yVowel, &QCheckBox::stateChanged, this,
        [this](int state) { applyInputChange([this, state] { m_yIsVowel = state == Qt::Checked; }); });
    column->addWidget(m_yVowel);
    // The comparison takes its names as one multi-line text in place of the single name, so just
    // one of m_candidates and m_name is set.
    if (shown == kNameCompare) {
        m_candidates = new QPlainTextEdit(body);
        m_candidates->setObjectName(QStringLiteral("numCandidates"));
        // Room for six lines of text plus 12 pixels: a line spacing of 15 gives 102. The field
        // scrolls beyond that.
        m_candidates->setFixedHeight(m_candidates->fontMetrics().lineSpacing() * 6 + 12);
        connect(m_candidates, &QPlainTextEdit::textChanged, this, [this] { applyInputChange({}); });
        column->addWidget(labelled(QStringLiteral("numCandidates"), m_candidates));
    } else {
        m_name = new QLineEdit(body);
        m_name->setObjectName(QStringLiteral("numNameOrBusiness"));
        connect(m_name, &QLineEdit::textChanged, this, [this] { applyInputChange({}); });
        column->addWidget(labelled(QStringLiteral("numNameOrBusiness"), m_name));
    }
}

QWidget* NumerologyCalculatorDialog::buildTargets(QWidget* body)
{
    auto* targets = new QWidget(body);
    auto* line = new WrappingRow(targets);
    // "Any" stands first so that each root from 1 to 9 sits at the index equal to itself. The
    // digits pass through the translator like the other option keys.
    QStringList roots {QStringLiteral("numAny")};
    for (int root = 1; root <= 9; ++root) {
        roots << QString::number(root);
    }
    line->addWidget(buildChoice(QStringLiteral("numTargetRoot"), roots, 200, m_targetRoot));
    // Index 0 becomes no target and index 4 becomes root 4. The box starts at index 0, which
    // agrees with the unset m_targetRootValue, so no starting index has to be set.
    onChoice(m_targetRoot, [this](int index) { m_targetRootValue = index == 0 ? std::nullopt : std::optional(index); });
    m_targetCompound = new QLineEdit(targets);
    m_targetCompound->setObjectName(QStringLiteral("numTargetCompound"));
    m_targetCompound->setFixedWidth(240);
    m_targetCompound->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_targetCompound, &QLineEdit::textChanged, this, [this] { applyInputChange({}); });
    line->addWidget(labelled(QStringLiteral("numTargetCompound"), m_targetCompound));
    return targets;
}

void NumerologyCalculatorDialog::buildMessagesAndResults(QWidget* body, QVBoxLayout* column)
{
    // Icon and text share one widget so that refresh() can show or hide them together.
    m_warningRow = new QWidget(body);
    auto* warningLine = new QHBoxLayout(m_warningRow);
    warningLine->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(m_warningRow);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    warningLine->addWidget(icon);
    m_warning = new QLabel(m_warningRow);
    m_warning->setObjectName(QStringLiteral("numWarning"));
    m_warning->setWordWrap(true);
    warningLine->addWidget(m_warning, 1);
    column->addWidget(m_warningRow);
    m_errorLabel = new QLabel(body);
    m_errorLabel->setObjectName(QStringLiteral("numError"));
    m_errorLabel->setWordWrap(true);
    // Changes a copy of the label's palette, and in it only the text colour.
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xC6, 0x28, 0x28));
    m_errorLabel->setPalette(errorPalette);
    column->addWidget(m_errorLabel);
    m_resultsArea = new QWidget(body);
    m_resultsArea->setObjectName(QStringLiteral("numResults"));
    m_resultsLayout = new QVBoxLayout(m_resultsArea);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(kControlGap);
    column->addWidget(m_resultsArea);
}

QLayout* NumerologyCalculatorDialog::buildOutputBar()
{
    // One callback serves both buttons; its flag tells output() which action to run.
    const OutputBar bar
        = makeOutputBar(this, QStringLiteral("print"), QStringLiteral("export"), [this](bool print) { output(print); });
    m_print = bar.print;
    m_export = bar.exportPdf;
    m_retranslations.push_back([this] {
        m_print->setText(text(QStringLiteral("print")));
        m_export->setText(text(QStringLiteral("export")));
    });
    return bar.row;
}

void NumerologyCalculatorDialog::fillStartDates()
{
    // The reference date is the chart's transit date or today, the birth date a natal chart's; the
    // fields are filled before their signals can recalculate.
    const NumerologyStartDates start
        = numerologyStartDates(m_environment.chart.get(), monthFirst(), m_environment.now());
    if (m_referenceDate) {
        const QSignalBlocker block(m_referenceDate);
        m_referenceDate->setText(start.date);
    }
    // Needs both a birth date field in this kind and a birth date from the chart; otherwise the
    // field stays empty and the user fills it in.
    if (m_birthDate && start.birthDate) {
        const QSignalBlocker block(m_birthDate);
        m_birthDate->setText(*start.birthDate);
    }
}

void NumerologyCalculatorDialog::onChoice(QComboBox* choice, std::function<void(int)> apply)
{
    connect(choice, &QComboBox::currentIndexChanged, this, [this, apply = std::move(apply)](int index) {
        // A combo box reports -1 when nothing is selected. Skipping it keeps the enum casts in the
        // `apply` functions within the listed options.
        if (index >= 0) {
            // Capturing `apply` by reference is enough because applyInputChange() runs the
            // function before it returns.
            applyInputChange([&apply, index] { apply(index); });
        }
    });
}

QString NumerologyCalculatorDialog::text(const QString& key) const
{
    return m_environment.translations->translate(key);
}

KeyTranslator NumerologyCalculatorDialog::translator() const
{
    TranslationService* service = m_environment.translations;
    // Captures the service and not the dialog, so the translator depends only on the service
    // staying alive.
    return [service](const QString& key) { return service->translate(key); };
}

bool NumerologyCalculatorDialog::monthFirst() const
{
    // A value given by the environment wins; otherwise the setting is read anew at each call.
    return m_environment.monthFirst.value_or(globalSettings().monthFirstDate);
}

NumerologyInputs NumerologyCalculatorDialog::inputs() const
{
    NumerologyInputs in;
    in.kind = m_kind;
    // A field the kind does not have gives an empty string, so the same code serves every kind.
    // Texts are handed on as typed, without parsing.
    const auto textOf = [](const QLineEdit* field) { return field ? field->text() : QString(); };
    in.birthDate = textOf(m_birthDate);
    in.secondBirthDate = textOf(m_secondBirthDate);
    in.referenceDate = textOf(m_referenceDate);
    in.name = textOf(m_name);
    in.candidates = m_candidates ? m_candidates->toPlainText() : QString();
    in.number = textOf(m_number);
    in.targetCompound = textOf(m_targetCompound);
    in.element = m_elementValue;
    in.system = m_systemValue;
    in.pyramidMethod = m_methodValue;
    in.yIsVowel = m_yIsVowel;
    in.targetRoot = m_targetRootValue;
    in.monthFirst = monthFirst();
    return in;
}

// Wraps a control in a box under its label and returns the box for the caller's layout. The label
// stays blank until retranslate() runs the step added here. The suffix is joined on after
// translation, so it reads the same in each language. The control's object name is left alone, and
// the label gets the key plus "Label", such as "numInputLabel".
QWidget* NumerologyCalculatorDialog::labelled(const QString& labelKey, QWidget* control, const QString& suffix)
{
    auto* box = new QWidget(control->parentWidget());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(box);
    label->setObjectName(labelKey + QStringLiteral("Label"));
    m_retranslations.push_back([this, label, labelKey, suffix] { label->setText(text(labelKey) + suffix); });
    layout->addWidget(label);
    // The control moves from its first parent into the box, so it is destroyed together with it.
    control->setParent(box);
    layout->addWidget(control);
    return box;
}

// Stores the new edit in the member passed by reference, which is how the rest of the dialog
// learns that this kind has the field.
QWidget* NumerologyCalculatorDialog::buildDateField(const QString& labelKey, QLineEdit*& field)
{
    field = new QLineEdit(this);
    field->setObjectName(labelKey);
    field->setFixedWidth(250);
    QLineEdit* target = field;
    auto* calendar
        = field->addAction(materialIcon(QStringLiteral("calendar_month"), palette().color(QPalette::Text), 18),
            QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("datePicker"));
    // Holds the pointer itself, since the reference parameter ends with this call.
    connect(calendar, &QAction::triggered, this, [this, target] { pickDate(target); });
    connect(field, &QLineEdit::textChanged, this, [this] { applyInputChange({}); });
    // Shows the expected order of day and month in the label, for example " (dd/MM/yyyy)".
    const QString pattern = monthFirst() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
    return labelled(labelKey, field, QStringLiteral(" (") + pattern + QStringLiteral(")"));
}

QWidget* NumerologyCalculatorDialog::buildChoice(
    const QString& labelKey, const QStringList& optionKeys, int width, QComboBox*& choice)
{
    choice = new QComboBox(this);
    choice->setObjectName(labelKey);
    choice->setFixedWidth(width);
    QComboBox* box = choice;
    // The items are added blank so that their indexes exist before the caller selects one; the
    // step below fills in the texts. Adding the first item makes index 0 current.
    for (int i = 0; i < optionKeys.size(); ++i) {
        box->addItem(QString());
    }
    m_retranslations.push_back([this, box, optionKeys] {
        const QFontMetrics metrics(box->font());
        // A box 270 wide leaves 230 pixels for text. A longer label is cut with an ellipsis, and
        // the tooltip keeps it in full.
        const int room = box->width() - 40;
        for (int i = 0; i < optionKeys.size(); ++i) {
            const QString label = text(optionKeys[i]);
            box->setItemText(i, metrics.elidedText(label, Qt::ElideRight, room));
            box->setItemData(i, label, Qt::ToolTipRole);
        }
    });
    return labelled(labelKey, choice);
}

void NumerologyCalculatorDialog::retranslate()
{
    // The steps hold plain pointers to widgets, so a widget with a step must live as long as the
    // dialog. The result widgets are replaced on every refresh and therefore have none.
    for (const auto& step : m_retranslations) {
        step();
    }
}

void NumerologyCalculatorDialog::pickDate(QLineEdit* field)
{
    if (!field) {
        return;
    }
    // The picker may run its own event loop, and the dialog or the field can be gone when it
    // returns. Both are watched and checked before either is used again.
    const QPointer<NumerologyCalculatorDialog> self(this);
    const QPointer<QLineEdit> target(field);
    // The calendar opens at today's date, whatever the field holds.
    const year_month_day today = m_environment.now().date;
    const std::optional<year_month_day> picked = m_environment.pickDate(this, dateFieldPickerRange(), today);
    if (!picked || self.isNull() || target.isNull()) {
        return;
    }
    // The field's change runs `applyInputChange`, so the results follow at once.
    target->setText(dateFieldText(*picked, monthFirst()));
}

// The one path for user edits. The new value is stored first, because the recalculation reads all
// members and fields again through inputs().
void NumerologyCalculatorDialog::applyInputChange(const std::function<void()>& change)
{
    if (change) {
        change();
    }
    // Cleared before it is known whether the inputs are complete, so a half-typed date shows no
    // results instead of those of the previous date.
    m_results.clear();
    m_error.reset();
    recalculateWhenComplete();
}

void NumerologyCalculatorDialog::recalculateWhenComplete()
{
    const NumerologyInputs in = inputs();
    // Incomplete inputs are not an error: nothing is calculated, and the results and error emptied
    // beforehand stay empty. refresh() runs either way.
    if (numerologyInputsComplete(in)) {
        NumerologyOutcome outcome = calculateNumerology(in, translator());
        m_results = std::move(outcome.sections);
        m_error = std::move(outcome.error);
    }
    refresh();
}

void NumerologyCalculatorDialog::refresh()
{
    if (m_yVowel) {
        // Hidden under Chaldean, the box keeps its state for the way back.
        m_yVowel->setVisible(m_systemValue == NumerologySystem::numPythagorean);
    }
    // Worked out from the inputs alone, so a conflict can show even when there are no results.
    const std::optional<QString> warning = targetConflictWarning(inputs(), translator());
    m_warning->setText(warning.value_or(QString()));
    m_warningRow->setVisible(warning.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // Print and export need results and no output in progress, the same conditions output() checks
    // again.
    const bool ready = !m_busy && !m_results.empty();
    m_print->setEnabled(ready);
    m_export->setEnabled(ready);
    // Comes after the warning text is set, because rebuildResults() compares the notes with it.
    rebuildResults();
}

void NumerologyCalculatorDialog::rebuildResults()
{
    while (QLayoutItem* item = m_resultsLayout->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the widget is deleted first, while
        // the item can still name it.
        delete item->widget();
        delete item;
    }
    const QString warning = m_warning->text();
    for (const NumerologySection& section : m_results) {
        auto* block = new QWidget(m_resultsArea);
        block->setObjectName(QStringLiteral("numSection"));
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* title = new QLabel(section.title, block);
        title->setObjectName(QStringLiteral("numSectionTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() + 2);
        title->setFont(bold);
        layout->addWidget(title);
        if (section.gridLayout) {
            // The grid view draws the notes itself.
            layout->addWidget(new NumerologyGridView(section, block));
        } else {
            // A section with a pyramid shows it in place of the table. In both cases the notes
            // follow as separate labels.
            if (section.pyramid) {
                layout->addWidget(new NamePyramidView(section.pyramid, block));
            } else {
                layout->addWidget(new NumerologyTableView(section, block));
            }
            for (const QString& note : section.notes) {
                // Only a note with exactly the same text as the warning is left out; other notes
                // of the section still appear.
                if (!warning.isEmpty() && note == warning) {
                    continue; // already shown under the inputs
                }
                auto* line = new QLabel(note, block);
                line->setObjectName(QStringLiteral("numNote"));
                line->setWordWrap(true);
                layout->addWidget(line);
            }
        }
        m_resultsLayout->addWidget(block);
    }
}

void NumerologyCalculatorDialog::output(bool print)
{
    const NumerologyOutputActions::Action& action
        = print ? m_environment.actions.print : m_environment.actions.exportPdf;
    // The buttons are disabled in the first two cases, but output() is public and can be called
    // directly. A missing action makes the call do nothing.
    if (m_busy || m_results.empty() || !action) {
        return;
    }
    // The action works on its own copy, because an input change while it runs would clear
    // m_results.
    const std::vector<NumerologySection> sections = m_results;
    const QPointer<NumerologyCalculatorDialog> self(this);
    m_busy = true;
    // Disables both buttons before the action starts.
    refresh();
    bool failed = false;
    try {
        action(this, m_kind, sections);
    } catch (const std::exception&) {
        failed = true;
    }
    // The action can outlast the dialog, for example when the parent closes. No member may be
    // touched after that.
    if (self.isNull()) {
        return;
    }
    // The results stay in place beside the error, so the user can try again; the next input change
    // clears the message.
    if (failed) {
        m_error = text(QStringLiteral("numOutputError"));
    }
    // Reset before refresh(), which would otherwise leave the buttons disabled.
    m_busy = false;
    refresh();
}

} // namespace kelvora
