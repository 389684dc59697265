/*
 * Builds SQL text for the program's lists as plain strings: fixed SELECTs over kursiyerler, grub,
 * odeme and other tables, the WHERE clauses of the two exam lists, and a rewrite that adds payment
 * sums to a plain kursiyerler list. Column lists come from fixed names or from the schema through
 * selectColumns(), which shares one `taken` list across a call's tables so the first table to use
 * a name keeps it. Several statements carry named parameters (:Ser1 to :Ser5, :musid, :tarih) for
 * the caller to bind.
 */
#include "data/ListQueries.h"

#include "data/Schema.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ListQueries {

// A table missing from the schema falls back to alias.* and adds nothing to `taken`. Otherwise a
// column whose name, in any case, an earlier table already took is read as name_1: with taken
// holding id, column id of alias r becomes r.`id` AS `id_1`.
QString columnsOf(const QString &table, const QString &alias, QStringList &taken)
{
    const TableDef *t = Schema::table(table);
    if (!t)
        return alias + u".*"_s;
    QStringList parts;
    for (const ColumnDef &c : t->columns) {
        const bool clash = taken.contains(c.name, Qt::CaseInsensitive);
        const QString as = clash ? c.name + u"_1"_s : c.name;
        parts.append(clash ? u"%1.`%2` AS `%3`"_s.arg(alias, c.name, as) : u"%1.`%2`"_s.arg(alias, c.name));
        taken.append(as);
    }
    return parts.join(u", "_s);
}

// "SELECT" and the columns of each (table, alias) in turn. The tables are taken one
// after another on purpose: within one expression the order in which the operands
// of + run is unspecified, and the first table to claim a name must keep it.
static QString selectColumns(std::initializer_list<std::pair<const char16_t *, const char16_t *>> tables)
{
    QStringList taken;
    QStringList parts;
    for (const auto &[table, alias] : tables)
        parts.append(columnsOf(QString::fromUtf16(table), QString::fromUtf16(alias), taken));
    return u"SELECT "_s + parts.join(u", "_s);
}

QString sinavaGirecekFrom(Photo photo)
{
    // Required makes the photo join inner, dropping trainees without a photo row; otherwise a left
    // join keeps them with null photo columns.
    return u" FROM grub g JOIN kursiyerler k ON k.GrupKayitNo = g.GKNo "_s +
           (photo == Photo::Required ? u"JOIN"_s : u"LEFT JOIN"_s) +
           u" kursiyerler_resimler r ON r.sbTCKimlikNo = k.CuzdanTCKimlikNo"_s;
}

QString sinavaGirecekSelect(Photo photo)
{
    // grub has no `id`: the trainee's comes first and keeps the name, the photo row's
    // is read as `id_1`.
    return selectColumns({{u"grub", u"g"}, {u"kursiyerler", u"k"}, {u"kursiyerler_resimler", u"r"}}) +
           sinavaGirecekFrom(photo);
}

// Shared by both exam lists: a 'Resmi' trainee with no BirakmaNedeni and SertifikaDuzenlendiMi
// 'Hayır', in a group whose GSertifikaSinaviN equals :SerN for some N from 1 to 5; each :SerN is a
// separate parameter.
static QString commonConditions()
{
    QStringList exams;
    for (int n = 1; n <= 5; ++n)
        exams.append(u"g.GSertifikaSinavi%1 = :Ser%1"_s.arg(n));
    return u" WHERE k.KursDurumu = 'Resmi' AND (k.BirakmaNedeni IS NULL OR k.BirakmaNedeni = '') AND ("_s +
           exams.join(u" OR "_s) + u") AND k.SertifikaDuzenlendiMi = 'Hayır'"_s;
}

QString sinavaGirecekWhere()
{
    QStringList due;
    // Adds: at least one attempt N whose SinavUcretiN is set and whose SinavSonucuN is null, empty
    // or 'Girmedi'.
    for (int n = 1; n <= 5; ++n)
        due.append(u"(k.SinavUcreti%1 IS NOT NULL AND (k.SinavSonucu%1 IS NULL OR k.SinavSonucu%1 = '' "
                   u"OR k.SinavSonucu%1 = 'Girmedi'))"_s.arg(n));
    return commonConditions() + u" AND ("_s + due.join(u" OR "_s) + u")"_s;
}

