/*
 * Builds the common shell of the astronomy dialogs and the widgets that subclasses place in it.
 * The constructor settles once between the large and the compact layout, and the later helpers
 * branch on that same flag. Rows, results, the failure line and the card list are appended to one
 * body column, so the order of a subclass's calls is the order on screen. The failure line and the
 * card list must be added before they are filled. Settings, clock, pickers and city search come
 * from the environment passed in, which lets a caller replace them.
 */
#include "dialogs/view/astronomy_tool_frame.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "common/view/help_button.h"
#include "common/view/material_icon.h"
#include "common/view/sheet_body.h"
#include "dialogs/view/city_search_field.h"
#include "drawing/design_text_size.h"
#include "settings/app_settings.h"
#include "settings/translation_service.h"

namespace kelvora {

namespace {

constexpr int kLargeInset = 24;
constexpr int kLargePadding = 16;
constexpr int kCompactPadding = 12;

// A pointSize of 0 keeps the size the label inherits and only makes it bold.
QLabel* boldLabel(const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0) {
        font.setPointSize(pointSize);
    }
    label->setFont(font);
    return label;
}

QLabel* weightedLabel(const QString& text, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The members are initialised in the order of their declaration, so m_environment already holds
// the moved argument when m_large reads it. The parameter itself must not be used after that.
AstronomyToolDialog::AstronomyToolDialog(const QString& titleKey, const QString& helpTopic, int largeWidth,
    AstronomyToolEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , m_environment(std::move(environment))
    , m_large(m_environment.large.value_or(isLargeLayout()))
{
    setObjectName(titleKey);
    setWindowTitle(translate(titleKey));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    if (m_large) {
        outer->setContentsMargins(kLargeInset, kLargeInset, kLargeInset, kLargeInset);
        column->setContentsMargins(kLargePadding, kLargePadding, kLargePadding, kLargePadding);
        panel->setFixedWidth(largeWidth);
        outer->addWidget(panel);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
        column->setContentsMargins(kCompactPadding, kCompactPadding, kCompactPadding, kCompactPadding);
        outer->addWidget(new SheetBody(panel));
    }
    auto* title = new QHBoxLayout;
    const int baseSize = font().pointSize();
    // The large title is fixed at 18 points, while the compact one follows the dialog's font: a
    // base of 10 gives 12. The stretch of 1 hands the title the spare width, which pushes the help
    // button and the close icon to the far edge.
    title->addWidget(boldLabel(translate(titleKey), m_large ? 18 : baseSize + 2, panel), 1);
    title->addWidget(new HelpButton(helpTopic, panel));
    auto* close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("toolCloseIcon"));
    close->setAutoRaise(true);
    close->setIcon(materialIcon(QStringLiteral("close"), palette().color(QPalette::WindowText), 20));
    if (!m_large) {
        close->setToolTip(translate(QStringLiteral("close")));
    }
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    title->addWidget(close);
    column->addLayout(title);
    column->addWidget(divider(panel));
    m_body = new QVBoxLayout;
    m_body->setSpacing(m_large ? 12 : 6);
    // With a stretch of 1 the body takes the height left under the divider, so a stretch or a card
    // list inside it has room to grow.
    column->addLayout(m_body, 1);
}

const AppSettings& AstronomyToolDialog::settings() const
{
    return m_environment.settings ? *m_environment.settings : globalSettings();
}

LocalDateTime AstronomyToolDialog::now() const
{
    if (m_environment.now) {
        return m_environment.now();
    }
    const QDateTime local = QDateTime::currentDateTime();
    // offsetFromUtc counts seconds and the call is given minutes: 19800 seconds become 330, the
    // offset of a clock at +05:30.
    return localDateTime(presentInstant(), local.offsetFromUtc() / 60);
}

void AstronomyToolDialog::addCaptioned(const std::vector<std::pair<QString, QWidget*>>& controls)
{
    if (m_large) {
        auto* row = new QHBoxLayout;
        for (const auto& [key, control] : controls) {
            // An empty key adds the control without a caption, for example a button that follows a
            // captioned field.
            if (!key.isEmpty()) {
                row->addWidget(weightedLabel(translate(key) + QStringLiteral(":"), QFont::Medium, this));
            }
            // A control with a fixed horizontal policy keeps its own width, and the others share
            // what is left of the row.
            row->addWidget(control, control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ? 0 : 1);
        }
        m_body->addLayout(row);
        return;
    }
    for (const auto& [key, control] : controls) {
        if (!key.isEmpty()) {
            m_body->addWidget(weightedLabel(translate(key), QFont::DemiBold, this));
        }
        m_body->addWidget(control);
    }
}

void AstronomyToolDialog::addResult(const QString& captionKey, QLabel* result)
{
    if (m_large) {
        addCaptioned({{captionKey, result}});
        return;
    }
    m_body->addWidget(boldLabel(translate(captionKey), 0, this));
    m_body->addWidget(result);
}

QPushButton* AstronomyToolDialog::addButton(const QString& objectName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text field
    // could click one of them.
    button->setAutoDefault(false);
    return button;
}

void AstronomyToolDialog::addCalculateButton(const std::function<void()>& calculate)
{
    if (m_large) {
        return;
    }
    QPushButton* button = addButton(QStringLiteral("calculate"));
    button->setText(translate(QStringLiteral("calculate")));
    connect(button, &QPushButton::clicked, this, calculate);
    m_body->addWidget(button);
}

// Belongs at the end of a subclass's constructor, since anything appended later would land below
// the closing row. On a compact layout the stretch takes the spare height, which keeps the
// controls at the top.
void AstronomyToolDialog::finish()
{
    if (!m_large) {
        m_body->addStretch(1);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* close = addButton(QStringLiteral("close"));
    close->setText(translate(QStringLiteral("close")));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    m_body->addLayout(row);
}

QList<QFrame*> AstronomyToolDialog::cards() const
{
    // Finds the cards by the object name that resultCard gives them, and looks only at direct
    // children, so frames nested inside a card are not counted. Without a card list the result is
    // empty.
    return m_cardArea ? m_cardArea->findChildren<QFrame*>(QStringLiteral("resultCard"), Qt::FindDirectChildrenOnly)
                      : QList<QFrame*>();
}

QString AstronomyToolDialog::failureText() const
{
    // isVisibleTo asks whether the line would show if the dialog did, so the text is reported even
    // before the dialog is on screen.
    return m_failure && m_failure->isVisibleTo(this) ? m_failure->text() : QString();
}

void AstronomyToolDialog::addFailureLine()
{
    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("toolFailure"));
    m_failure->setWordWrap(true);
    m_failure->hide();
    m_body->addWidget(m_failure);
}

void AstronomyToolDialog::addCardList(int minimumHeight)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(minimumHeight);
    m_cardArea = new QWidget(scroll);
    m_cardColumn = new QVBoxLayout(m_cardArea);
    m_cardColumn->setContentsMargins(4, 4, 4, 4);
    // This stretch stays last and holds the cards at the top; showCards inserts in front of it.
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cardArea);
    m_body->addWidget(scroll, 1);
}

