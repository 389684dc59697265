#pragma once

#include <QVariant>
#include <QWidget>

class DataGrid;
class Dataset;
class KayitAlanlari;
class QLineEdit;
class TDataModule1;

// One of the three detail tabs of the trainee: books given, unit exam results or
// absences. A grid over the shared detail dataset and, below it, editors of the
// current detail row.
class KayitDetaySayfasi : public QWidget
{
    Q_OBJECT
public:
    enum class Tur { Kitaplar, SinavSonuclari, GelmedigiGunler };

    KayitDetaySayfasi(Tur tur, TDataModule1 &dm, QWidget *parent = nullptr);

    Tur tur() const { return m_tur; }
    Dataset *dataset() const { return m_dataset; }
    DataGrid *grid() const { return m_grid; }

    // Reloads the trainee's rows (the id as a parameter); no id shows no rows.
    bool yukle(const QVariant &traineeId);
    // The toolbar's commands on this tab.
    bool ekle();
    bool kaydet();
    // Books only: asks first; true when a row was deleted.
    bool sil();
    // A product was chosen on the current book row.
    void urunSecildi();
    // Line calculation when a price, rate or quantity changed.
    void satirHesapla();

private:
    void kitapEditorleri(KayitAlanlari &a, QWidget *box);
    void sinavEditorleri(KayitAlanlari &a, QWidget *box);
    void gunEditorleri(KayitAlanlari &a, QWidget *box);

    Tur m_tur;
    TDataModule1 &m_dm;
    Dataset *m_dataset;
    DataGrid *m_grid;
};
