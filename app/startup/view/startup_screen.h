#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QProgressBar;
class QPushButton;
class QEasingCurve;
class QPropertyAnimation;

namespace kelvora {

// A centred paragraph of one colour with a line height of its own, cut after a number of lines
// with an ellipsis.
class StartupParagraph : public QWidget {
    Q_OBJECT
public:
    StartupParagraph(double pixelSize, double lineHeight, int maxLines, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    // The lines as drawn at the current width (the last one elided when cut).
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    double m_lineHeight;
    int m_maxLines;
};

// The screen shown while the program starts: the name, a progress bar with the message of the
// step, or the failure with its ways out.
class StartupScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 24;
    static constexpr int kBoxWidth = 450;
    static constexpr int kBoxHeight = 250;
    static constexpr int kFadeInDelayMs = 50;
    static constexpr int kFadeInMs = 300;

    explicit StartupScreen(QWidget* parent = nullptr);

    // Running: the bar at `fraction` (0 to 1) with the status line.
    void setProgress(double fraction, const QString& status);
    // Failed: the translated failure text with "uiRetry" and "Download assets again", and the
    // reset of the settings when `offerSettingsReset`. An empty text goes back to running.
    void setError(const QString& errorText, bool offerSettingsReset = false);

    double progress() const { return m_progress; }
    QString statusText() const;
    QString errorText() const { return m_errorText; }
    bool failed() const { return !m_errorText.isEmpty(); }
    // The opacity of the fade-in (0 until it starts, 1 at its end).
    double opacity() const;
    // Stops the fade-in and fades out from where it stands.
    void fadeOut(int durationMs, const QEasingCurve& curve);

Q_SIGNALS:
    void retryRequested();
    void downloadAgainRequested();
    void resetSettingsRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMode();

    QGraphicsOpacityEffect* m_fade;
    QPropertyAnimation* m_fadeIn;
    QWidget* m_running;
    QWidget* m_failed;
    QProgressBar* m_bar;
    StartupParagraph* m_status;
    StartupParagraph* m_error;
    QPushButton* m_retry;
    QPushButton* m_downloadAgain;
    QPushButton* m_resetSettings;
    double m_progress = 0;
    QString m_errorText;
    bool m_fadeStarted = false;
};

} // namespace kelvora