QString sertifikaAlmayaHakWhere()
{
    QStringList passed;
    // Adds: at least one attempt N with SinavUcretiN set and SinavSonucuN 'Geçti'.
    for (int n = 1; n <= 5; ++n)
        passed.append(u"(k.SinavUcreti%1 IS NOT NULL AND k.SinavSonucu%1 = 'Geçti')"_s.arg(n));
    return commonConditions() + u" AND ("_s + passed.join(u" OR "_s) + u")"_s;
}

QString kutukDefteri()
{
    QStringList cols{u"GrupKayitNo"_s,
                     u"id"_s,
                     u"OgrenciKayitNo"_s,
                     u"CuzdanAdiSoyadi"_s,
                     u"CuzdanDogumYeri"_s,
                     u"CuzdanDogumTarihi"_s,
                     u"CuzdanTCKimlikNo"_s,
                     u"CuzdanBabaAdi"_s,
                     u"CuzdanAnaAdi"_s,
                     u"CuzdanCinsiyeti"_s,
                     u"Mezuniyeti"_s,
                     u"EvAdresi"_s,
                     u"Kurs_Baslama_Tarihi"_s,
                     u"Kurs_Bitis_Tarihi"_s,
                     u"EvTel2"_s};
    // Adds the twenty per-attempt columns grouped by prefix, Yazili1 to Yazili5 first, then
    // Uygulama1 to 5 and so on.
    for (const char *p : {"Yazili", "Uygulama", "SinavUcretOdemeTarihi", "SinavSonucu"})
        for (int n = 1; n <= 5; ++n)
            cols.append(QString::fromLatin1(p) + QString::number(n));
    cols << u"SertifikaNo"_s << u"BirakmaTarihi"_s << u"BirakmaNedeni"_s;
    QStringList parts;
    for (const QString &c : std::as_const(cols))
        parts.append(u"k.`%1`"_s.arg(c));
    parts << u"r.Resim1"_s << u"g.GKNo"_s << u"g.Devresi AS lkp_Grubu"_s << u"g.GKisaAdDevresi"_s
          << u"g.GProgrami AS lkp_Programi"_s << u"g.GKursTuru"_s << u"g.GKursDurumu"_s << u"g.GKonusu"_s
          << u"g.GKursBaslamaTarihi"_s << u"g.GKursBitisTarihi"_s << u"g.GDerseGirenOgretmen"_s
          << u"p.GrupProgrami"_s << u"dv.GrupDevresi"_s;
    // GROUP BY k.OgrenciKayitNo gives one row per registration number even when the left joins
    // repeat a trainee; the other columns then come from one of the grouped rows, which the
    // session's sql_mode allows as it lacks ONLY_FULL_GROUP_BY. COALESCE keeps rows whose
    // KaydiSilindi is NULL.
    return u"SELECT "_s + parts.join(u", "_s) +
           u" FROM kursiyerler k LEFT JOIN grub g ON g.GKNo = k.GrupKayitNo "
           u"LEFT JOIN grpprog p ON p.GrupProgramiKNo = k.KursiyerGrupProgrami "
           u"LEFT JOIN grpdevre dv ON dv.GrupDevresiKno = k.KursiyerGrupDevresi "
           u"LEFT JOIN kursiyerler_resimler r ON r.sbTCKimlikNo = k.CuzdanTCKimlikNo "
           u"WHERE k.OgrenciKayitNo IS NOT NULL AND k.OgrenciKayitNo <> '' AND COALESCE(k.KaydiSilindi, '') "
           u"<> 'Evet' "
           u"GROUP BY k.OgrenciKayitNo ORDER BY k.OgrenciKayitNo"_s;
}

