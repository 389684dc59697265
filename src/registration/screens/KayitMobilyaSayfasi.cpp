/*
 * Builds the furniture order tab as two top-aligned groups side by side. Each group is a form of
 * line editors bound through KayitAlanlari, with the order and delivery dates first and a note
 * editor on GorusmeNotlari last.
 */
#include "registration/screens/KayitMobilyaSayfasi.h"

#include "registration/screens/KayitAlanlari.h"
#include "ui/DbDateEdit.h"
#include "ui/DbLineEdit.h"
#include "ui/DbMemo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KayitMobilyaSayfasi::KayitMobilyaSayfasi(KayitAlanlari &a, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cxTabSheetMobilya"_s);
    auto *outer = new QVBoxLayout(this);
    auto *l = new QHBoxLayout;
    outer->addLayout(l);
    // The stretch under the groups keeps them at the top of the tab instead of spreading them over
    // its height.
    outer->addStretch(1);
    QFormLayout *f = nullptr;
    // Equal stretch gives each group half the width, and AlignTop keeps the shorter group at its
    // own height instead of growing to match the taller one.
    l->addWidget(KayitAlanlari::group(u"Sipariş"_s, &f), 1, Qt::AlignTop);
    f->addRow(u"Sipariş Tarihi"_s, a.date(u"MSiparisTarihi"_s));
    f->addRow(u"Teslimat Tarihi"_s, a.date(u"MTeslimatTarihi"_s));
    // Each entry pairs a caption with a field name as raw UTF-16 literals, converted with
    // fromUtf16 when the row is made. Each pair becomes one labelled line editor, in list order.
    const QList<std::pair<const char16_t *, const char16_t *>> rows{
        {u"Dolap Gövde Cinsi ve Rengi", u"MDolapGovdeVeCinsi"},
        {u"Kapak Modeli ve Cinsi", u"MKapakModeliVeCinsi"},
        {u"Kapı Rengi modeli ve Cam Modeli", u"MKapiModeliRengiVeCamModeli"},
        {u"Laminat Parke", u"MLaminatParke"},
        {u"Tezgah Cinsi", u"MTezgahCinsi"},
        {u"Çekmeceler", u"MCekmeceler"},
        {u"Dolap Kulp ve Cam Modeli", u"MDolapKulpVeCamModeli"}};
    for (const auto &[caption, field] : rows)
        f->addRow(QString::fromUtf16(caption), a.line(QString::fromUtf16(field)));

    l->addWidget(KayitAlanlari::group(u"Tesisat ve Diğer"_s, &f), 1, Qt::AlignTop);
    const QList<std::pair<const char16_t *, const char16_t *>> more{
        {u"Kapı Kolu Modeli", u"MKapiKoluModeli"},
        {u"Kırım Yıkım", u"MKirimYikim"},
        {u"Tesisat Malzemesi ve İşçilik", u"MTesisatMalzemesiVeIscilik"},
        {u"Batarya ve Spot", u"MBataryaVeSpot"},
        {u"Ara ve Yer Fayans", u"MAraVeYerFayans"},
        {u"Diğer", u"MDiger"}};
    for (const auto &[caption, field] : more)
        f->addRow(QString::fromUtf16(caption), a.line(QString::fromUtf16(field)));
    f->addRow(u"Açıklama"_s, a.memo(u"GorusmeNotlari"_s, 4));
}
