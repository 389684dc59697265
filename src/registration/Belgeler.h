#pragma once

#include "data/Money.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class ReportComponent;
class TDataModule1;

// The papers printed from the registration form: each loads its template into
// the report component, writes the computed texts into the template's named text
// objects and prepares the report for the current trainee of the data module.
// Showing the prepared report is the caller's (preview window, PDF).
class Belgeler : public QObject
{
    Q_OBJECT
public:
    Belgeler(TDataModule1 &dataModule, ReportComponent &report, QObject *parent = nullptr);

    // The logged-in user's full name, signed on the back of the contract.
    void setKullaniciAdiSoyadi(const QString &name) { m_kullanici = name; }
    // Called after every preparation (the screen opens the preview there).
    void setGoster(std::function<void()> goster) { m_goster = std::move(goster); }

    // "# " + the amount in words + " #"
    static QString W(Money x);
    static QString hesapEkstresiMesaji();

    void sozlesmeOnYuzSenetli();
    void sozlesmeOnYuzSenetsiz();
    void sozlesmeArkaYuz();
    void kayitFormu();
    void tekliSenet(bool odemeleriAc = true);
    void cokluSenet(bool pesinatVar);
    void odemeEmri();
    void kursaKatilimBelgesi();
    void seminerdeBasariBelgesi();
    // "Hesap Ekstresi": not laid out; says so and prints nothing.
    void hesapEkstresi();

    // "&Fatura Önizleme" on the current instalment row.
    void faturaOnizleme();
    // Opens one invoice with its lines and prepares "Fatura.fr3".
    void faturaGoster(const QString &belgeNo);

    // The commands of the registration form's two "Yazdır" menus, in menu order,
    // ready for its addDocumentCommand(caption, handler). "Tahsilat Makbuzu" is
    // the receipt's and not among them.
    using Komut = QPair<QString, std::function<void()>>;
    QList<Komut> kayitMenusu();
    QList<Komut> faturaMenusu();

    // The texts written for the last document, by object name.
    QHash<QString, QString> sonMetinler() const { return m_metinler; }

private:
    void yukle(const QString &dosya);
    void yaz(const QString &nesne, const QString &metin);
    void hazirla();
    void odemeleriAc();
    QString sonVadeTarihi();
    void katilimBelgesi(const QString &dosya);
    Money kursiyerTutari(const QString &alan) const;

    TDataModule1 &m_dm;
    ReportComponent &m_report;
    QString m_kullanici;
    std::function<void()> m_goster;
    QHash<QString, QString> m_metinler;
};
