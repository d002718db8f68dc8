#pragma once

#include <optional>

#include <QAbstractListModel>
#include <QDialog>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kelvora {

class NoticeArea;
class ScreenRegistry;
class TranslationService;

// What the editor holds while it is open. A row's field is made the first time the row shows;
// `controllers` keeps the field's text, so the list needs no widget per key.
struct LanguageEditorState {
    QStringList fieldOrder; // the keys of `controllers` in the order their fields were made
    QHash<QString, QString> controllers; // key to its field's text
    QHash<QString, QString> shownTexts; // key to the text its field first showed, or last saved
    QString query;
    bool saving = false;
};

// The keys of the built-in table, of the fallback language (or the built-in English record) and
// of the current language, each once, ascending by code unit.
QStringList languageEditorKeys(TranslationService& service);
// Whether the lower-cased key, its translation or its built-in English text holds the query
// (already lower-cased); an empty query matches every key.
bool matchesEditorSearch(const TranslationService& service, const QString& key, const QString& loweredQuery);
// The fields whose text differs from what they showed, a key without a shown text counting as
// changed.
QHash<QString, QString> collectTranslationEdits(const LanguageEditorState& state);
// Saves the edits into the current language; on success they become the shown texts. Gives the
// failure's text, the language's texts being as before then; none on success or with no edit.
std::optional<QString> saveLanguageEdits(LanguageEditorState& state, TranslationService& service);
// 900 × 800, or the window less 48 on a side that is too small for it.
QSize languageEditorSize(const QSize& window);

// The rows of the kept keys: the key as title, its field's text for editing. Makes a row's field
// when the view first asks for the row.
class LanguageEditorModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kKeyRole = Qt::UserRole + 1;

    LanguageEditorModel(LanguageEditorState& state, const TranslationService& service, QObject* parent = nullptr);

    // Keeps the keys that match the state's query.
    void setKeys(QStringList keys);
    const QStringList& keys() const { return m_keys; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void fieldEdited();

private:
    const QString& fieldText(const QString& key) const;

    LanguageEditorState& m_state;
    const TranslationService& m_service;
    QStringList m_keys;
};

// Lets the user correct the texts of the current language key by key and save them into its
// catalog file. Modal; a click outside does not close it.
class LanguageEditorDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPadding = 20;

    explicit LanguageEditorDialog(TranslationService& service, QWidget* parent = nullptr);

    const LanguageEditorState& state() const { return m_state; }
    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    LanguageEditorModel* model() const { return m_model; }
    QLabel* title() const { return m_title; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    NoticeArea* notices() const { return m_notices; }

    // Keeps the keys that match `query`, as typing in the search field does.
    void setQuery(const QString& query);
    void save();

protected:
    void reject() override;

private:
    void refilter();
    void updateButtons();

    TranslationService& m_service;
    LanguageEditorState m_state;
    QStringList m_allKeys;
    LanguageEditorModel* m_model;
    QLabel* m_title;
    QLineEdit* m_search;
    QListView* m_list;
    QPushButton* m_save;
    QPushButton* m_close;
    NoticeArea* m_notices;
};

// Opens the editor over `parent`'s window, sized to it.
LanguageEditorDialog* showLanguageEditor(QWidget* parent, TranslationService& service);
// Registers the editor under the key the language panel offers it by.
void installLanguageEditor(ScreenRegistry& registry, TranslationService& service);

} // namespace kelvora
