/*
 * Builds the reminder tab: a form with the reminder date and note bound through KayitAlanlari, and
 * below it a grid of candidate interviews read from a separate dataset that the page owns. That
 * dataset takes the data module's connection and message sink and is prepared once by
 * setUpIdentityInterviews, after which gorusmeleriYukle reloads it for one identity number. The
 * "Aday Görüşmesi Ekle" button is created and exposed here but not connected.
 */
#include "registration/screens/KayitHatirlatmaSayfasi.h"

#include "data/DataModule.h"
#include "registration/KayitListeleri.h"
#include "registration/screens/KayitAlanlari.h"
#include "ui/DataGrid.h"
#include "ui/DbDateEdit.h"
#include "ui/DbMemo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitHatirlatmaSayfasi::KayitHatirlatmaSayfasi(KayitAlanlari &a, TDataModule1 &dm, QWidget *parent)
    : QWidget(parent), m_gorusmeler(new Dataset(u"ZQueryKursiyerAdayGorusmeleri"_s, this))
{
    setObjectName(u"cxTabSheetHatirlatma"_s);
    // The interviews dataset shares the connection name and message sink of dm, so its queries use
    // the same named connection as the data module.
    m_gorusmeler->setConnectionName(dm.connectionName());
    m_gorusmeler->setMessageSink(dm.messageSink());
    setUpIdentityInterviews(*m_gorusmeler);

    auto *v = new QVBoxLayout(this);
    QFormLayout *f = nullptr;
    QGroupBox *h = KayitAlanlari::group(u"Hatırlatma"_s, &f);
    f->addRow(u"Hatırlatma Tarihi"_s, a.date(u"Hatirlatma_Tarihi"_s));
    f->addRow(u"Hatırlatma Notu"_s, a.memo(u"Hatirlatma_Notu"_s, 3));
    v->addWidget(h);

    auto *title = new QHBoxLayout;
    // A bold title sits on the left, and the stretch pushes the add button to the right edge.
    auto *t = new QLabel(u"ADAY GÖRÜŞMELERİ"_s);
    QFont bold = t->font();
    bold.setBold(true);
    t->setFont(bold);
    title->addWidget(t);
    title->addStretch(1);
    m_ekle = new QPushButton(u"Aday Görüşmesi Ekle"_s);
    title->addWidget(m_ekle);
    v->addLayout(title);

    m_grid = new DataGrid;
    m_grid->setObjectName(u"AdaylarGorusmelerGrid"_s);
    m_grid->setDataset(m_gorusmeler);
    // Only these columns of the interviews dataset are made visible in the grid.
    m_grid->setVisibleFields({u"st_puani"_s,
                              u"kayit_grubu"_s,
                              u"kurumsal"_s,
                              u"Ekleyen_Kullanici"_s,
                              u"HatirlatmaTarihi"_s,
                              u"Kayit_Tarihi"_s,
                              u"Ilgi_Alani"_s,
                              u"email"_s,
                              u"ilgilendigi_program"_s,
                              u"st_ogretmeni"_s,
                              u"aciklama"_s,
                              u"sube"_s,
                              u"kaynak"_s,
                              u"kaynak_yeri"_s,
                              u"ilgilendigi_zaman"_s,
                              u"ilgilendigi_seviye"_s,
                              u"st_seviyesi"_s,
                              u"danismani"_s,
                              u"HatirlatmaAciklama"_s,
                              u"Tarih"_s,
                              u"Saat"_s,
                              u"Aciklama2"_s,
                              u"SonrakiGorusmeTarihi"_s,
                              u"GorusmeSekli"_s,
                              u"GorusmeSonucu"_s,
                              u"SatisOlmamaSebebi"_s,
                              u"Ekleyen_Kullanici_1"_s,
                              u"CuzdanTCKimlikNo"_s});
    // Stretch 1 gives the grid all spare height under the reminder group.
    v->addWidget(m_grid, 1);
}

bool KayitHatirlatmaSayfasi::gorusmeleriYukle(const QString &kimlikNo)
{
    // Closing first makes each call re-run the query for the new number. The returned flag is
    // whatever openIdentityInterviews reports.
    m_gorusmeler->close();
    return openIdentityInterviews(*m_gorusmeler, kimlikNo);
}
