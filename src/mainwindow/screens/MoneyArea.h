#pragma once

#include "finance/screens/TForm_kasa.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class TfrmAnaForm;
namespace InstalmentLists {
struct Sorgu;
}

// The "Taksitler" and "Kasa" navigation panels and their commands; owned by the main
// window.
class MoneyArea : public QObject
{
    Q_OBJECT
public:
    explicit MoneyArea(TfrmAnaForm &main);

private:
    QWidget *taksitPaneli();
    QWidget *taksitAramasi(QWidget *parent);
    // The cash group (MoneyAreaCash.cpp): navigation panel, the panel under the list,
    // the search, the carry-over record.
    QWidget *kasaPaneli();
    QWidget *kasaAramasi(QWidget *parent);
    void kasaAltPaneli();
    void kasaListesi(const std::function<bool()> &sorgu);
    void devirMutabakatiEkle();
    void installCommands();
    // Runs an instalment list query; a non-empty mode names the list in the header.
    void yukle(const InstalmentLists::Sorgu &s, const QString &kip = {});
    void kasaEkraniAc(TForm_kasa::Kip kip);
    int duzeltilecekKasaSatiri();
    void kasaDuzenle();
    void kasaSil();
    void odemePaneliAc(int kursiyerId);
    void kursiyereGit(int row);
    void devriHesapla();

    TfrmAnaForm &m_main;
    QString m_kip = QStringLiteral("Ödenmeyenler");
    QPointer<QCalendarWidget> m_takvim;
    QPointer<QLabel> m_baslik;
    QPointer<QSpinBox> m_pencereBas;
    QPointer<QSpinBox> m_pencereAdet;
    QPointer<QLineEdit> m_devir;
    QPointer<QCheckBox> m_krediKarti;
    QPointer<QCalendarWidget> m_kasaTakvimi;
    QPointer<TForm_kasa> m_kasaEkrani;
};

void installMoneyArea(TfrmAnaForm &main);
