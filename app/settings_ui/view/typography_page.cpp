/*
 * Builds the settings page for the document font and checks its two size texts as they are typed.
 * Each edit goes from the line edit into the page's stored text, then both texts are validated,
 * and a valid pair goes on into the form's working settings. The stored texts outlast the widgets,
 * so rows built again start from what was typed, valid or not. Both limits are written together,
 * so an edit here never stores one that contradicts the other.
 */
#include "settings_ui/view/typography_page.h"

#include <cmath>
#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dialogs/view/font_family_field.h"
#include "settings/translation_service.h"
#include "settings_ui/settings_form.h"

namespace kelvora {

namespace {

std::optional<double> readSize(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A flow of the two size fields: side by side while they fit, else one under the other.
class SizeFieldRow : public QWidget {
public:
    static constexpr int kGap = 16;
    static constexpr int kLineGap = 12;

    SizeFieldRow(QWidget* first, QWidget* second, QWidget* parent)
        : QWidget(parent)
        , m_first(first)
        , m_second(second)
    {
        first->setParent(this);
        second->setParent(this);
    }

    QSize sizeHint() const override { return {2 * TypographyPage::kSizeFieldWidth + kGap, rowHeight()}; }
    QSize minimumSizeHint() const override { return {TypographyPage::kSizeFieldWidth, rowHeight()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // With fields 240 wide and a gap of 16, both fit from a width of 496 on; at 495 the height
        // becomes two rows plus 12.
        return sideBySide(width) ? rowHeight() : 2 * rowHeight() + kLineGap;
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int h = rowHeight();
        m_first->setGeometry(0, 0, TypographyPage::kSizeFieldWidth, h);
        if (sideBySide(width())) {
            m_second->setGeometry(TypographyPage::kSizeFieldWidth + kGap, 0, TypographyPage::kSizeFieldWidth, h);
        } else {
            m_second->setGeometry(0, h + kLineGap, TypographyPage::kSizeFieldWidth, h);
        }
        // minimumSizeHint counts a single row, so the minimum height is raised here to keep room
        // for the second row once the fields stack.
        setMinimumHeight(heightForWidth(width()));
    }

private:
    static bool sideBySide(int width) { return width >= 2 * TypographyPage::kSizeFieldWidth + kGap; }
    int rowHeight() const { return std::max(m_first->sizeHint().height(), m_second->sizeHint().height()); }

    QWidget* m_first;
    QWidget* m_second;
};

} // namespace

QString fontSizeFieldError(const QString& text, const QString& minimumText, const QString& maximumText)
{
    const std::optional<double> value = readSize(text);
    if (!value || !std::isfinite(*value) || !(*value > 0)) {
        return QStringLiteral("uiEnterAPositiveFontSize");
    }
    const std::optional<double> minimum = readSize(minimumText);
    const std::optional<double> maximum = readSize(maximumText);
    // A text that does not read as a number skips the comparison, so the other field is not marked
    // because of it. Equal limits pass.
    if (minimum && maximum && *minimum > *maximum) {
        return QStringLiteral("uiMinimumMustNotExceedMaximum");
    }
    return {};
}

QString fontSizeText(double size)
{
    QString text = QString::number(size, 'g', QLocale::FloatingPointShortest);
    // A text with an exponent, "inf" or "nan" stays as it is: with ".0" behind it, it would no
    // longer read back as a number.
    if (std::isfinite(size) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

TypographyPage::TypographyPage(SettingsForm& form, QWidget* parent)
    : SettingsPageWidget(form, QStringLiteral("typographySettingsPage"), parent)
    , m_minimumText(fontSizeText(form.workingSettings().minimumFontSize))
    , m_maximumText(fontSizeText(form.workingSettings().maximumFontSize))
{
    // The size texts must be set before the rows are built, because the fields start from them.
    rebuild();
}

QString TypographyPage::minimumError() const
{
    return m_minimumMessage ? m_minimumMessage->text() : QString();
}

QString TypographyPage::maximumError() const
{
    return m_maximumMessage ? m_maximumMessage->text() : QString();
}

void TypographyPage::buildRows()
{
    auto* title = addHeading(QStringLiteral("uiChartText"));
    title->setObjectName(QStringLiteral("typographyTitle"));
    addText(QStringLiteral("uiDataObjectsFitTheirTextToTheAvailableSpaceText"));

    m_family = new FontFamilyField(
        QString(), form().workingSettings().documentFontFamily,
        [this](const QString& family) {
            form().workingSettings().documentFontFamily = family;
            m_family->setFamily(family);
            form().updateHasChanges();
        },
        content());
    m_family->setObjectName(QStringLiteral("document-font-family"));
    addEntry(m_family);

    QWidget* minimum = sizeField(QStringLiteral("uiMinimumFontSize"), m_minimumText, m_minimum, m_minimumMessage);
    QWidget* maximum = sizeField(QStringLiteral("uiMaximumFontSize"), m_maximumText, m_maximum, m_maximumMessage);
    addEntry(new SizeFieldRow(minimum, maximum, content()));

    addSwitch(QStringLiteral("uiAllowDifferentFontSizesWithinAnObject"),
        translate(QStringLiteral("uiOffUsesTheLargestCommonSizeThatFitsAllText")),
        form().workingSettings().allowDifferentFontSizes,
        [this](bool on) { commit([this, on] { form().workingSettings().allowDifferentFontSizes = on; }); });
    addText(QStringLiteral("uiWhenContentCannotFitAtTheMinimumSizeThatMinimum"));
}

// Sets the caller's `edit` and `message` pointers, so building the rows again points the members
// at the new widgets. The edit handler keeps a reference to `text`, which must therefore outlive
// the field; the page passes its own members.
QWidget* TypographyPage::sizeField(const QString& key, QString& text, QLineEdit*& edit, QLabel*& message)
{
    auto* box = new QWidget(content());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(translate(key), box);
    caption->setFont(settingsPageFont(form(), baseTextSize() - 2));
    column->addWidget(caption);
    edit = new QLineEdit(text, box);
    edit->setObjectName(key);
    // Typed characters other than digits and "." are dropped.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    column->addWidget(edit);
    message = new QLabel(box);
    message->setObjectName(key + QStringLiteral("-error"));
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB3, 0x26, 0x1E));
    message->setPalette(palette);
    message->setFont(settingsPageFont(form(), baseTextSize() - 3));
    message->setWordWrap(true);
    column->addWidget(message);
    // textEdited reports the user's edits but not setText, so filling a field from code does not
    // start a validation.
    connect(edit, &QLineEdit::textEdited, this, [this, &text](const QString& typed) {
        text = typed;
        applyFontSizeFields();
    });
    return box;
}

bool TypographyPage::validate()
{
    // Both fields are checked against the same pair: "20" and "10" put the order message at both,
    // while "0" and "10" mark just the minimum.
    const QString minimum = fontSizeFieldError(m_minimumText, m_minimumText, m_maximumText);
    const QString maximum = fontSizeFieldError(m_maximumText, m_minimumText, m_maximumText);
    if (m_minimumMessage) {
        m_minimumMessage->setText(minimum.isEmpty() ? QString() : translate(minimum));
    }
    if (m_maximumMessage) {
        m_maximumMessage->setText(maximum.isEmpty() ? QString() : translate(maximum));
    }
    return minimum.isEmpty() && maximum.isEmpty();
}

void TypographyPage::applyFontSizeFields()
{
    // The fields keep their focus and cursor: the messages change in place instead of a rebuild.
    if (!validate()) {
        return;
    }
    // Both texts are known to convert here. A refused pair leaves the last valid one in place:
    // with 8 and 12 stored, a maximum of "1" stores nothing, and typing on to "14" stores 8 and
    // 14.
    AppSettings& s = form().workingSettings();
    s.minimumFontSize = m_minimumText.toDouble();
    s.maximumFontSize = m_maximumText.toDouble();
    form().updateHasChanges();
}

} // namespace kelvora
