#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class TfrmAnaForm;
class TForm_Faturalar;
class TForm_Urunler;
class TForm_odemeturu;

// The "Fatura" navigation group with its lists and panel, and the invoice, product
// and payment-type screens; owned by the main window.
class InvoiceArea : public QObject
{
    Q_OBJECT
public:
    explicit InvoiceArea(TfrmAnaForm &main);

private:
    QWidget *faturaPaneli();
    QWidget *aramaPaneli(QWidget *parent);
    void installCommands();
    void satirlariAc();
    void faturaListesi(int yon);
    void sayfaAcildi(const QString &sayfa);
    void urunEkraniModal();
    void yeniKursiyer(bool fromModalScreen);
    void faturaEkraniModal();
    void faturaEkraniAc();
    void faturaSil();
    void faturaYazdir();

    TfrmAnaForm &m_main;
    QPointer<TForm_Urunler> m_urunler;
    QPointer<TForm_odemeturu> m_odemeTurleri;
    QPointer<TForm_Faturalar> m_fatura;
};

void installInvoiceArea(TfrmAnaForm &main);
