/*
 * Builds the panchang dialog and keeps its widgets in step with the `PanchangInputs` behind them.
 * Edits in the fields go to the inputs; their `changed` signal runs `showInputs()`, which writes
 * texts, progress, error and button states back. A day that arrives is copied into `m_day`, which
 * feeds both the tabs and the output action. While an output action runs, `m_generatingPdf` blocks
 * a second one.
 */
#include "panchang_ui/view/panchang_screen.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/date_time_fields.h"
#include "charts/utc_offset_text.h"
#include "common/view/help_button.h"
#include "dialogs/view/city_search_field.h"
#include "panchang_ui/panchang_inputs.h"
#include "panchang_ui/view/panchang_tab_view.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"
#include "tools_ui/view/date_time_text_field.h"

namespace kelvora {

namespace {

// The inputs that tell the screen when a new day arrives, so that the day keeps one identity
// from its arrival to the next (the PDF made of it is kept for that identity).
class ScreenInputs : public PanchangInputs {
public:
    using PanchangInputs::PanchangInputs;
    // Runs when a day arrives, unlike `changed`, which also follows mere edits.
    std::function<void()> dayArrived;

    void applyPanchang(const DailyPanchang& panchang) override
    {
        // The base class goes first, because the callback reads the day and its place label from
        // the inputs.
        PanchangInputs::applyPanchang(panchang);
        if (dayArrived) {
            dayArrived();
        }
    }
};

QWidget* labelled(const QString& label, QWidget* field, int width)
{
    // The group starts without a parent, and so may the field: the inner layout hands the field to
    // the group, and the layout the group is later added to hands the group to the dialog.
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(label, group));
    layout->addWidget(field);
    group->setFixedWidth(width);
    return group;
}

} // namespace

