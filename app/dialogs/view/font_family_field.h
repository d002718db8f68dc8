#pragma once

#include <functional>

#include <QString>
#include <QWidget>

namespace kelvora {

// A framed field that shows a font family under its label, with a drop-down arrow; tapping it
// opens the font chooser, and a picked family reaches `onChanged`, also when it is the one shown.
// An empty label shows "uiGoogleFont".
class FontFamilyField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    FontFamilyField(const QString& label, const QString& family, std::function<void(const QString&)> onChanged,
        QWidget* parent = nullptr);

    void setFamily(const QString& family);
    QString family() const { return m_family; }
    QString label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose();

    QString m_label;
    QString m_family;
    std::function<void(const QString&)> m_onChanged;
};

} // namespace kelvora
