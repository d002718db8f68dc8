#pragma once

#include <QString>

#include "settings_ui/view/settings_page_widget.h"

class QLabel;
class QLineEdit;

namespace kelvora {

class FontFamilyField;

// The message of one chart text size field, empty when it is valid: "uiEnterAPositiveFontSize"
// unless the text reads as a finite number above 0, then "uiMinimumMustNotExceedMaximum" when
// both texts read as numbers and the minimum is above the maximum. Returns translation keys.
QString fontSizeFieldError(const QString& text, const QString& minimumText, const QString& maximumText);
// 10 → "10.0", 12.5 → "12.5": the shortest text that reads back as the number, whole numbers with ".0".
QString fontSizeText(double size);

// The "typography" page: the document font, its minimum and maximum size and whether one object
// may mix sizes. The size texts live in the page from its first showing on; only a valid pair
// reaches the working copy.
class TypographyPage : public SettingsPageWidget {
    Q_OBJECT
public:
    static constexpr int kSizeFieldWidth = 240;

    TypographyPage(SettingsForm& form, QWidget* parent);

    FontFamilyField* familyField() const { return m_family; }
    QLineEdit* minimumField() const { return m_minimum; }
    QLineEdit* maximumField() const { return m_maximum; }
    QString minimumError() const;
    QString maximumError() const;

    // Shows or clears the messages of both fields; true when both are valid.
    bool validate();

protected:
    void buildRows() override;

private:
    QWidget* sizeField(const QString& key, QString& text, QLineEdit*& edit, QLabel*& message);
    void applyFontSizeFields();

    QString m_minimumText;
    QString m_maximumText;
    FontFamilyField* m_family = nullptr;
    QLineEdit* m_minimum = nullptr;
    QLineEdit* m_maximum = nullptr;
    QLabel* m_minimumMessage = nullptr;
    QLabel* m_maximumMessage = nullptr;
};

} // namespace kelvora