QString taksitlerCarili()
{
    // One row per odeme row; the inner join on OHKNo leaves out trainees without any instalment.
    QStringList parts;
    for (const char *c : {"GrupKayitNo",     "id",
                          "OgrenciKayitNo",  "CuzdanTCKimlikNo",
                          "CuzdanAdiSoyadi", "CuzdanBabaAdi",
                          "CuzdanAnaAdi",    "EvAdresi",
                          "Mezuniyeti",      "EvTel1",
                          "EvTel2",          "CepTel1",
                          "CepTel2",         "IsTel1",
                          "IsTel2",          "EmailAdresi",
                          "KKayitDurumu",    "ToplamKursUcreti",
                          "Pesinat",         "KalanBakiye",
                          "TaksitSayisi",    "OdenenKursUcreti",
                          "SenetIcinNot",    "Ekleyen_Kullanici",
                          "YasalTakipteMi"})
        parts.append(u"k.`%1`"_s.arg(QString::fromLatin1(c)));
    for (const char *c : {"GKNo", "Devresi", "GKisaAdDevresi", "GProgrami", "GKursTuru", "GKursDurumu",
                          "GKonusu", "GKursBaslamaTarihi", "GKursBitisTarihi", "GDerseGirenOgretmen"})
        parts.append(u"g.`%1`"_s.arg(QString::fromLatin1(c)));
    for (const char *c : {"OKNo",
                          "OHKNo",
                          "OTaksitNo",
                          "OOdemeTarihi",
                          "OOdemeMiktari",
                          "OGetirdigiTarih",
                          "OGetirdigiMiktar",
                          "OOdendiMi",
                          "OTahsilatTuruDurumu",
                          "OOdemeTuru",
                          "OAciklama",
                          "OTaksitKasaNo",
                          "OSMS",
                          "OSMS_ILETIM",
                          "OSMS_GETIRDIGI_ID",
                          "OSMS_GETIRDIGI_ILETIM",
                          "stok_adi",
                          "satis_fiyati",
                          "miktar",
                          "Oogretmen"})
        parts.append(u"o.`%1`"_s.arg(QString::fromLatin1(c)));
    return u"SELECT "_s + parts.join(u", "_s) +
           // a trainee without a group still owes its instalments
           u" FROM kursiyerler k LEFT JOIN grub g ON k.GrupKayitNo = g.GKNo JOIN odeme o ON k.id = o.OHKNo"_s;
}

QString grupluTumKursiyerler()
{
    // kursiyerler comes first so its columns keep their names. Every join is left, so each trainee
    // appears even without a group, and a group missing its konu, grpprog, grpdevre or ogretmen
    // row shows nulls there.
    return selectColumns({{u"kursiyerler", u"k"},
                          {u"grub", u"g"},
                          {u"konu", u"ko"},
                          {u"grpprog", u"p"},
                          {u"grpdevre", u"dv"},
                          {u"ogretmen", u"og"}}) +
           u" FROM kursiyerler k LEFT JOIN grub g ON k.GrupKayitNo = g.GKNo "
           u"LEFT JOIN konu ko ON g.GKonusu = ko.KKonusuKNo "
           u"LEFT JOIN grpprog p ON g.GProgrami = p.GrupProgramiKNo "
           u"LEFT JOIN grpdevre dv ON g.Devresi = dv.GrupDevresiKno "
           u"LEFT JOIN ogretmen og ON g.GDerseGirenOgretmen = og.id"_s;
}

QString tumKursiyerlereVerilenKitaplar()
{
    // One row per book row of a trainee; a trainee with none appears once with null vk columns.
    return selectColumns({{u"kursiyerler", u"k"},
                          {u"grub", u"g"},
                          {u"konu", u"ko"},
                          {u"grpprog", u"p"},
                          {u"kursiyerler_verilenkitaplar", u"vk"}}) +
           u" FROM kursiyerler k LEFT JOIN grub g ON k.GrupKayitNo = g.GKNo "
           u"LEFT JOIN konu ko ON g.GKonusu = ko.KKonusuKNo "
           u"LEFT JOIN grpprog p ON g.GProgrami = p.GrupProgramiKNo "
           u"LEFT JOIN kursiyerler_verilenkitaplar vk ON k.id = vk.kursiyerler_id"_s;
}

QString stokMevcudu()
{
    // Only detail rows with gc = -1 count towards Giren. Kalan repeats the Cikan subquery because
    // a select-list alias cannot be used within the same select list; COALESCE makes an item never
    // handed out show Cikan 0 and Kalan equal to Giren.
    return u"SELECT d.stok_adi, SUM(COALESCE(d.miktar, 0)) AS Giren, "
           u"COALESCE((SELECT SUM(COALESCE(v.miktar, 0)) FROM kursiyerler_verilenkitaplar v "
           u"WHERE v.stok_adi = d.stok_adi), 0) AS Cikan, "
           u"SUM(COALESCE(d.miktar, 0)) - COALESCE((SELECT SUM(COALESCE(v2.miktar, 0)) "
           u"FROM kursiyerler_verilenkitaplar v2 WHERE v2.stok_adi = d.stok_adi), 0) AS Kalan "
           u"FROM kpx_fatura_hareket_detay d WHERE d.gc = -1 GROUP BY d.stok_adi ORDER BY d.stok_adi"_s;
}

