#pragma once

#include <QHash>
#include <QList>
#include <QString>

class DbComboBox;
class QWidget;

// The drop-down lists of a card kept in list files under Ayarlar: loaded when the
// card is shown, grown by "+", written back when it closes. A list without a file
// lives only as long as the card.
class ContactLists
{
public:
    explicit ContactLists(const QString &settingsFolder) : m_folder(settingsFolder) {}

    // `file` empty: kept in memory only. `writable` false: read, never written.
    void add(DbComboBox *combo, const QString &file, bool writable = true);
    void load();
    void save() const;
    // "+": asks "Listeye Eklensin mi?" and on Yes adds the combo's text to its list.
    void askToAdd(DbComboBox *combo, QWidget *parent);

private:
    struct Entry
    {
        DbComboBox *combo;
        QString file;
        bool writable;
    };
    QString m_folder;
    QList<Entry> m_entries;
};