PanchangScreen::PanchangScreen(PanchangScreenEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("panchangScreen"));
    // Null pointers in the environment mean the process-wide objects. The inputs keep pointers and
    // references to whichever are chosen, so objects passed in must outlive the screen.
    TranslationService& translations = m_environment.translations ? *m_environment.translations : translationService();
    const AppSettings* settings = m_environment.settings ? m_environment.settings : &globalSettings();
    // For use inside this constructor; the slots below must not capture it, since it is gone when
    // they run.
    const auto t = [&translations](const char* key) { return translations.translate(QLatin1String(key)); };
    auto inputs = std::make_unique<ScreenInputs>(settings, m_environment.search, translations,
        m_environment.runner ? *m_environment.runner : dailyPanchangRunner());
    // Set while the pointer still has its derived type: `m_inputs` is a pointer to
    // `PanchangInputs`, which has no `dayArrived`.
    inputs->dayArrived = [this] {
        // The tabs and an output request share this constant copy, so a later change of the
        // inputs' day cannot alter what they hold. Without a day the pointer is null and the tabs
        // are emptied.
        m_day = m_inputs->day ? std::make_shared<const DailyPanchang>(*m_inputs->day) : nullptr;
        m_tabs->showDay(m_day, m_inputs->placeLabel);
        showInputs();
    };
    m_inputs = std::move(inputs);
    m_inputs->validateFields = [this] { return validateDateTimeFields(this); };
    m_inputs->shown = [this] { return isVisible(); };

    setWindowTitle(t("panchang"));
    if (QWidget* window = parent ? parent->window() : nullptr) {
        // 48 pixels smaller than the parent's window, within limits: a 1920 by 1080 window gives
        // 1800 by 960, a 1000 by 700 one gives 952 by 652.
        resize(std::clamp(window->width() - 48, 0, 1800), std::clamp(window->height() - 48, 0, 960));
    } else {
        resize(1200, 800);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(t("panchang"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new HelpButton(QStringLiteral("panchang"), this));
    auto* closeIcon = new QToolButton(this);
    closeIcon->setObjectName(QStringLiteral("panchangCloseIcon"));
    closeIcon->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeIcon->setToolTip(t("close"));
    connect(closeIcon, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(closeIcon);
    outer->addLayout(titleRow);

    DateTimeFieldEnvironment fieldEnvironment;
    fieldEnvironment.settings = settings;
    fieldEnvironment.translations = &translations;
    fieldEnvironment.now = m_environment.now;
    m_date = new DateTimeTextField(true, fieldEnvironment);
    m_date->setObjectName(QStringLiteral("panchangDate"));
    m_date->setOnSubmitted([this](const QString&) { m_inputs->recalculatePanchang(); });
    m_date->setOnPicked([this](const QString&) { m_inputs->recalculatePanchang(); });
    // `textChanged` also fires when the text is set by code, so a date completed by the validation
    // reaches the inputs as well as a typed one. When `showInputs()` sets the text, this merely
    // stores the same text again.
    connect(m_date, &QLineEdit::textChanged, this, [this](const QString& text) { m_inputs->dateText = text; });
    m_previous = new QToolButton;
    m_previous->setObjectName(QStringLiteral("panchangPreviousDay"));
    m_previous->setText(QStringLiteral("«"));
    m_previous->setToolTip(translate(QStringLiteral("uiPreviousDay")));
    connect(m_previous, &QToolButton::clicked, this, [this] { stepPanchangDay(*m_inputs, -1); });
    m_next = new QToolButton;
    m_next->setObjectName(QStringLiteral("panchangNextDay"));
    m_next->setText(QStringLiteral("»"));
    m_next->setToolTip(translate(QStringLiteral("uiNextDay")));
    connect(m_next, &QToolButton::clicked, this, [this] { stepPanchangDay(*m_inputs, 1); });
    auto* dateRow = new QWidget;
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->addWidget(m_previous);
    dateLayout->addWidget(m_date, 1);
    dateLayout->addWidget(m_next);

    // The field keeps a plain pointer to the inputs; that holds because `m_inputs` is not replaced
    // once this constructor has set it.
    m_place = new CitySearchField(
        [inputs = m_inputs.get()](const QString& text) { return inputs->placeSuggestions(text); });
    m_place->setObjectName(QStringLiteral("panchangPlace"));
    m_place->setOneLineSuggestions(true);
    // `textEdited` fires for the user's typing but not for `setText()`. With `textChanged`, the
    // texts written by `showInputs()` would count as edits and could clear the chosen city.
    connect(m_place, &QLineEdit::textEdited, this, [this](const QString& text) { m_inputs->placeTextEdited(text); });
    connect(m_place, &CitySearchField::placeChosen, this, [this](const Place& place) { m_inputs->choosePlace(place); });

    m_utc = new QLineEdit;
    m_utc->setObjectName(QStringLiteral("panchangUtc"));
    // Again the user's typing alone: an offset filled in from the city must not count as typed by
    // hand.
    connect(m_utc, &QLineEdit::textEdited, this, [this](const QString& text) { m_inputs->utcTextEdited(text); });
    connect(m_utc, &QLineEdit::returnPressed, this, [this] { m_inputs->recalculatePanchang(); });

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(12);
    inputRow->addWidget(labelled(t("date"), dateRow, 280));
    inputRow->addWidget(labelled(t("place"), m_place, 300));
    inputRow->addWidget(labelled(t("uiUTCHHMM"), m_utc, 140));
    inputRow->addStretch(1);
    outer->addLayout(inputRow);
    outer->addSpacing(12);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("panchangProgress"));
    // An empty range makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    outer->addWidget(m_progress);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("panchangError"));
    m_error->setWordWrap(true);
    m_error->setContentsMargins(8, 8, 8, 8);
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    m_error->setPalette(errorPalette);
    outer->addWidget(m_error);

    m_tabs = new PanchangTabView(this);
    outer->addWidget(m_tabs, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    outer->addWidget(divider);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_generating = new QWidget(this);
    auto* generatingLayout = new QHBoxLayout(m_generating);
    generatingLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_generating);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(16, 16);
    generatingLayout->addWidget(spinner);
    generatingLayout->addSpacing(8);
    generatingLayout->addWidget(new QLabel(t("generatingPdf"), m_generating));
    actions->addWidget(m_generating);
    const auto button = [&](const char* key, const QString& action, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), t(key), this);
        b->setObjectName(QStringLiteral("panchangOutput_") + action);
        // The action is captured by value, as the slot runs long after the arguments of this
        // helper are gone.
        connect(b, &QPushButton::clicked, this, [this, action] { output(action); });
        actions->addWidget(b);
        return b;
    };
    m_preview = button("preview", QStringLiteral("preview"), QStyle::SP_FileDialogContentsView);
    m_print = button("print", QStringLiteral("print"), QStyle::SP_DialogSaveButton);
    m_pdf = button("uiPDF", QStringLiteral("pdf"), QStyle::SP_DriveFDIcon);
    auto* close = new QPushButton(t("close"), this);
    close->setObjectName(QStringLiteral("panchangClose"));
    close->setDefault(false);
    // In a dialog, Enter presses an auto-default button. Here Enter in a field asks for the
    // panchang, so it must not close the screen or start an output as well.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    outer->addLayout(actions);
    for (QPushButton* b : {m_preview, m_print, m_pdf}) {
        b->setAutoDefault(false);
    }

    // The start: the default city, today on its clock and its offset there.
    const LocalDateTime now = m_environment.now ? m_environment.now() : m_date->now();
    // The starting values are written straight into the fields of the inputs, before `changed` is
    // connected, so nothing is redrawn or requested halfway.
    m_inputs->selectedPlace = m_environment.defaultCity;
    m_inputs->dateText = dateFieldText(now.date, m_inputs->monthFirst());
    m_inputs->placeText = m_environment.defaultCity ? m_environment.defaultCity->city.name : QString();
    // The computer's offset until the city's zone gives its own at the day's noon.
    m_inputs->utcText = formatUtcOffset(std::chrono::seconds {QDateTime::currentDateTime().offsetFromUtc()});
    // Must come after the date and the city, since the offset is that of the city on that day. If
    // the zone is unknown, the computer's offset stays.
    m_inputs->updateUtcOffsetFromPlace();
    connect(m_inputs.get(), &PanchangInputs::changed, this, &PanchangScreen::showInputs);
    showInputs();
    // Waits for the event loop, so that the caller can show the dialog first; a screen not visible
    // by then asks for nothing. With `this` as context the call is dropped if the screen is
    // deleted before it runs.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_inputs->selectedPlace) {
            m_inputs->recalculatePanchang();
        }
    });
}

