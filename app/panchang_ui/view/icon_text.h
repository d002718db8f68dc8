#pragma once

#include <memory>

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace kelvora {

class PanchangIconSegmenter;

// A panchang icon at `size`, tinted in `tint` when the icon is one of the tinted set and `tint` is
// valid; each is drawn from its SVG once.
QPixmap panchangIconPixmap(const QString& iconName, int size, const QColor& tint);

// A panchang text with the icon of every sign, nakshatra, planet, tithi and ritu name it holds,
// 18 pixels before the name with 5 pixels after; it wraps like a paragraph and breaks at line feeds.
// The segmenter of the current language (`panchangSegmenter`) is shared by the texts of a day.
std::shared_ptr<const PanchangIconSegmenter> panchangSegmenter();

class IconText : public QWidget {
    Q_OBJECT
public:
    IconText(std::shared_ptr<const PanchangIconSegmenter> segmenter, QString text, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The icons drawn, in order.
    const QStringList& iconNames() const { return m_iconNames; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    int documentHeight(int width) const;

    std::shared_ptr<const PanchangIconSegmenter> m_segmenter;
    QString m_text;
    QStringList m_iconNames;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    mutable QTextDocument m_document;
};

} // namespace kelvora
