#pragma once

#include "finance/screens/TForm_kasa.h"

#include <QObject>
#include <QPointer>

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
    QWidget *kasaPaneli();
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
    QPointer<TForm_kasa> m_kasaEkrani;
};

void installMoneyArea(TfrmAnaForm &main);