// Defined here, where `PanchangInputs` is a complete type, as the `unique_ptr` needs to delete it;
// the header only declares the class.
PanchangScreen::~PanchangScreen() = default;

QPushButton* PanchangScreen::outputButton(const QString& action) const
{
    // Any action other than "preview" and "print" gives the PDF button.
    return action == QLatin1String("preview") ? m_preview : action == QLatin1String("print") ? m_print : m_pdf;
}

void PanchangScreen::showInputs()
{
    // `setText()` moves the cursor to the end, so a field is written only when its text differs;
    // otherwise typing in the middle of a text would be disturbed.
    if (m_date->text() != m_inputs->dateText) {
        m_date->setText(m_inputs->dateText);
    }
    if (m_place->text() != m_inputs->placeText) {
        m_place->setText(m_inputs->placeText);
    }
    if (m_utc->text() != m_inputs->utcText) {
        m_utc->setText(m_inputs->utcText);
    }
    m_progress->setVisible(m_inputs->busy);
    m_error->setVisible(m_inputs->errorText.has_value());
    m_error->setText(m_inputs->errorText.value_or(QString()));
    m_generating->setVisible(m_generatingPdf);
    // The old day stays in the tabs while a new one is computed, but it cannot be output during
    // that time.
    const bool enabled = m_day && !m_inputs->busy && !m_generatingPdf;
    for (QPushButton* b : {m_preview, m_print, m_pdf}) {
        b->setEnabled(enabled);
    }
}

void PanchangScreen::output(const QString& action)
{
    // Repeats the conditions of the buttons, because `output()` is public and can be called
    // without them; it also covers a screen that has no output action.
    if (!m_day || m_inputs->busy || m_generatingPdf || !m_environment.output) {
        return;
    }
    m_generatingPdf = true;
    m_inputs->errorText.reset();
    showInputs();
    // The action may run its own event loop, in which the screen can be deleted. The guarded
    // pointer is then null, and no member may be touched after the call.
    const QPointer<PanchangScreen> shown(this);
    const QString failure = m_environment.output(this, {m_day, m_inputs->placeLabel}, action);
    if (!shown) {
        return;
    }
    m_generatingPdf = false;
    if (!failure.isEmpty()) {
        m_inputs->errorText = failure;
    }
    showInputs();
}

} // namespace kelvora