QString stokSorgu()
{
    // Grouped by the pair urun, depo; Cikan sums only satislar rows matching both, and is 0 when
    // there are none.
    return u"SELECT s.urun, s.depo, SUM(COALESCE(s.miktar, 0)) AS Giren, "
           u"COALESCE((SELECT SUM(COALESCE(t.miktar, 0)) FROM satislar t WHERE t.urun = s.urun AND t.depo = "
           u"s.depo), 0) "
           u"AS Cikan FROM stok_giris s GROUP BY s.urun, s.depo"_s;
}

QString cariEkstre()
{
    // The UNION ALL arms take their column names from the first, and the final ORDER BY sorts the
    // whole union. :musid occurs three times, so toPositional yields three names bound to the same
    // value. COALESCE(SilindiMi, '') keeps kasa rows whose SilindiMi is NULL, which a plain <>
    // 'Evet' would drop.
    return u"SELECT tarih AS IslemTarihi, tutari AS Alacak, 0 AS Borc, 'Stok Giriş Hareketi' AS IslemTuru, "
           u"urun AS Aciklama, miktar AS Adet, alfiyat AS Fiyat FROM stok_giris WHERE musid = :musid "
           u"UNION ALL SELECT tarih, 0, tutar, 'Satış Hareketi', urun, miktar, satfiyat FROM satislar "
           u"WHERE musid = :musid "
           u"UNION ALL SELECT tarih, COALESCE(cikis_tutari, 0), COALESCE(giris_tutari, 0), 'Kasa Hareketi', "
           u"islem_aciklamasi, NULL, NULL FROM kasa WHERE musid = :musid AND COALESCE(SilindiMi, '') <> "
           u"'Evet' "
           u"ORDER BY IslemTarihi"_s;
}

QString cariEkstreEskiToplam()
{
    // Sums stok_giris rows before :tarih. GROUP BY musid makes the statement return no row when
    // nothing precedes the date, where an aggregate without grouping would return one row of
    // NULLs.
    return u"SELECT MAX(tarih) AS IslemTarihi, SUM(COALESCE(tutari, 0)) AS Alacak, 0 AS Borc, "
           u"'Devir' AS IslemTuru, 'Önceki Toplam' AS Aciklama FROM stok_giris "
           u"WHERE musid = :musid AND tarih < :tarih GROUP BY musid"_s;
}

QString ogretmenGirdigiDersler()
{
    // Inner join: odeme rows whose OHKNo matches no trainee are left out.
    return u"SELECT k.CuzdanAdiSoyadi, o.stok_adi, o.satis_fiyati, o.miktar, o.OOdemeTarihi, o.Oogretmen, "
           u"o.OAciklama, o.OOdemeMiktari FROM odeme o JOIN kursiyerler k ON k.id = o.OHKNo"_s;
}

QString teklifDetayFirma()
{
    // One row per detail line with its firmalar_teklif header repeated; a detail without a
    // matching header is left out.
    return u"SELECT t.siparis_no, t.tarih, t.frimalar_id, t.gecerlilik_tarihi, t.firma_adi, "
           u"t.yetkili_ad_soyad, "
           u"t.telefon, t.fax, t.cep1, t.cep2, t.email_adresi, t.adres, t.il_ilce, t.toplam, t.kdv, "
           u"t.genel_toplam, "
           u"t.crm_kodu, d.firmalar_teklif_id, d.urun_adi, d.miktar, d.fiyati, d.tutari "
           u"FROM firmalar_teklif_detay d JOIN firmalar_teklif t ON t.id = d.firmalar_teklif_id"_s;
}

QString adaylarGorusmelerFull()
{
    // adaylar comes first and keeps its column names; an adaylar_gorusmeler column with a taken
    // name is read as name_1.
    return selectColumns({{u"adaylar", u"a"}, {u"adaylar_gorusmeler", u"gr"}}) +
           u" FROM adaylar a JOIN adaylar_gorusmeler gr ON a.id = gr.adaylar_id"_s;
}

