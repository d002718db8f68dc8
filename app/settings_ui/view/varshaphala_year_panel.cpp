#include "settings_ui/view/varshaphala_year_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "settings/translation_service.h"
#include "settings_ui/settings_apply.h"

namespace kelvora {

VarshaphalaYearPanel::VarshaphalaYearPanel(QuickPanelServices services, std::function<void()> dismiss, QWidget* parent)
    : QuickPanel(QStringLiteral("varshaphalaYearPanel"), translate(QStringLiteral("varshphalYear")),
        QStringLiteral("varshaphala"), std::move(dismiss), parent)
    , m_services(std::move(services))
{
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    auto* row = new QHBoxLayout(body());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_year = new QLineEdit(QString::number(chart ? chart->view.varshphalYear : -1), body());
    m_year->setObjectName(QStringLiteral("varshaphalaYearField"));
    markYearInvalid(false);
    connect(m_year, &QLineEdit::textEdited, this, [this] { markYearInvalid(false); });
    row->addWidget(m_year, 1);
    auto* ok = new QPushButton(translate(QStringLiteral("uiOK")), body());
    ok->setObjectName(QStringLiteral("varshaphalaYearOk"));
    ok->setFlat(true);
    row->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &VarshaphalaYearPanel::apply);
    connect(m_year, &QLineEdit::returnPressed, this, &VarshaphalaYearPanel::apply);
    setMinimumWidth(280);
    m_year->setFocus();
}

bool VarshaphalaYearPanel::apply()
{
    bool whole = false;
    const int year = m_year->text().trimmed().toInt(&whole, 10);
    const auto chart = m_services.activeChart ? m_services.activeChart->value() : nullptr;
    if (!whole) {
        // Not a whole number: the year stays, the panel stays open and the field says so. Nothing
        // is thrown: a failure escaping the click handler would end the program.
        qWarning("The varshaphala year \"%s\" is not a whole number", qPrintable(m_year->text()));
        markYearInvalid(true);
        return false;
    }
    if (chart) {
        chart->view.varshphalYear = year;
        reannounceActiveChart(*m_services.activeChart);
    }
    dismiss();
    return true;
}

void VarshaphalaYearPanel::markYearInvalid(bool invalid)
{
    m_invalid = invalid;
    // The dense outlined field; its outline turns to the error colour while the text is refused.
    m_year->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 10px 8px; }")
                              .arg(invalid ? QStringLiteral("#D32F2F") : QStringLiteral("palette(mid)")));
}

} // namespace kelvora