// Needs addFailureLine to have run. An empty message hides the line, which is how an earlier
// failure is cleared.
void AstronomyToolDialog::showFailure(const QString& message)
{
    m_failure->setText(message);
    m_failure->setVisible(!message.isEmpty());
}

// Replaces the whole list, so an empty vector clears it. The card area becomes the parent of the
// frames passed in and deletes them at the next call, so callers must hand over new frames and not
// keep the pointers.
void AstronomyToolDialog::showCards(const std::vector<QFrame*>& made)
{
    // Deleting a widget also takes it out of its layout. Only the stretch is left, and index 0 is
    // again the first place.
    qDeleteAll(cards());
    for (std::size_t i = 0; i < made.size(); ++i) {
        m_cardColumn->insertWidget(static_cast<int>(i), made[i]);
    }
}

std::optional<std::chrono::year_month_day> AstronomyToolDialog::pickDate(
    DatePickerRange range, std::chrono::year_month_day initial)
{
    // A missing picker gives the same answer as a picker closed without a choice, so callers have
    // one case to handle.
    if (!m_environment.pickers.pickDate) {
        return std::nullopt;
    }
    return m_environment.pickers.pickDate(this, range, initial);
}

std::optional<ClockTime> AstronomyToolDialog::pickTime(ClockTime initial)
{
    if (!m_environment.pickers.pickTime) {
        return std::nullopt;
    }
    return m_environment.pickers.pickTime(this, initial);
}

// Returns the field but does not place it: the subclass has to add cityBlock(), which holds the
// field and the region line, to its body.
CitySearchField* AstronomyToolDialog::makeCityField(const std::function<void(const Place&)>& chosen)
{
    PlaceSearch search = m_environment.search;
    if (!search) {
        // The field gets a callable search in either case; this one answers at once with an empty
        // list.
        search = [](const QString&) { return QtFuture::makeReadyFuture(QList<Place>()); };
    }
    m_cityBlock = new QWidget(this);
    auto* column = new QVBoxLayout(m_cityBlock);
    column->setContentsMargins(0, 0, 0, 0);
    auto* field = new CitySearchField(std::move(search), m_cityBlock);
    field->setObjectName(QStringLiteral("cityField"));
    m_cityRegion = weightedLabel(QString(), m_large ? QFont::Medium : QFont::Normal, m_cityBlock);
    m_cityRegion->setObjectName(QStringLiteral("cityRegion"));
    m_cityRegion->hide();
    column->addWidget(field);
    column->addWidget(m_cityRegion);
    connect(field, &CitySearchField::placeChosen, this, [this, chosen](const Place& place) {
        // The region line is updated first, so `chosen` runs with the new city already on display
        // and may still change it.
        showCityRegion(place);
        chosen(place);
    });
    return field;
}

void AstronomyToolDialog::showCityRegion(const std::optional<Place>& place)
{
    // A tool that has made no city field has no region line, and the call does nothing.
    if (!m_cityRegion) {
        return;
    }
    m_cityRegion->setText(place ? placeSecondLineText(*place) : QString());
    m_cityRegion->setVisible(place.has_value());
}

QFrame* resultCard(
    const QString& heading, const std::vector<std::pair<QString, QString>>& rows, int labelWidth, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("resultCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    QLabel* title = boldLabel(heading, 0, card);
    title->setObjectName(QStringLiteral("cardHeading"));
    column->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int line = 0;
    for (const auto& [key, value] : rows) {
        QLabel* label = weightedLabel(translate(key) + QStringLiteral(":"), QFont::Medium, card);
        // Each card has a grid of its own, so only a shared fixed width lines up the values from
        // one card to the next.
        label->setFixedWidth(labelWidth);
        auto* shown = new QLabel(value, card);
        shown->setObjectName(key);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, line, 0);
        grid->addWidget(shown, line, 1);
        ++line;
    }
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    return card;
}

} // namespace kelvora