namespace {
// Where the top-level ORDER BY or LIMIT of `rest` starts (its length when none); -1
// when `rest` holds what the grouping cannot be put in front of.
qsizetype balanceFoldTail(const QString &rest)
{
    static const QRegularExpression tail(u"(ORDER\\s+BY|LIMIT)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(u"(GROUP\\s+BY|HAVING|UNION|JOIN|FOR\\s+UPDATE|LOCK\\s+IN|INTO)\\b"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    // Skips quoted text, where a backslash also skips the next character, and tracks parenthesis
    // depth, so keywords inside strings or subqueries do not count.
    QChar quote;
    int depth = 0;
    qsizetype found = -1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u';') {
            // A semicolon outside quotes means a second statement, which is refused.
            return -1;
        } else if (c.isLetter() && (i == 0 || !(rest[i - 1].isLetterOrNumber() || rest[i - 1] == u'_'))) {
            const auto opt = QRegularExpression::AnchorAtOffsetMatchOption;
            if (depth == 0 && refused.match(rest, i, QRegularExpression::NormalMatch, opt).hasMatch())
                return -1;
            // Only the first top-level ORDER BY or LIMIT counts: in " WHERE a = 1 ORDER BY id"
            // found becomes the index of ORDER.
            if (depth == 0 && found < 0 && tail.match(rest, i, QRegularExpression::NormalMatch, opt).hasMatch())
                found = i;
        }
    }
    // An unclosed quote or unbalanced parentheses refuse the text; with no tail the whole of rest
    // goes before the grouping.
    if (!quote.isNull() || depth != 0)
        return -1;
    return found < 0 ? rest.size() : found;
}
} // namespace

// listSql with three payment sums added to each kursiyerler row, or an empty string when listSql
// is not of the one shape that can be folded.
QString kursiyerlerBakiyeli(const QString &listSql)
{
    // Only the exact head "SELECT * FROM kursiyerler"; the lookahead keeps "kursiyerler_resimler"
    // from matching.
    static const QRegularExpression head(u"^\\s*SELECT\\s+\\*\\s+FROM\\s+kursiyerler(?=\\s|$)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    // After the table there may be nothing, WHERE, ORDER BY or LIMIT, so a list with an alias or
    // its own join is not rewritten.
    static const QRegularExpression after(u"^\\s*($|WHERE\\b|ORDER\\s+BY\\b|LIMIT\\b)"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(listSql);
    if (!m.hasMatch())
        return {};
    const QString rest = listSql.mid(m.capturedEnd());
    if (!after.match(rest).hasMatch())
        return {};
    // For " WHERE KursDurumu = 'Resmi' ORDER BY id LIMIT 50" the filter goes before " GROUP BY
    // kursiyerler.id " and "ORDER BY id LIMIT 50" after it.
    const qsizetype at = balanceFoldTail(rest);
    if (at < 0)
        return {};
    // Rows sorted otherwise than by the key would go through a temporary table of
    // whole rows, which costs more than the side query.
    static const QRegularExpression byKey(u"^(ORDER\\s+BY\\s+(kursiyerler\\.)?id(\\s+ASC)?\\s*)?(LIMIT\\b.*)?$"_s,
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // The added columns are the sum of OOdemeMiktari, of OGetirdigiMiktar and their difference,
    // each multiplied by 10000 and cast to a whole number; COALESCE gives 0 for a trainee without
    // odeme rows.
    if (!byKey.match(rest.mid(at)).hasMatch())
        return {};
    // The join keeps the list's rows: a trainee has one row in it per instalment,
    // and the grouping by the key folds them back into one.
    return u"SELECT kursiyerler.*, CAST(COALESCE(SUM(vn7_o.OOdemeMiktari), 0) * 10000 AS SIGNED), "
           u"CAST(COALESCE(SUM(vn7_o.OGetirdigiMiktar), 0) * 10000 AS SIGNED), "
           u"CAST((COALESCE(SUM(vn7_o.OOdemeMiktari), 0) - COALESCE(SUM(vn7_o.OGetirdigiMiktar), 0)) * 10000 "
           u"AS SIGNED) FROM kursiyerler LEFT JOIN odeme vn7_o ON vn7_o.OHKNo = kursiyerler.id"_s +
           rest.left(at) + u" GROUP BY kursiyerler.id "_s + rest.mid(at);
}

} // namespace ListQueries
