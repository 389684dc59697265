#pragma once

#include <QList>
#include <QWidget>

class KayitAlanlari;

// Fourth tab "Sınavlar / Sertifika": five exam attempts, average, certificate,
// course-completion document, attendance and leaving.
class KayitSinavSayfasi : public QWidget
{
    Q_OBJECT
public:
    explicit KayitSinavSayfasi(KayitAlanlari &alanlar, QWidget *parent = nullptr);
    // The fee fields and their captions, hidden without the accounting right.
    QList<QWidget *> ucretAlanlari() const { return m_ucret; }

private:
    QList<QWidget *> m_ucret;
};
