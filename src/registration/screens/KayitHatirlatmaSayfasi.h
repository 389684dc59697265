#pragma once

#include <QWidget>

class DataGrid;
class Dataset;
class KayitAlanlari;
class QPushButton;
class TDataModule1;

// Tab "Hatırlatma Ve Görüşmeler": the reminder and, read-only, the interviews held
// with a candidate of the same identity number.
class KayitHatirlatmaSayfasi : public QWidget
{
    Q_OBJECT
public:
    KayitHatirlatmaSayfasi(KayitAlanlari &alanlar, TDataModule1 &dm, QWidget *parent = nullptr);

    // Re-reads the interviews of the candidates with this identity number.
    bool gorusmeleriYukle(const QString &kimlikNo);
    DataGrid *grid() const { return m_grid; }
    Dataset *gorusmeler() const { return m_gorusmeler; }
    QPushButton *adayGorusmesiEkle() const { return m_ekle; }

private:
    Dataset *m_gorusmeler;
    DataGrid *m_grid;
    QPushButton *m_ekle;
};
