#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace kelvora {

// A labelled control that shows a font family and reports the family the user picks.
class FontFamilyField : public QWidget {
    Q_OBJECT
public:
    FontFamilyField(const QString& label, const QString& family, std::function<void(const QString&)> onChanged,
        QWidget* parent = nullptr);
    void setFamily(const QString& family);
    QString family() const;

private:
    QLabel* m_label;
    QToolButton* m_button;
    QString m_family;
    std::function<void(const QString&)> m_onChanged;
};

} // namespace kelvora
