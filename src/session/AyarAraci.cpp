/*
 * Implements the VelunatAyar command. It parses the arguments, checks the single command and the
 * three required options, and validates the server address. It then fills a ConnectionSettings
 * with the password read from input and hands it to AyarDosyalari::writeForServer. Exit code 1
 * means bad arguments or a bad address, 2 a failed write, and 0 success with the file's path
 * printed to out.
 */
#include "session/AyarAraci.h"

#include "session/AyarDosyalari.h"

#include <QCommandLineParser>
#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString withTrailingSeparator(const QString &folder)
{
    // Separators are made native first so the check below sees the platform's separator: on
    // Windows "C:/veri" becomes "C:\veri\".
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}

// One trailing line break is what a shell's echo adds; anything else is the password.
QString passwordFrom(QIODevice &input)
{
    // Reads input to its end, then strips at most one "\n" followed by at most one "\r". So
    // "gizli\r\n" gives "gizli", "gizli\n\n" keeps one line break, and empty input gives an empty
    // password.
    QByteArray bytes = input.readAll();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

} // namespace

int AyarAraci::run(const QStringList &arguments, const QString &programKlasoru, QIODevice &input,
                   QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Veritabanı bağlantı ayarlarını yazar; şifre standart girdiden okunur."_s);
    parser.addPositionalArgument(u"komut"_s, u"baglanti"_s);
    const QCommandLineOption sunucu(u"sunucu"_s, u"Veritabanı sunucusu (HOST veya HOST:PORT)."_s, u"HOST"_s);
    const QCommandLineOption veritabani(u"veritabani"_s, u"Veritabanı adı."_s, u"AD"_s);
    const QCommandLineOption kullanici(u"kullanici"_s, u"Veritabanı kullanıcısı."_s, u"KULLANICI"_s);
    const QCommandLineOption dbYolu(u"db-yolu"_s, u"Veritabanı sunucusunun veri klasörü."_s, u"KLASOR"_s);
    const QCommandLineOption ayarKlasoru(
        u"ayar-klasoru"_s, u"Ayar klasörü (varsayılan: programın Ayarlar klasörü)."_s, u"KLASOR"_s);
    parser.addOptions({sunucu, veritabani, kullanici, dbYolu, ayarKlasoru});
    const QString usage = u"Kullanım: VelunatAyar baglanti --sunucu HOST[:PORT] --veritabani AD "
                          "--kullanici KULLANICI [--db-yolu KLASOR] [--ayar-klasoru KLASOR]"_s;

    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl << usage << Qt::endl;
        return 1;
    }
    // Exactly one positional argument, baglanti, is accepted; none or an extra one prints the
    // usage.
    if (parser.positionalArguments() != QStringList{u"baglanti"_s}) {
        err << usage << Qt::endl;
        return 1;
    }
    // A value that is given but empty counts as missing, and the message names the option, e.g.
    // "Eksik seçenek: --sunucu".
    for (const QCommandLineOption *required : {&sunucu, &veritabani, &kullanici}) {
        if (parser.value(*required).isEmpty()) {
            err << u"Eksik seçenek: --%1"_s.arg(required->names().constFirst()) << Qt::endl
                << usage << Qt::endl;
            return 1;
        }
    }
    QString addressError;
    // splitServer only validates here; the trimmed text is stored as typed, so "db:3307" goes into
    // the file unchanged.
    if (!ConnectionSettings::splitServer(parser.value(sunucu), &addressError)) {
        err << addressError << Qt::endl;
        return 1;
    }

    ConnectionSettings settings;
    settings.dbServer = parser.value(sunucu).trimmed();
    settings.dbName = parser.value(veritabani);
    settings.userName = parser.value(kullanici);
    if (parser.isSet(dbYolu))
        settings.dbYolu = withTrailingSeparator(parser.value(dbYolu));
    settings.password = passwordFrom(input);

    const QString dir =
        parser.isSet(ayarKlasoru) ? parser.value(ayarKlasoru) : AyarDosyalari::ayarKlasoru(programKlasoru);
    QString error;
    if (!AyarDosyalari::writeForServer(dir, settings, &error)) {
        err << error << Qt::endl;
        return 2;
    }
    out << u"Bağlantı ayarları yazıldı: %1"_s.arg(QDir::toNativeSeparators(AyarDosyalari::kpxDosyasi(dir)))
        << Qt::endl;
    return 0;
}
