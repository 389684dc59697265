#pragma once

#include <QList>
#include <QWidget>

class Dataset;
class KayitAlanlari;
class QFormLayout;
class QLabel;

// Second tab "Ek Kimlik Bilgileri / Evrak Durumu": the identity card, the documents
// handed in and the three extra fields, captioned by the institution's names.
class KayitKimlikSayfasi : public QWidget
{
    Q_OBJECT
public:
    explicit KayitKimlikSayfasi(KayitAlanlari &alanlar, QWidget *parent = nullptr);

    // Captions from `kurum`; a document row without a name is hidden.
    void kurumAdlariniUygula(const Dataset &kurum);
    bool evrakSatiriGorunur(int n) const; // n = 1..10
    QString evrakBasligi(int n) const;
    QString ekTanimBasligi(int n) const; // n = 1..3

private:
    QFormLayout *m_evrakForm = nullptr;
    QFormLayout *m_ekForm = nullptr;
    QList<QWidget *> m_evrak;
    QList<QWidget *> m_ek;
};
