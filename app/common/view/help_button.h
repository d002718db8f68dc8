#pragma once

#include <QToolButton>
#include <QWidget>

#include "common/key_translator.h"

class QLabel;

namespace kelvora {

// The key under which the help window registers its opener; the argument is the topic id.
inline constexpr char kHelpScreenKey[] = "help";

// A small question-mark button that opens the help window at `topic`. It shows only while a
// help window is registered, so that no screen offers help it cannot open.
class HelpButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;

    explicit HelpButton(QString topic, QWidget* parent = nullptr);
    const QString& topic() const { return m_topic; }

private:
    void follow();

    QString m_topic;
};

// The translator of the buttons' tooltips; the program installs the interface language's, which
// this layer cannot reach. Without one the tooltips are English.
void setHelpTooltipTranslator(KeyTranslator translate);

// A dialog's title line: the title filling the width and the help button of `topic` at its end.
class TitledHelpRow : public QWidget {
    Q_OBJECT
public:
    TitledHelpRow(const QString& title, QString topic, QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    HelpButton* helpButton() const { return m_help; }

private:
    QLabel* m_title;
    HelpButton* m_help;
};

} // namespace kelvora
